// The node records: cameras of every projection, lights of every mode, meshes (plain,
// morphing, skinned) and sprites, with their shared node parts applied once they exist.
#include "m3g/m3g.h"
#include "m3gload/support/Loading.h"
#include "m3gload/support/SceneWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace javax::microedition::m3g;
using namespace kxemu::test;
using java::lang::Array;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

// Stops after the projection byte, so the caller appends what that projection needs: four floats
// for perspective and parallel, a matrix for generic.
FieldWriter camera(int projection) {
    FieldWriter data;
    data.object3D().noTransform().plainNode().byte(projection);
    return data;
}

// Objects 2..5: three positions, their vertex buffer, one implicit strip and an appearance.
std::vector<Record> geometry() {
    // The records refer to each other by fixed object index, so their order in the returned list
    // must not change.
    FieldWriter positions;
    // One-byte components, three per vertex, encoding 0, three vertices: (0,0,0), (1,0,0) and
    // (0,1,0).
    positions.object3D().byte(1).byte(3).byte(0).uint16(3);
    positions.byte(0).byte(0).byte(0).byte(1).byte(0).byte(0).byte(0).byte(1).byte(0);
    FieldWriter buffer;
    // Positions are object 2 with zero bias and scale 1. The three zeros that follow mean no
    // normals, no colours and no texture coordinate sets.
    buffer.object3D().rgba(0xFFFFFFFF).int32(2).floats({0, 0, 0}).float32(1.0f);
    buffer.int32(0).int32(0).int32(0);
    FieldWriter strip;
    // Encoding 0 stores just a first index. Starting at 0 with one strip of length 3 gives the
    // indices 0, 1, 2.
    strip.object3D().byte(0).int32(0).int32(1).int32(3);
    FieldWriter appearance;
    // Layer 0, four null component references and a texture count of zero.
    appearance.object3D().byte(0).int32(0).int32(0).int32(0).int32(0).int32(0);
    return {record(VERTEX_ARRAY, positions), record(VERTEX_BUFFER, buffer),
            record(TRIANGLE_STRIP_ARRAY, strip), record(APPEARANCE, appearance)};
}

// The Mesh fields over geometry(): vertex buffer 3, one submesh (strip 4, appearance 5).
FieldWriter& meshFields(FieldWriter& data) {
    // Returns the same writer so that morphing and skinned meshes can chain their own fields after
    // these. The indexes hold only while geometry() comes first in the record list.
    return data.int32(3).int32(1).int32(4).int32(5);
}

// Children are object indexes, not user IDs, and must name records that come earlier in the list.
// A World begins with the same fields, so its test appends the camera and background indexes to
// this result.
FieldWriter group(const std::vector<int>& children, std::int64_t userID = 0) {
    FieldWriter data;
    data.object3D(userID).noTransform().plainNode().int32(static_cast<int>(children.size()));
    for (int child : children) {
        data.int32(child);
    }
    return data;
}

// Takes the first list by value and extends that copy. After the four records of geometry(), the
// first added record becomes object 6, the next 7, and so on.
std::vector<Record> with(std::vector<Record> records, const std::vector<Record>& more) {
    records.insert(records.end(), more.begin(), more.end());
    return records;
}

TEST(LoaderNodes, CamerasOfEveryProjection) {
    FieldWriter perspective = camera(Camera::PERSPECTIVE);
    // Field of view, aspect ratio, near and far, in the order getProjection hands them back.
    perspective.floats({60, 1.5f, 1, 100});
    FieldWriter parallel = camera(Camera::PARALLEL);
    parallel.floats({10, 2, -1, 1});
    FieldWriter generic = camera(Camera::GENERIC);
    generic.identityMatrix();
    const Roots roots = loadRecords(
        {record(CAMERA, perspective), record(CAMERA, parallel), record(CAMERA, generic)});
    // No camera refers to another, so all three are roots, in record order.
    ASSERT_EQ(roots.length(), 3);
    // Shared by the next two queries; the second overwrites what the first stored.
    Array<jfloat> params(4);
    EXPECT_EQ(std::dynamic_pointer_cast<Camera>(roots[0])->getProjection(params),
              Camera::PERSPECTIVE);
    EXPECT_THAT(std::vector<float>(params.begin(), params.end()), ElementsAre(60, 1.5f, 1, 100));
    EXPECT_EQ(std::dynamic_pointer_cast<Camera>(roots[1])->getProjection(params), Camera::PARALLEL);
    EXPECT_THAT(std::vector<float>(params.begin(), params.end()), ElementsAre(10, 2, -1, 1));
    // A generic projection is read through the Transform overload. Its return value is checked,
    // but not the matrix contents.
    auto matrix = std::make_shared<Transform>();
    EXPECT_EQ(std::dynamic_pointer_cast<Camera>(roots[2])->getProjection(matrix), Camera::GENERIC);

    // No parameters follow the unknown type. The message has no Java exception name, unlike the
    // failures raised for a bad value in a known projection.
    EXPECT_EQ(loadFailure({record(CAMERA, camera(51))}),
              "Projection type not recognized: 51[null].");
    FieldWriter badFov = camera(Camera::PERSPECTIVE);
    // 180 is the excluded upper end of the allowed range, so this tests the boundary itself.
    badFov.floats({180, 1, 1, 10});
    EXPECT_EQ(loadFailure({record(CAMERA, badFov)}),
              "Load error java.lang.IllegalArgumentException: field of view outside (0, 180)");
}

TEST(LoaderNodes, LightsOfEveryMode) {
    // Colour, intensity and attenuation stay the same for all lights; mode, spot angle and
    // exponent vary. The spot fields are written for other modes too, because the record layout
    // does not depend on the mode.
    auto light = [](int mode, float angle, float exponent) {
        FieldWriter data;
        // The three floats are constant, linear and quadratic attenuation, which is why the linear
        // getter is expected to give 0.5.
        data.object3D().noTransform().plainNode().floats({1, 0.5f, 0.25f}).rgb(0xFF8000);
        data.byte(mode).float32(2.0f).float32(angle).float32(exponent);
        return record(LIGHT, data);
    };
    const Roots roots =
        loadRecords({light(Light::SPOT, 30, 64), light(Light::OMNI, 45, 0),
                     light(Light::AMBIENT, 45, 0), light(Light::DIRECTIONAL, 45, 0)});
    ASSERT_EQ(roots.length(), 4);
    const auto spot = std::dynamic_pointer_cast<Light>(roots[0]);
    EXPECT_EQ(spot->getMode(), Light::SPOT);
    EXPECT_EQ(spot->getColor(), 0xFF8000);
    EXPECT_EQ(spot->getIntensity(), 2.0f);
    EXPECT_EQ(spot->getSpotAngle(), 30.0f);
    EXPECT_EQ(spot->getSpotExponent(), 64.0f);
    EXPECT_EQ(spot->getLinearAttenuation(), 0.5f);
    EXPECT_EQ(std::dynamic_pointer_cast<Light>(roots[3])->getMode(), Light::DIRECTIONAL);

    EXPECT_EQ(loadFailure({light(132, 45, 0)}),
              "Load error java.lang.IllegalArgumentException: light mode 132");
    // 90 is still allowed, so 91 is the first whole degree past the limit.
    EXPECT_EQ(loadFailure({light(Light::SPOT, 91, 0)}),
              "Load error java.lang.IllegalArgumentException: spot angle outside [0, 90]");
}

TEST(LoaderNodes, MeshKeepsItsNodePartsAndAlignment) {
    FieldWriter mesh;
    // The true flag announces a component transform: translation, scale, then an angle with its
    // axis.
    mesh.object3D(11).boolean(true).floats({0, 0, 5}).floats({2, 2, 2}).floats({0, 0, 0, 1});
    // No general matrix, rendering off, picking on, alpha byte 0, scope 3, and a true flag saying
    // that alignment fields follow.
    mesh.boolean(false).boolean(false).boolean(true).byte(0).int32(3).boolean(true);
    // The Z target and Y target come first, then their reference nodes: object 6 for Z and null
    // for Y.
    mesh.byte(Node::ORIGIN).byte(Node::NONE).int32(6).int32(0);
    meshFields(mesh);
    // The empty group is object 6, the mesh 7 and the parent 8. The 7 given to the empty group is
    // a user ID and has nothing to do with object index 7.
    const Roots roots =
        loadRecords(with(geometry(), {record(GROUP, group({}, 7)), record(MESH, mesh),
                                      record(GROUP, group({6, 7}))}));
    // The parent claims both nodes and the mesh claims the geometry, which leaves a single root.
    ASSERT_EQ(roots.length(), 1);
    const auto parent = std::dynamic_pointer_cast<Group>(roots[0]);
    ASSERT_TRUE(parent);
    const auto loaded = std::dynamic_pointer_cast<Mesh>(parent->getChild(1));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getUserID(), 11);
    EXPECT_FALSE(loaded->isRenderingEnabled());
    EXPECT_TRUE(loaded->isPickingEnabled());
    EXPECT_EQ(loaded->getAlphaFactor(), 0.0f);
    EXPECT_EQ(loaded->getScope(), 3);
    Array<jfloat> scale(3);
    loaded->getScale(scale);
    EXPECT_THAT(std::vector<float>(scale.begin(), scale.end()), ElementsAre(2, 2, 2));
    // Compares pointers: the reference must be the very group that is the first child, not an
    // equal copy.
    EXPECT_EQ(loaded->getAlignmentReference(Node::Z_AXIS), parent->getChild(0));
    EXPECT_EQ(loaded->getAlignmentTarget(Node::Z_AXIS), Node::ORIGIN);
    EXPECT_EQ(loaded->getSubmeshCount(), 1);
    EXPECT_EQ(loaded->getVertexBuffer()->getVertexCount(), 3);
}

TEST(LoaderNodes, MorphingMeshTakesTargetsAndWeights) {
    FieldWriter mesh;
    mesh.object3D().noTransform().plainNode();
    // Two targets, each an object index followed by its weight. Both name vertex buffer 3, the
    // base buffer too, so a repeated target is accepted and the weights still stay separate.
    meshFields(mesh).int32(2).int32(3).float32(0.25f).int32(3).float32(0.5f);
    const Roots roots = loadRecords(with(geometry(), {record(MORPHING_MESH, mesh)}));
    ASSERT_EQ(roots.length(), 1);
    const auto morphing = std::dynamic_pointer_cast<MorphingMesh>(roots[0]);
    ASSERT_TRUE(morphing);
    EXPECT_EQ(morphing->getMorphTargetCount(), 2);
    Array<jfloat> weights(2);
    morphing->getWeights(weights);
    EXPECT_THAT(std::vector<float>(weights.begin(), weights.end()), ElementsAre(0.25f, 0.5f));

    FieldWriter noTargets;
    noTargets.object3D().noTransform().plainNode();
    // A target count of zero is readable as a record but refused when the mesh is made.
    meshFields(noTargets).int32(0);
    EXPECT_EQ(loadFailure(with(geometry(), {record(MORPHING_MESH, noTargets)})),
              "Load error java.lang.IllegalArgumentException: a morphing mesh needs at least one "
              "target");
}

TEST(LoaderNodes, SkinnedMeshTakesSkeletonAndBones) {
    FieldWriter mesh;
    mesh.object3D().noTransform().plainNode();
    // Skeleton 7, then the number of bone entries.
    meshFields(mesh).int32(7).int32(2);
    // Each entry is node, first vertex, vertex count and weight. Group 6 moves vertices 0 and 1
    // with weight 1; the skeleton itself moves vertices 1 and 2 with weight 3, so vertex 1 is
    // shared.
    mesh.int32(6).int32(0).int32(2).int32(1);
    mesh.int32(7).int32(1).int32(2).int32(3);
    const Roots roots =
        loadRecords(with(geometry(), {record(GROUP, group({}, 1)), record(GROUP, group({6})),
                                      record(SKINNED_MESH, mesh)}));
    // The mesh owns the skeleton, so group 7 no longer counts as a root.
    ASSERT_EQ(roots.length(), 1);
    const auto skinned = std::dynamic_pointer_cast<SkinnedMesh>(roots[0]);
    ASSERT_TRUE(skinned);
    ASSERT_TRUE(skinned->getSkeleton());
    EXPECT_EQ(skinned->getSkeleton()->getChildCount(), 1);
    ASSERT_EQ(skinned->getTransforms().size(), 2u);

    // A skeleton that already has a parent cannot be adopted.
    FieldWriter adopted;
    adopted.object3D().noTransform().plainNode();
    // Group 7 has already taken group 6 as its child when this mesh asks for 6 as skeleton. No
    // bones are needed to reach the failure.
    meshFields(adopted).int32(6).int32(0);
    EXPECT_EQ(loadFailure(with(geometry(), {record(GROUP, group({})), record(GROUP, group({6})),
                                            record(SKINNED_MESH, adopted)})),
              "Load error java.lang.IllegalArgumentException: the skeleton has a parent or is a "
              "World");
}

TEST(LoaderNodes, SpriteTakesImageAppearanceAndCrop) {
    FieldWriter image;
    image.object3D().byte(Image2D::RGBA).boolean(false).int32(2).int32(2);
    // An empty palette, then 2 x 2 pixels of four bytes, 16 in all.
    image.counted({}).counted(Bytes(16, 0x40));
    auto sprite = [](int imageIndex, int width) {
        FieldWriter data;
        data.object3D(4).noTransform().plainNode().int32(imageIndex).int32(5).boolean(true);
        // Crop x, y, width and height.
        data.int32(1).int32(0).int32(width).int32(2);
        return record(SPRITE3D, data);
    };
    const Roots roots = loadRecords(with(geometry(), {record(IMAGE2D, image), sprite(6, -2)}));
    ASSERT_EQ(roots.length(), 3) << "positions' buffer, strip and sprite";
    const auto loaded = std::dynamic_pointer_cast<Sprite3D>(roots[2]);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getUserID(), 4);
    EXPECT_TRUE(loaded->isScaled());
    EXPECT_EQ(loaded->getCropX(), 1);
    EXPECT_EQ(loaded->getCropWidth(), -2) << "a negative width mirrors";
    ASSERT_TRUE(loaded->getAppearance());

    // 257 is refused for its size while -2 passed above. Just the start of the message is
    // compared.
    EXPECT_THAT(loadFailure(with(geometry(), {record(IMAGE2D, image), sprite(6, 257)})),
                StartsWith("Load error java.lang.IllegalArgumentException: crop size"));
    // Index 0 is the null reference, so no image record is needed.
    EXPECT_EQ(loadFailure(with(geometry(), {sprite(0, 2)})),
              "Load error java.lang.NullPointerException: sprite image is null");
}

TEST(LoaderNodes, WorldTakesCameraAndBackground) {
    FieldWriter perspective = camera(Camera::PERSPECTIVE);
    perspective.floats({60, 1, 1, 100});
    FieldWriter background;
    background.object3D().rgba(0xFF000000).int32(0).byte(Background::BORDER);
    // The second image mode, then a crop of four zeros; the two flags after it are depth clear and
    // colour clear.
    background.byte(Background::BORDER).int32(0).int32(0).int32(0).int32(0);
    background.boolean(true).boolean(true);
    FieldWriter world = group({2});
    // The active camera and the background follow the child list. Camera 2 is listed both as a
    // child and as the active camera, and both must resolve to one object.
    world.int32(2).int32(3);
    const Roots roots = loadRecords(
        {record(CAMERA, perspective), record(BACKGROUND, background), record(WORLD, world)});
    ASSERT_EQ(roots.length(), 1);
    const auto loaded = std::dynamic_pointer_cast<World>(roots[0]);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getActiveCamera(), loaded->getChild(0));
    ASSERT_TRUE(loaded->getBackground());

    FieldWriter withoutCamera = group({});
    // Both references are null; the camera is the one reported.
    withoutCamera.int32(0).int32(0);
    EXPECT_EQ(loadFailure({record(WORLD, withoutCamera)}),
              "Load error java.lang.NullPointerException: camera is null");
}

} // namespace
