// Picking: rays and camera views against meshes (plain, skinned, morphing) and sprites through
// nested groups, with the nearest-hit rule and what RayIntersection reports about the hit.
#include "m3g/Debug.h"
#include "m3g/m3g.h"
#include "m3g/support/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace javax::microedition::m3g;
using java::lang::Array;
using m3gtest::quad;

namespace {

constexpr float kTolerance = 1e-4f;

std::shared_ptr<Appearance> plain() {
    return std::make_shared<Appearance>();
}

std::shared_ptr<VertexArray> shorts(jint components, const Array<jshort>& values) {
    auto array = std::make_shared<VertexArray>(values.length() / components, components, 2);
    array->set(0, values.length() / components, values);
    return array;
}

std::shared_ptr<VertexArray> bytes(jint components, const Array<jbyte>& values) {
    auto array = std::make_shared<VertexArray>(values.length() / components, components, 1);
    array->set(0, values.length() / components, values);
    return array;
}

// A buffer of the given 16-bit positions (x, y, z per vertex), scale 1 and no bias.
std::shared_ptr<VertexBuffer> positions(const Array<jshort>& values) {
    auto vertices = std::make_shared<VertexBuffer>();
    vertices->setPositions(shorts(3, values), 1, Array<jfloat>());
    return vertices;
}

// A pick's answer and what its intersection kept.
struct Pick {
    std::shared_ptr<RayIntersection> ri = std::make_shared<RayIntersection>();
    bool hit = false;
};

// Picks along the ray in `root`'s coordinates.
Pick pickRay(Group& root, const float (&ray)[6], jint scope = -1) {
    Pick pick;
    pick.hit = root.pick(scope, ray[0], ray[1], ray[2], ray[3], ray[4], ray[5], pick.ri);
    return pick;
}

// Straight down the z axis from z = 5 at (x, y).
Pick downAt(Group& root, float x, float y = 0) {
    return pickRay(root, {x, y, 5, 0, 0, -1});
}

// A ray, whether it hits, and at which distance (0 for a miss, as the reset leaves it).
struct RayCase {
    const char* what;
    float ray[6];
    bool hit;
    float distance;
};

TEST(RayIntersection, StartsEmpty) {
    RayIntersection ri;
    EXPECT_EQ(ri.getIntersected(), nullptr);
    EXPECT_EQ(ri.getDistance(), 0);
    EXPECT_EQ(ri.getSubmeshIndex(), 0);
    EXPECT_EQ(ri.getNormalX(), 0);
    EXPECT_EQ(ri.getNormalY(), 0);
    EXPECT_EQ(ri.getNormalZ(), 1);
    Array<jfloat> ray(7);
    ri.getRay(ray);
    EXPECT_EQ(std::vector<float>(ray.begin(), ray.end()),
              (std::vector<float>{0, 0, 0, 0, 0, 1, 0}));
    EXPECT_THROW(ri.getRay(Array<jfloat>(5)), java::lang::IllegalArgumentException);
    EXPECT_EQ(ri.getTextureS(1), 0);
    for (const jint unit : {-1, 2}) {
        EXPECT_THROW(ri.getTextureS(unit), java::lang::IndexOutOfBoundsException);
        EXPECT_THROW(ri.getTextureT(unit), java::lang::IndexOutOfBoundsException);
    }
}

TEST(RayPicking, RaysAgainstAQuad) {
    // The quad covers (-1, -1)..(1, 1) in the plane z = 0.
    const RayCase cases[] = {
        {"straight down", {0.5f, 0.25f, 5, 0, 0, -1}, true, 5},
        {"longer direction: distance in its units", {0, 0, 5, 0, 0, -2}, true, 2.5f},
        {"from below, back face", {0, 0, -5, 0, 0, 1}, true, 5},
        {"slanted", {-4, 0, 4, 1, 0, -1}, true, 4},
        {"quad behind the origin", {0, 0, -5, 0, 0, -1}, false, 0},
        {"origin on the quad", {0, 0, 0, 0, 0, 1}, false, 0},
        {"beside the quad", {1.5f, 0, 5, 0, 0, -1}, false, 0},
        {"parallel to the quad", {-5, 0, 0.5f, 1, 0, 0}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = std::make_shared<Group>();
        auto mesh = quad(plain());
        root->addChild(mesh);
        const Pick pick = pickRay(*root, c.ray);
        EXPECT_EQ(pick.hit, c.hit);
        EXPECT_EQ(pick.ri->getIntersected(), c.hit ? mesh : nullptr);
        EXPECT_NEAR(pick.ri->getDistance(), c.distance, kTolerance);
        Array<jfloat> ray(6);
        pick.ri->getRay(ray);
        EXPECT_EQ(std::vector<float>(ray.begin(), ray.end()),
                  std::vector<float>(std::begin(c.ray), std::end(c.ray)));
    }
}

TEST(RayPicking, NearestHitWinsWhateverTheChildOrder) {
    for (const bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near quad first" : "far quad first");
        auto root = std::make_shared<Group>();
        auto nearQuad = quad(plain(), 1);
        auto farQuad = quad(plain(), -3);
        root->addChild(nearFirst ? nearQuad : farQuad);
        root->addChild(nearFirst ? farQuad : nearQuad);
        const Pick pick = downAt(*root, 0.5f);
        EXPECT_TRUE(pick.hit);
        EXPECT_EQ(pick.ri->getIntersected(), nearQuad);
        EXPECT_FLOAT_EQ(pick.ri->getDistance(), 4);
    }
}

TEST(RayPicking, AMissForgetsTheEarlierHit) {
    auto root = std::make_shared<Group>();
    root->addChild(quad(plain()));
    auto ri = std::make_shared<RayIntersection>();
    ASSERT_TRUE(root->pick(-1, 0, 0, 5, 0, 0, -1, ri));
    EXPECT_FALSE(root->pick(-1, 3, 0, 5, 0, 0, -1, ri));
    EXPECT_EQ(ri->getIntersected(), nullptr);
    EXPECT_EQ(ri->getDistance(), 0);
}

TEST(RayPicking, WithoutARayIntersectionOnlyAnswers) {
    auto root = std::make_shared<Group>();
    root->addChild(quad(plain()));
    EXPECT_TRUE(root->pick(-1, 0, 0, 5, 0, 0, -1, nullptr));
    EXPECT_FALSE(root->pick(-1, 3, 0, 5, 0, 0, -1, nullptr));
}

// Two triangles meeting along the diagonal from (1, -1) to (-1, 1), each with its own copy of
// the shared corners and its own normal: (0, 0, 1) for the first, (1, 0, 0) for the second.
std::shared_ptr<Mesh> twoTriangles() {
    auto vertices =
        positions(Array<jshort>{-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0});
    vertices->setNormals(
        bytes(3, Array<jbyte>{0, 0, 127, 0, 0, 127, 0, 0, 127, 127, 0, 0, 127, 0, 0, 127, 0, 0}));
    return std::make_shared<Mesh>(
        vertices, std::make_shared<TriangleStripArray>(0, Array<jint>{3, 3}), plain());
}

TEST(RayPicking, ARayThroughASharedEdgeHitsOnce) {
    auto root = std::make_shared<Group>();
    root->addChild(twoTriangles());
    Debug::enable("Mesh");
    testing::internal::CaptureStdout();
    const Pick pick = downAt(*root, 0, 0);
    const std::string trace = testing::internal::GetCapturedStdout();
    Debug::disable("Mesh");
    ASSERT_TRUE(pick.hit);
    // The second triangle meets the ray at the same distance and does not replace the first.
    EXPECT_EQ(trace, "Mesh:rayIntersect t: 5.0\nMesh:rayIntersect u: 0.5\n"
                     "Mesh:rayIntersect v: 0.5\n");
    EXPECT_EQ(pick.ri->getNormalX(), 0);
    EXPECT_EQ(pick.ri->getNormalZ(), 1);
}

TEST(RayPicking, NormalsAreInterpolatedAndNormalised) {
    // One triangle whose corners point along x, y and z; the hit at u = v = 1/4 mixes them
    // 2 : 1 : 1, which normalises to (2, 1, 1) / sqrt(6).
    auto vertices = positions(Array<jshort>{0, 0, 0, 4, 0, 0, 0, 4, 0});
    vertices->setNormals(bytes(3, Array<jbyte>{127, 0, 0, 0, 127, 0, 0, 0, 127}));
    auto root = std::make_shared<Group>();
    root->addChild(std::make_shared<Mesh>(
        vertices, std::make_shared<TriangleStripArray>(0, Array<jint>{3}), plain()));
    const Pick withNormals = downAt(*root, 1, 1);
    ASSERT_TRUE(withNormals.hit);
    const float root6 = std::sqrt(6.0f);
    EXPECT_NEAR(withNormals.ri->getNormalX(), 2 / root6, kTolerance);
    EXPECT_NEAR(withNormals.ri->getNormalY(), 1 / root6, kTolerance);
    EXPECT_NEAR(withNormals.ri->getNormalZ(), 1 / root6, kTolerance);

    vertices->setNormals(nullptr);
    const Pick without = downAt(*root, 1, 1);
    ASSERT_TRUE(without.hit);
    EXPECT_EQ(without.ri->getNormalX(), 0);
    EXPECT_EQ(without.ri->getNormalY(), 0);
    EXPECT_EQ(without.ri->getNormalZ(), 1);
}

TEST(RayPicking, TextureCoordinatesGoThroughTheTexturesTransform) {
    // Unit 0 maps the quad's corners to (0, 0)..(1, 1) through a scale of 1/2 on coordinates
    // 0..2; unit 1 has no coordinates. At (0, 0.5) the coordinate is (0.5, 0.75).
    auto vertices = m3gtest::quadVertices();
    vertices->setTexCoords(0, bytes(2, Array<jbyte>{0, 0, 2, 0, 0, 2, 2, 2}), 0.5f,
                           Array<jfloat>());
    auto look = plain();
    auto root = std::make_shared<Group>();
    root->addChild(std::make_shared<Mesh>(vertices, m3gtest::quadStrip(), look));
    const Pick untextured = downAt(*root, 0, 0.5f);
    ASSERT_TRUE(untextured.hit);
    EXPECT_NEAR(untextured.ri->getTextureS(0), 0.5f, kTolerance);
    EXPECT_NEAR(untextured.ri->getTextureT(0), 0.75f, kTolerance);
    EXPECT_EQ(untextured.ri->getTextureS(1), 0);
    EXPECT_EQ(untextured.ri->getTextureT(1), 0);

    auto texture = std::make_shared<Texture2D>(
        std::make_shared<Image2D>(Image2D::RGB, 2, 2, Array<jbyte>(12)));
    texture->setTranslation(0.25f, 0, 0);
    texture->setScale(1, 2, 1);
    look->setTexture(0, texture);
    const Pick textured = downAt(*root, 0, 0.5f);
    ASSERT_TRUE(textured.hit);
    EXPECT_NEAR(textured.ri->getTextureS(0), 0.75f, kTolerance);
    EXPECT_NEAR(textured.ri->getTextureT(0), 1.5f, kTolerance);
}

TEST(RayPicking, NestedGroupsPlaceTheMesh) {
    // root → outer (moved to z = -10) → inner (scaled by 2, turned 90° about y) → quad: the
    // quad stands in the plane x = 0 of the root, spanning y and z = -10 ± 2.
    auto root = std::make_shared<Group>();
    auto outer = std::make_shared<Group>();
    auto inner = std::make_shared<Group>();
    auto mesh = quad(plain());
    outer->setTranslation(0, 0, -10);
    inner->setScale(2, 2, 2);
    inner->setOrientation(90, 0, 1, 0);
    root->addChild(outer);
    outer->addChild(inner);
    inner->addChild(mesh);
    const RayCase cases[] = {
        {"along x through the plane", {-6, 1.5f, -11.5f, 2, 0, 0}, true, 3},
        {"along x above the quad", {-6, 2.5f, -10, 2, 0, 0}, false, 0},
        {"along x beyond its far edge", {-6, 0, -12.5f, 2, 0, 0}, false, 0},
        {"down z, in its plane", {0, 0, 0, 0, 0, -1}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pick pick = pickRay(*root, c.ray);
        EXPECT_EQ(pick.hit, c.hit);
        EXPECT_NEAR(pick.ri->getDistance(), c.distance, kTolerance);
    }
}

TEST(RayPicking, ScopesAndSwitchesDecideWhatIsTested) {
    const struct {
        const char* what;
        jint meshScope;
        jint pickScope;
        bool meshPickable;
        bool groupPickable;
        bool rootPickable;
        bool withAppearance;
        bool hit;
    } cases[] = {
        {"everything on", -1, -1, true, true, true, true, true},
        {"shared scope bit", 0b0110, 0b0011, true, true, true, true, true},
        {"no shared scope bit", 0b0100, 0b0011, true, true, true, true, false},
        {"mesh not pickable", -1, -1, false, true, true, true, false},
        {"group above not pickable", -1, -1, true, false, true, true, false},
        {"picking group not pickable", -1, -1, true, true, false, true, false},
        {"no appearance, not drawn", -1, -1, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = std::make_shared<Group>();
        auto group = std::make_shared<Group>();
        auto mesh = quad(c.withAppearance ? plain() : nullptr);
        root->addChild(group);
        group->addChild(mesh);
        mesh->setScope(c.meshScope);
        mesh->setPickingEnable(c.meshPickable);
        group->setPickingEnable(c.groupPickable);
        root->setPickingEnable(c.rootPickable);
        mesh->setRenderingEnable(false); // drawing and picking are switched apart
        EXPECT_EQ(pickRay(*root, {0, 0, 5, 0, 0, -1}, c.pickScope).hit, c.hit);
    }
}

TEST(RayPicking, StripsAndSubmeshes) {
    // Submesh 0: one strip of six vertices, four triangles over x 0..2, y 0..1. Submesh 1: two
    // explicit strips, the second a triangle over x 4..5. No appearance on submesh 2.
    auto vertices = positions(Array<jshort>{0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 2, 0, 0,
                                            2, 1, 0, 4, 0, 0, 5, 0, 0, 4, 1, 0, 8, 8, 0});
    auto strip = std::make_shared<TriangleStripArray>(0, Array<jint>{6});
    auto explicitStrips =
        std::make_shared<TriangleStripArray>(Array<jint>{0, 1, 2, 6, 7, 8}, Array<jint>{3, 3});
    auto hidden = std::make_shared<TriangleStripArray>(Array<jint>{6, 7, 9}, Array<jint>{3});
    auto mesh = std::make_shared<Mesh>(
        vertices, Array<std::shared_ptr<IndexBuffer>>{strip, explicitStrips, hidden},
        Array<std::shared_ptr<Appearance>>{plain(), plain(), nullptr});
    auto root = std::make_shared<Group>();
    root->addChild(mesh);
    const struct {
        float x, y;
        bool hit;
        jint submesh;
    } cases[] = {{1.75f, 0.5f, true, 0},
                 {4.25f, 0.25f, true, 1},
                 {4.9f, 0.9f, false, 0},
                 {3, 0.5f, false, 0},
                 {7.1f, 6, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
        const Pick pick = downAt(*root, c.x, c.y);
        EXPECT_EQ(pick.hit, c.hit);
        EXPECT_EQ(pick.ri->getSubmeshIndex(), c.submesh);
    }
}

TEST(RayPicking, Errors) {
    auto root = std::make_shared<Group>();
    root->addChild(quad(plain()));
    EXPECT_THROW(root->pick(-1, 0, 0, 5, 0, 0, 0, nullptr), java::lang::IllegalArgumentException);
    EXPECT_THROW(root->pick(-1, 0.5f, 0.5f, nullptr, nullptr), java::lang::NullPointerException);
    EXPECT_THROW(root->pick(-1, 0.5f, 0.5f, std::make_shared<Camera>(), nullptr),
                 java::lang::IllegalStateException);

    // A strip reaching past the four vertices, and a buffer without positions.
    auto pastTheEnd = std::make_shared<Group>();
    pastTheEnd->addChild(std::make_shared<Mesh>(
        m3gtest::quadVertices(), std::make_shared<TriangleStripArray>(0, Array<jint>{5}), plain()));
    EXPECT_THROW(downAt(*pastTheEnd, 0), java::lang::IllegalStateException);
    auto normalsOnly = std::make_shared<VertexBuffer>();
    normalsOnly->setNormals(bytes(3, Array<jbyte>{0, 0, 127, 0, 0, 127, 0, 0, 127}));
    auto noPositions = std::make_shared<Group>();
    noPositions->addChild(std::make_shared<Mesh>(
        normalsOnly, std::make_shared<TriangleStripArray>(0, Array<jint>{3}), plain()));
    EXPECT_THROW(downAt(*noPositions, 0), java::lang::IllegalStateException);
}

// A world seen by a perspective camera at z = 5 looking down -z: 90° field of view, near
// plane at distance 1, far plane at 11, so a camera pick's ray runs from z = 4 to z = -6 and
// the plane z = 0 lies at distance 0.4.
struct View {
    std::shared_ptr<World> world = std::make_shared<World>();
    std::shared_ptr<Camera> camera = std::make_shared<Camera>();

    View() {
        camera->setPerspective(90, 1, 1, 11);
        camera->setTranslation(0, 0, 5);
        world->addChild(camera);
        world->addChild(std::make_shared<Light>()); // never hit
    }

    Pick at(float x, float y) const {
        Pick pick;
        pick.hit = world->pick(-1, x, y, camera, pick.ri);
        return pick;
    }
};

TEST(CameraPicking, TheViewRayRunsFromTheNearToTheFarPlane) {
    View view;
    // Textured so that the hit's place on the quad shows: s = (x + 1) / 2, t = (y + 1) / 2.
    auto vertices = m3gtest::quadVertices();
    vertices->setTexCoords(0, bytes(2, Array<jbyte>{0, 0, 2, 0, 0, 2, 2, 2}), 0.5f,
                           Array<jfloat>());
    view.world->addChild(std::make_shared<Mesh>(vertices, m3gtest::quadStrip(), plain()));

    const Pick centre = view.at(0.5f, 0.5f);
    ASSERT_TRUE(centre.hit);
    EXPECT_NEAR(centre.ri->getDistance(), 0.4f, kTolerance);
    EXPECT_EQ(centre.ri->getCamera(), view.camera);
    Array<jfloat> ray(6);
    centre.ri->getRay(ray);
    const float expected[6] = {0, 0, 4, 0, 0, -10};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(ray[i], expected[i], kTolerance) << "ray[" << i << "]";
    }

    // At distance 5 the view is 10 wide: 0.55 is 0.5 right of the centre, 0.58 is 0.8 up
    // (the viewport's y runs upwards).
    const Pick offCentre = view.at(0.55f, 0.58f);
    ASSERT_TRUE(offCentre.hit);
    EXPECT_NEAR(offCentre.ri->getTextureS(0), 0.75f, kTolerance);
    EXPECT_NEAR(offCentre.ri->getTextureT(0), 0.9f, kTolerance);
    EXPECT_FALSE(view.at(0.65f, 0.5f).hit);
}

TEST(CameraPicking, ACameraTurnedAroundSeesTheBackFace) {
    View view;
    view.camera->setTranslation(0, 0, -5);
    view.camera->setOrientation(180, 0, 1, 0);
    view.world->addChild(quad(plain()));
    const Pick pick = view.at(0.5f, 0.5f);
    ASSERT_TRUE(pick.hit);
    EXPECT_NEAR(pick.ri->getDistance(), 0.4f, kTolerance);
}

// A scaled sprite at the origin with a 4 × 4 image whose columns have alpha 0, 100, 200
// and 255. Seen by View's camera it covers normalized x and y -0.1..0.1 (0.45..0.55 of the
// viewport), each image column 0.025 of the viewport wide.
struct SpriteScene : View {
    std::shared_ptr<Appearance> look = plain();
    std::shared_ptr<Sprite3D> sprite;

    explicit SpriteScene(bool scaled = true) {
        Array<jbyte> pixels(64);
        const jbyte alpha[4] = {0, 100, static_cast<jbyte>(200), static_cast<jbyte>(255)};
        for (int i = 0; i < 16; ++i) {
            pixels[4 * i + 3] = alpha[i % 4];
        }
        sprite = std::make_shared<Sprite3D>(
            scaled, std::make_shared<Image2D>(Image2D::RGBA, 4, 4, pixels), look);
        world->addChild(sprite);
    }

    // The viewport x of the middle of image column c.
    static float column(int c) { return 0.45f + 0.025f * (static_cast<float>(c) + 0.5f); }
};

TEST(SpritePicking, AScaledSpriteIsHitWhereItIsDrawn) {
    SpriteScene scene;
    const Pick pick = scene.at(0.5f, 0.5f);
    ASSERT_TRUE(pick.hit);
    EXPECT_EQ(pick.ri->getIntersected(), scene.sprite);
    EXPECT_NEAR(pick.ri->getDistance(), 0.4f, kTolerance);
    EXPECT_NEAR(pick.ri->getTextureS(0), 0.5f, kTolerance);
    EXPECT_NEAR(pick.ri->getTextureT(0), 0.5f, kTolerance);
    EXPECT_EQ(pick.ri->getTextureS(1), 0);
    EXPECT_EQ(pick.ri->getNormalZ(), 1);
    // Near the top-right corner: the last column, the first row.
    const Pick corner = scene.at(0.545f, 0.545f);
    ASSERT_TRUE(corner.hit);
    EXPECT_NEAR(corner.ri->getTextureS(0), 0.95f, kTolerance);
    EXPECT_NEAR(corner.ri->getTextureT(0), 0.05f, kTolerance);
    EXPECT_FALSE(scene.at(0.56f, 0.5f).hit);
    EXPECT_FALSE(scene.at(0.5f, 0.44f).hit);
}

TEST(SpritePicking, OnlyScaledSpritesThroughACameraCanBeHit) {
    SpriteScene unscaled(false);
    EXPECT_FALSE(unscaled.at(0.5f, 0.5f).hit);
    SpriteScene scaled;
    EXPECT_FALSE(pickRay(*scaled.world, {0, 0, 5, 0, 0, -1}).hit);
    EXPECT_FALSE(scaled.at(NAN, 0.5f).hit);
    scaled.sprite->setAppearance(nullptr);
    EXPECT_FALSE(scaled.at(0.5f, 0.5f).hit);
}

TEST(SpritePicking, TheAlphaThresholdDecidesPerPixel) {
    const struct {
        int column;
        float threshold; // < 0: no compositing mode, the threshold is one half
        bool hit;
    } cases[] = {{0, -1, false},   {1, -1, false},   {2, -1, true}, {3, -1, true},
                 {2, 0.9f, false}, {1, 0.25f, true}, {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", threshold " << c.threshold);
        SpriteScene scene;
        if (c.threshold >= 0) {
            auto compositing = std::make_shared<CompositingMode>();
            compositing->setAlphaThreshold(c.threshold);
            scene.look->setCompositingMode(compositing);
        }
        EXPECT_EQ(scene.at(SpriteScene::column(c.column), 0.5f).hit, c.hit);
    }
}

TEST(SpritePicking, MirroredAndPartlyOutsideCropsAreHitWhereDrawn) {
    const struct {
        const char* what;
        jint cropX, cropWidth;
        float x;
        bool hit;
    } cases[] = {
        // Mirrored: the opaque columns come first.
        {"mirrored, left", 0, -4, SpriteScene::column(0), true},
        {"mirrored, right", 0, -4, SpriteScene::column(3), false},
        // Eight columns from x = -4: the image fills the right half, 0.5..0.55, or mirrored
        // the left half, 0.45..0.5; its opaque column is at the outer edge.
        {"wide crop, left half", -4, 8, 0.475f, false},
        {"wide crop, right half", -4, 8, 0.545f, true},
        {"wide crop mirrored, left half", -4, -8, 0.455f, true},
        {"wide crop mirrored, right half", -4, -8, 0.525f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteScene scene;
        scene.sprite->setCrop(c.cropX, 0, c.cropWidth, 4);
        EXPECT_EQ(scene.at(c.x, 0.5f).hit, c.hit);
    }
}

TEST(SpritePicking, SpritesAndMeshesCompareByDistanceAlongTheRay) {
    // The quad at z = 0 is at distance 0.4; the sprite at z = 2 at 0.2, at z = -2 at 0.6.
    for (const float spriteZ : {2.0f, -2.0f}) {
        SCOPED_TRACE(testing::Message() << "sprite at z = " << spriteZ);
        SpriteScene scene;
        auto mesh = quad(plain());
        scene.world->addChild(mesh);
        scene.sprite->setTranslation(0, 0, spriteZ);
        const Pick pick = scene.at(0.5f, 0.5f);
        ASSERT_TRUE(pick.hit);
        const bool spriteNearer = spriteZ > 0;
        EXPECT_EQ(pick.ri->getIntersected(),
                  spriteNearer ? std::static_pointer_cast<Node>(scene.sprite) : mesh);
        EXPECT_NEAR(pick.ri->getDistance(), spriteNearer ? 0.2f : 0.4f, kTolerance);
    }
}

// A skinned quad (-1..1 in x and y) whose four vertices all follow one bone.
struct SkinnedQuad {
    std::shared_ptr<Group> root = std::make_shared<Group>();
    std::shared_ptr<Group> bone = std::make_shared<Group>();
    std::shared_ptr<SkinnedMesh> mesh;

    SkinnedQuad() {
        auto skeleton = std::make_shared<Group>();
        skeleton->addChild(bone);
        mesh = std::make_shared<SkinnedMesh>(m3gtest::quadVertices(), m3gtest::quadStrip(), plain(),
                                             skeleton);
        mesh->addTransform(bone, 1, 0, 4);
        root->addChild(mesh);
    }
};

TEST(DeformedPicking, ASkinnedMeshIsPickedAsTheBonesPoseItNow) {
    SkinnedQuad skinned;
    skinned.bone->setTranslation(5, 0, 0);
    EXPECT_TRUE(downAt(*skinned.root, 5.5f).hit);
    EXPECT_FALSE(downAt(*skinned.root, 0).hit);
    // Moved again without drawing a frame in between.
    skinned.bone->setTranslation(-5, 0, 0);
    EXPECT_TRUE(downAt(*skinned.root, -5.5f).hit);
    EXPECT_FALSE(downAt(*skinned.root, 5.5f).hit);
}

TEST(DeformedPicking, SkinnedPositionsBeyond16BitsArePickedAtTheirPlace) {
    // Moved to x = 40000, the deformed positions are stored scaled down and drawn scaled up.
    SkinnedQuad skinned;
    skinned.bone->setTranslation(40000, 0, 0);
    const Pick pick = downAt(*skinned.root, 39999.5f);
    EXPECT_TRUE(pick.hit);
    EXPECT_EQ(pick.ri->getIntersected(), skinned.mesh);
    EXPECT_FALSE(downAt(*skinned.root, 32764).hit);
}

TEST(DeformedPicking, AMorphingMeshIsPickedWithTheWeightsItHasNow) {
    // The one target is the quad moved to x = 9..11.
    auto target = positions(Array<jshort>{9, -1, 0, 11, -1, 0, 9, 1, 0, 11, 1, 0});
    auto mesh =
        std::make_shared<MorphingMesh>(m3gtest::quadVertices(), m3gtest::quadStrip(), plain(),
                                       Array<std::shared_ptr<VertexBuffer>>{target});
    auto root = std::make_shared<Group>();
    root->addChild(mesh);
    EXPECT_TRUE(downAt(*root, 0).hit);
    mesh->setWeights(Array<jfloat>{1});
    EXPECT_TRUE(downAt(*root, 10).hit);
    EXPECT_FALSE(downAt(*root, 0).hit);
    mesh->setWeights(Array<jfloat>{0.5f});
    EXPECT_TRUE(downAt(*root, 5.5f).hit);
    EXPECT_FALSE(downAt(*root, 10).hit);
}

} // namespace
