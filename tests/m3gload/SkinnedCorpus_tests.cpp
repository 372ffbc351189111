// The corpus's skinned characters, animated and drawn headless in software mode: their
// skinned meshes bend with the bones, two animation times give different pictures, and a pick
// through the scene's camera at the character's centre hits it.
#include "m3g/m3g.h"
#include "m3gload/support/Loading.h"
#include "m3gload/support/TestResources.h"
#include "midp/lcdui/Graphics.h"
#include "platform/raster/Surface.h"
#include "render2d/GLMaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

using namespace javax::microedition::m3g;
using namespace kxemu::test;

namespace {

// Each test loads one corpus file, collects its world and skinned meshes, and works on those
// shared objects directly. The movement test draws the world twice into a fresh raster and
// compares both the pixels and the deformed vertices, which stay in the meshes after a draw and so
// must be copied before the next one. The pick test draws nothing: it deforms the first mesh
// itself, projects one of its triangles through the active camera, and sends a pick through the
// resulting point. A missing corpus skips the tests.
constexpr int kWidth = 240;
constexpr int kHeight = 320;

// What a test needs from one file. A file without a world leaves `world` null and one without
// skinned meshes leaves `meshes` empty, so the tests assert both before use.
struct Character {
    std::shared_ptr<World> world;
    std::vector<std::shared_ptr<SkinnedMesh>> meshes;
    jint duration = 0; // of the longest keyframe sequence
};

// Sorts everything reachable from the roots by type; if several worlds are reachable, the last one
// visited is kept. The file must already be registered under /corpus/.
Character load(const std::string& file) {
    Character character;
    for (const auto& object : reachable(Loader::load(java::lang::String("/corpus/" + file)))) {
        if (auto world = std::dynamic_pointer_cast<World>(object)) {
            character.world = world;
        } else if (auto mesh = std::dynamic_pointer_cast<SkinnedMesh>(object)) {
            character.meshes.push_back(mesh);
        } else if (auto sequence = std::dynamic_pointer_cast<KeyframeSequence>(object)) {
            // Sequences may differ in length: 400 and 1000 give 1000.
            character.duration = std::max(character.duration, sequence->getDuration());
        }
    }
    return character;
}

// Poses the world first, then renders it, so the meshes are left deformed for `time`.
std::vector<std::uint32_t> draw(const std::shared_ptr<World>& world, jint time) {
    world->animate(time);
    // This is a static switch and is not put back, so it stays off for whatever runs later in the
    // same process.
    kxemu::GLMaster::enabled = false;
    // The fill colour doubles as a marker: a pixel that still has it afterwards was not drawn
    // over.
    kxemu::platform::Surface raster(kWidth, kHeight, 0xFFFF00FFu);
    auto g = std::make_shared<javax::microedition::lcdui::Graphics>(&raster);
    const auto g3d = Graphics3D::getInstance();
    g3d->bindTarget(g);
    // A failed draw must not leave the context bound for the next test.
    try {
        g3d->render(world);
    } catch (...) {
        g3d->releaseTarget();
        throw;
    }
    g3d->releaseTarget();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
        // Copies row by row, row 0 first, giving 240 * 320 = 76800 values, so equal indices in two
        // results mean the same pixel.
        pixels.insert(pixels.end(), raster.row(y), raster.row(y) + kWidth);
    }
    return pixels;
}

// The deformed positions of every skinned mesh, as last drawn.
std::vector<jshort> deformedPositions(const Character& character) {
    std::vector<jshort> values;
    for (const auto& mesh : character.meshes) {
        const auto& positions = mesh->getMorphedVertexBuffer()->getPositions(nullptr);
        const jshort* data = positions->getShortValues().data();
        // The values are copied, mesh after mesh in a fixed order, so results from two times can
        // be compared element by element.
        values.insert(values.end(), data, data + positions->length());
    }
    return values;
}

// The centre, in the mesh's coordinates, of the deformed triangle whose centre lies nearest
// to the middle of the deformed vertices' bounding box.
Vec4f middleTriangle(SkinnedMesh& mesh) {
    // Brings the morphed buffer up to date with the bones, because no draw has done so before the
    // pick test reads it.
    mesh.morph();
    const VertexBuffer& vertices = *mesh.getMorphedVertexBuffer();
    const auto inMesh = [&](jint i) {
        Vec4f v;
        vertices.getVertex(i, v);
        mesh.getDrawTransform().transform(v); // the scale back from 16 bits; nothing drawn yet
        return v;
    };
    // Vertex 0 seeds both corners of the box, so the mesh must have at least one vertex.
    Vec4f low = inMesh(0);
    Vec4f high = low;
    for (jint i = 1; i < vertices.getVertexCount(); ++i) {
        const Vec4f v = inMesh(i);
        low.set(std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z), 1);
        high.set(std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z), 1);
    }
    // The middle of the box can lie in empty space, such as between two limbs. Aiming at the
    // nearest triangle's centre instead gives the ray a surface to meet.
    const Vec4f middle((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2, 1);
    Vec4f best;
    float bestSquared = INFINITY;
    jint corners[3];
    // Only submesh 0 is searched, until getIndices() returns false.
    for (jint k = 0; mesh.getIndexBuffer(0)->getIndices(k, corners); ++k) {
        const Vec4f a = inMesh(corners[0]), b = inMesh(corners[1]), c = inMesh(corners[2]);
        const Vec4f centre((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3, 1);
        Vec4f offset;
        offset.sub(centre, middle);
        // Squared distances sort in the same order as distances, so no root is needed. On a tie
        // the earlier triangle stays.
        if (offset.dot(offset) < bestSquared) {
            bestSquared = offset.dot(offset);
            best = centre;
        }
    }
    return best;
}

// The parameter is a bare corpus file name. The files are registered once, before the first test
// of the suite, and without a corpus nothing is registered and each test skips itself.
class SkinnedCharacter : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() { addCorpusResources(); }
};

TEST_P(SkinnedCharacter, LimbsMoveBetweenTwoAnimationTimes) {
    if (!corpusM3gFolder()) {
        GTEST_SKIP() << "corpus folder " KX_CORPUS_DIR "/m3g not found";
    }
    const Character character = load(GetParam());
    ASSERT_NE(character.world, nullptr);
    ASSERT_FALSE(character.meshes.empty());
    ASSERT_GT(character.duration, 0);

    const auto early = draw(character.world, 0);
    const auto earlyShape = deformedPositions(character);
    // Half the duration is used because a looping sequence can be back at its first pose at the
    // full duration.
    const auto late = draw(character.world, character.duration / 2);
    const auto lateShape = deformedPositions(character);

    EXPECT_NE(earlyShape, lateShape) << "the skinned vertices did not follow the bones";
    // Counts the positions where the two pictures differ: each unequal pair adds 1 to the sum.
    const auto changed = std::inner_product(early.begin(), early.end(), late.begin(), 0,
                                            std::plus<>(), std::not_equal_to<>());
    // Integer division makes the limit 76800 / 1000 = 76, so at least 77 pixels must change.
    EXPECT_GT(changed, kWidth * kHeight / 1000) << "the pictures at the two times hardly differ";
    EXPECT_EQ(std::count(late.begin(), late.end(), 0xFFFF00FFu), 0)
        << "the world was not drawn over the whole raster";
}

TEST_P(SkinnedCharacter, APickThroughTheCameraAtItsCentreHitsIt) {
    if (!corpusM3gFolder()) {
        GTEST_SKIP() << "corpus folder " KX_CORPUS_DIR "/m3g not found";
    }
    const Character character = load(GetParam());
    ASSERT_NE(character.world, nullptr);
    ASSERT_FALSE(character.meshes.empty());
    const auto camera = std::dynamic_pointer_cast<Camera>(character.world->getActiveCamera());
    ASSERT_NE(camera, nullptr);
    // Only the first mesh is aimed at, and the pick must report that same object.
    SkinnedMesh& mesh = *character.meshes.front();
    ASSERT_NE(mesh.getAppearance(0), nullptr);

    // Where the middle triangle shows in the camera's view, and how far along the view ray.
    Vec4f target = middleTriangle(mesh);
    auto meshToCamera = std::make_shared<Transform>();
    ASSERT_TRUE(mesh.getTransformTo(camera, meshToCamera));
    meshToCamera->transform(target);
    auto projection = std::make_shared<Transform>();
    camera->getProjection(projection);
    // Projects a copy, because the camera-space `target` is needed again for its distance along
    // the ray.
    Vec4f clip = target;
    projection->transform(clip);
    ASSERT_GT(clip.w, 0) << "the character is behind the camera";
    // Maps -1..1 after the division by w to the 0..1 range of the viewport: clip.x 1 with w 4
    // gives 0.25, then 0.625.
    const float x = (clip.x / clip.w + 1) / 2;
    const float y = (clip.y / clip.w + 1) / 2;
    Vec4f nearPoint;
    Vec4f farPoint;
    camera->unproject(x, y, nearPoint, farPoint);
    // The fraction of the way from the near point (0) to the far point (1), the same measure the
    // pick reports. With near z -1, far z -101 and target z -26 it is -25 / -100 = 0.25.
    const float targetDistance = (target.z - nearPoint.z) / (farPoint.z - nearPoint.z);

    auto ri = std::make_shared<RayIntersection>();
    // Scope -1 has every bit set, so no node with a nonzero scope is left out.
    ASSERT_TRUE(character.world->pick(-1, x, y, camera, ri));
    EXPECT_EQ(ri->getIntersected().get(), &mesh);
    EXPECT_GT(ri->getDistance(), 0);
    // Nothing the pick reports can lie behind the triangle the ray was aimed at.
    EXPECT_LE(ri->getDistance(), targetDistance + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Files, SkinnedCharacter,
                         ::testing::Values("wz-robot.m3g", "dm3g-test.m3g"), [](const auto& info) {
                             std::string name = info.param;
                             // Test names may hold only letters, digits and underscores, so
                             // "wz-robot.m3g" becomes "wz_robot_m3g".
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

} // namespace
