// Scenes written by M3GWriter and read back by the host's Loader: every object type with its
// values, shared objects written once, and graphs the format cannot hold refused.
#include "M3GWriter.h"
#include "m3gwrite/support/TestScene.h"

#include "m3g/Quat4f.h"

#include <gtest/gtest.h>

#include <functional>

namespace kxemu::test {
namespace {

using namespace javax::microedition::m3g;
using java::lang::Array;
using m3gwrite::M3GWriter;

// Copies through an unsigned view of the signed array, so every byte keeps its bits: 0xAB stays
// 0xAB and reads as a negative jbyte.
Array<jbyte> asArray(const std::vector<std::uint8_t>& bytes) {
    Array<jbyte> array(static_cast<jint>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t*>(array.data()));
    return array;
}

// Turns the array into a vector, so that EXPECT_EQ compares the elements and prints them when they
// differ.
std::vector<float> floatsOf(const Array<jfloat>& array) {
    return std::vector<float>(array.data(), array.data() + array.length());
}

// Each check compares one object of the written scene with its loaded counterpart.
using Check = std::function<void(const Object3D& written, const Object3D& loaded)>;

// Wraps a comparison of two concrete types so that all of them fit into one table. A loaded object
// of the wrong type is reported as a test failure. For the written object the reference cast
// throws instead, because a wrong type there means a wrong table entry.
template <class T> Check typed(void (*compare)(const T&, const T&)) {
    return [compare](const Object3D& written, const Object3D& loaded) {
        const auto* loadedT = dynamic_cast<const T*>(&loaded);
        ASSERT_NE(loadedT, nullptr) << "loaded as " << typeid(loaded).name();
        compare(dynamic_cast<const T&>(written), *loadedT);
    };
}

// Translation, scale and matrix must come back exactly. The orientation gets a small tolerance,
// since the file format stores it as an angle and an axis and the quaternion has to be computed
// again.
void compareTransformable(const Transformable& a, const Transformable& b) {
    Array<jfloat> va(4), vb(4);
    a.getTranslation(va);
    b.getTranslation(vb);
    EXPECT_EQ(floatsOf(va), floatsOf(vb));
    a.getScale(va);
    b.getScale(vb);
    EXPECT_EQ(floatsOf(va), floatsOf(vb));
    const Quat4f& qa = a.getOrientation();
    const Quat4f& qb = b.getOrientation();
    EXPECT_NEAR(qa.x, qb.x, 1e-6);
    EXPECT_NEAR(qa.y, qb.y, 1e-6);
    EXPECT_NEAR(qa.z, qb.z, 1e-6);
    EXPECT_NEAR(qa.w, qb.w, 1e-6);
    EXPECT_EQ(a.hasGeneralTransform(), b.hasGeneralTransform());
    auto ta = std::make_shared<Transform>();
    auto tb = std::make_shared<Transform>();
    a.getTransform(ta);
    b.getTransform(tb);
    EXPECT_EQ(floatsOf(ta->getMatrix()), floatsOf(tb->getMatrix()));
}

// Covers what all node types share; the comparisons for groups, cameras, lights, meshes and
// sprites call it first.
void compareNode(const Node& a, const Node& b) {
    compareTransformable(a, b);
    EXPECT_EQ(a.isRenderingEnabled(), b.isRenderingEnabled());
    EXPECT_EQ(a.isPickingEnabled(), b.isPickingEnabled());
    // The format holds the alpha factor in one byte, so rounding may move it by up to half a step
    // of 1/255.
    EXPECT_NEAR(a.getAlphaFactor(), b.getAlphaFactor(), 0.5 / 255);
    EXPECT_EQ(a.getScope(), b.getScope());
    for (jint axis : {Node::Z_AXIS, Node::Y_AXIS}) {
        EXPECT_EQ(a.getAlignmentTarget(axis), b.getAlignmentTarget(axis));
        const auto ra = a.getAlignmentReference(axis);
        const auto rb = b.getAlignmentReference(axis);
        // The reference belongs to a different object graph on each side, so user IDs are compared
        // rather than pointers. A missing reference counts as -1 and must be missing on both
        // sides.
        EXPECT_EQ(ra ? ra->getUserID() : -1, rb ? rb->getUserID() : -1);
    }
}

// Checks the number and order of direct children by user ID. It does not descend into them;
// descendants are compared in full where the table has an entry for their ID.
void compareGroup(const Group& a, const Group& b) {
    compareNode(a, b);
    // The counts must agree before the loop, which asks both groups for the same indices. The
    // assertion leaves only this function, and the test goes on with its next object.
    ASSERT_EQ(a.getChildCount(), b.getChildCount());
    for (jint i = 0; i < a.getChildCount(); ++i) {
        EXPECT_EQ(a.getChild(i)->getUserID(), b.getChild(i)->getUserID()) << "child " << i;
    }
}

// The camera and the background are used without a null check, so the world being compared needs
// both.
void compareWorld(const World& a, const World& b) {
    compareGroup(a, b);
    EXPECT_EQ(a.getActiveCamera()->getUserID(), b.getActiveCamera()->getUserID());
    EXPECT_EQ(a.getBackground()->getUserID(), b.getBackground()->getUserID());
}

void compareCamera(const Camera& a, const Camera& b) {
    compareNode(a, b);
    Array<jfloat> pa(4), pb(4);
    // The call returns the projection type and fills the array with the parameters, so both parts
    // of the projection are compared.
    EXPECT_EQ(a.getProjection(pa), b.getProjection(pb));
    EXPECT_EQ(floatsOf(pa), floatsOf(pb));
}

void compareLight(const Light& a, const Light& b) {
    compareNode(a, b);
    EXPECT_EQ(a.getMode(), b.getMode());
    EXPECT_EQ(a.getColor(), b.getColor());
    EXPECT_EQ(a.getIntensity(), b.getIntensity());
    EXPECT_EQ(a.getConstantAttenuation(), b.getConstantAttenuation());
    EXPECT_EQ(a.getLinearAttenuation(), b.getLinearAttenuation());
    EXPECT_EQ(a.getQuadraticAttenuation(), b.getQuadraticAttenuation());
    EXPECT_EQ(a.getSpotAngle(), b.getSpotAngle());
    EXPECT_EQ(a.getSpotExponent(), b.getSpotExponent());
}

void compareBackground(const Background& a, const Background& b) {
    EXPECT_EQ(a.getColor(), b.getColor());
    EXPECT_EQ(a.getImage()->getUserID(), b.getImage()->getUserID());
    EXPECT_EQ(a.getImageModeX(), b.getImageModeX());
    EXPECT_EQ(a.getImageModeY(), b.getImageModeY());
    EXPECT_EQ(a.getCropX(), b.getCropX());
    EXPECT_EQ(a.getCropY(), b.getCropY());
    EXPECT_EQ(a.getCropWidth(), b.getCropWidth());
    EXPECT_EQ(a.getCropHeight(), b.getCropHeight());
    EXPECT_EQ(a.isColorClearEnabled(), b.isColorClearEnabled());
    EXPECT_EQ(a.isDepthClearEnabled(), b.isDepthClearEnabled());
}

// Compares the pixels in their stored form together with the palette, so an image with a palette
// must come back as one and not as expanded colours.
void compareImage(const Image2D& a, const Image2D& b) {
    EXPECT_EQ(a.getFormat(), b.getFormat());
    EXPECT_EQ(a.getWidth(), b.getWidth());
    EXPECT_EQ(a.getHeight(), b.getHeight());
    EXPECT_EQ(a.isMutable(), b.isMutable());
    EXPECT_EQ(a.getPalette(), b.getPalette());
    EXPECT_EQ(a.getStoredPixels(), b.getStoredPixels());
}

void compareVertexArray(const VertexArray& a, const VertexArray& b) {
    // Type and size are asserted first because the loaded array is then read over the length of
    // the written one.
    ASSERT_EQ(a.getComponentType(), b.getComponentType());
    ASSERT_EQ(a.getComponentCount(), b.getComponentCount());
    ASSERT_EQ(a.getVertexCount(), b.getVertexCount());
    const jint n = a.length();
    // A component type of 1 means byte values and otherwise shorts are read, so only the storage
    // that matches the type is touched.
    if (a.getComponentType() == 1) {
        EXPECT_TRUE(std::equal(a.getByteValues().data(), a.getByteValues().data() + n,
                               b.getByteValues().data()));
    } else {
        EXPECT_TRUE(std::equal(a.getShortValues().data(), a.getShortValues().data() + n,
                               b.getShortValues().data()));
    }
}

// An absent array becomes -1, so an array present on one side only fails the comparison instead of
// being dereferenced.
jint idOf(const std::shared_ptr<VertexArray>& array) {
    return array ? array->getUserID() : -1;
}

// The getters return the array and put its scale and bias into the argument, four floats in all.
// The contents of the arrays are compared through their own table entries.
void compareVertexBuffer(const VertexBuffer& a, const VertexBuffer& b) {
    EXPECT_EQ(a.getDefaultColor(), b.getDefaultColor());
    Array<jfloat> sa(4), sb(4);
    EXPECT_EQ(idOf(a.getPositions(sa)), idOf(b.getPositions(sb)));
    EXPECT_EQ(floatsOf(sa), floatsOf(sb));
    EXPECT_EQ(idOf(a.getNormals()), idOf(b.getNormals()));
    EXPECT_EQ(idOf(a.getColors()), idOf(b.getColors()));
    for (jint unit = 0; unit < 2; ++unit) {
        // Fresh arrays for each unit keep the scale and bias of the previous call out of this
        // comparison.
        sa = Array<jfloat>(4);
        sb = Array<jfloat>(4);
        EXPECT_EQ(idOf(a.getTexCoords(unit, sa)), idOf(b.getTexCoords(unit, sb)));
        EXPECT_EQ(floatsOf(sa), floatsOf(sb)) << "unit " << unit;
    }
}

void compareStrips(const TriangleStripArray& a, const TriangleStripArray& b) {
    EXPECT_EQ(a.hasExplicitIndices(), b.hasExplicitIndices());
    EXPECT_EQ(a.getFirstIndex(), b.getFirstIndex());
    EXPECT_EQ(a.getExplicitIndices(), b.getExplicitIndices());
    EXPECT_EQ(a.getStripLengths(), b.getStripLengths());
}

// Each component is dereferenced, so the appearance in the scene must have all of them, including
// both texture units. Matching IDs show that the references are right; the components' own values
// are checked by other entries.
void compareAppearance(const Appearance& a, const Appearance& b) {
    EXPECT_EQ(a.getLayer(), b.getLayer());
    EXPECT_EQ(a.getCompositingMode()->getUserID(), b.getCompositingMode()->getUserID());
    EXPECT_EQ(a.getFog()->getUserID(), b.getFog()->getUserID());
    EXPECT_EQ(a.getPolygonMode()->getUserID(), b.getPolygonMode()->getUserID());
    EXPECT_EQ(a.getMaterial()->getUserID(), b.getMaterial()->getUserID());
    EXPECT_EQ(a.getTexture(0)->getUserID(), b.getTexture(0)->getUserID());
    EXPECT_EQ(a.getTexture(1)->getUserID(), b.getTexture(1)->getUserID());
}

void compareCompositing(const CompositingMode& a, const CompositingMode& b) {
    EXPECT_EQ(a.getBlending(), b.getBlending());
    // Like a node's alpha factor, the threshold is stored in one byte and may be off by half a
    // step.
    EXPECT_NEAR(a.getAlphaThreshold(), b.getAlphaThreshold(), 0.5 / 255);
    EXPECT_EQ(a.getDepthOffsetFactor(), b.getDepthOffsetFactor());
    EXPECT_EQ(a.getDepthOffsetUnits(), b.getDepthOffsetUnits());
    EXPECT_EQ(a.isDepthTestEnabled(), b.isDepthTestEnabled());
    EXPECT_EQ(a.isDepthWriteEnabled(), b.isDepthWriteEnabled());
    EXPECT_EQ(a.isColorWriteEnabled(), b.isColorWriteEnabled());
    EXPECT_EQ(a.isAlphaWriteEnabled(), b.isAlphaWriteEnabled());
}

void compareFog(const Fog& a, const Fog& b) {
    EXPECT_EQ(a.getMode(), b.getMode());
    EXPECT_EQ(a.getColor(), b.getColor());
    EXPECT_EQ(a.getDensity(), b.getDensity());
}

void comparePolygon(const PolygonMode& a, const PolygonMode& b) {
    EXPECT_EQ(a.getCulling(), b.getCulling());
    EXPECT_EQ(a.getShading(), b.getShading());
    EXPECT_EQ(a.getWinding(), b.getWinding());
    EXPECT_EQ(a.isTwoSidedLightingEnabled(), b.isTwoSidedLightingEnabled());
    EXPECT_EQ(a.isLocalCameraLightingEnabled(), b.isLocalCameraLightingEnabled());
    EXPECT_EQ(a.isPerspectiveCorrectionEnabled(), b.isPerspectiveCorrectionEnabled());
}

// The four colours share one getter, so the target is added to the message to show which of them
// differs.
void compareMaterial(const Material& a, const Material& b) {
    for (jint target :
         {Material::AMBIENT, Material::DIFFUSE, Material::EMISSIVE, Material::SPECULAR}) {
        EXPECT_EQ(a.getColor(target), b.getColor(target)) << "target " << target;
    }
    EXPECT_EQ(a.getShininess(), b.getShininess());
    EXPECT_EQ(a.isVertexColorTrackingEnabled(), b.isVertexColorTrackingEnabled());
}

// A texture is a Transformable as well, so its own transformation is compared along with its image
// and sampling settings.
void compareTexture(const Texture2D& a, const Texture2D& b) {
    compareTransformable(a, b);
    EXPECT_EQ(a.getImage()->getUserID(), b.getImage()->getUserID());
    EXPECT_EQ(a.getBlending(), b.getBlending());
    EXPECT_EQ(a.getBlendColor(), b.getBlendColor());
    EXPECT_EQ(a.getWrappingS(), b.getWrappingS());
    EXPECT_EQ(a.getWrappingT(), b.getWrappingT());
    EXPECT_EQ(a.getLevelFilter(), b.getLevelFilter());
    EXPECT_EQ(a.getImageFilter(), b.getImageFilter());
}

void compareMesh(const Mesh& a, const Mesh& b) {
    compareNode(a, b);
    EXPECT_EQ(a.getVertexBuffer()->getUserID(), b.getVertexBuffer()->getUserID());
    ASSERT_EQ(a.getSubmeshCount(), b.getSubmeshCount());
    for (jint i = 0; i < a.getSubmeshCount(); ++i) {
        EXPECT_EQ(a.getIndexBuffer(i)->getUserID(), b.getIndexBuffer(i)->getUserID());
        // Only whether a submesh has an appearance is compared here. The sharing of appearances
        // between meshes is tested separately.
        EXPECT_EQ(a.getAppearance(i) == nullptr, b.getAppearance(i) == nullptr);
    }
}

void compareMorphing(const MorphingMesh& a, const MorphingMesh& b) {
    compareMesh(a, b);
    ASSERT_EQ(a.getMorphTargetCount(), b.getMorphTargetCount());
    // Both arrays take their size from the first mesh, which is fine because the target counts
    // were just asserted to be equal.
    Array<jfloat> wa(a.getMorphTargetCount()), wb(a.getMorphTargetCount());
    a.getWeights(wa);
    b.getWeights(wb);
    EXPECT_EQ(floatsOf(wa), floatsOf(wb));
    // Both targets are one shared buffer, and stay one after loading.
    EXPECT_EQ(b.getMorphTarget(0), b.getMorphTarget(1));
}

void compareSkinned(const SkinnedMesh& a, const SkinnedMesh& b) {
    compareMesh(a, b);
    EXPECT_EQ(a.getSkeleton()->getUserID(), b.getSkeleton()->getUserID());
    const auto& ta = a.getTransforms();
    const auto& tb = b.getTransforms();
    ASSERT_EQ(ta.size(), tb.size());
    // Entries are matched by position, so the order of the bone transformations has to survive the
    // round trip too.
    for (std::size_t i = 0; i < ta.size(); ++i) {
        EXPECT_EQ(ta[i].bone->getUserID(), tb[i].bone->getUserID()) << "entry " << i;
        EXPECT_EQ(ta[i].weight, tb[i].weight) << "entry " << i;
        EXPECT_EQ(ta[i].firstVertex, tb[i].firstVertex) << "entry " << i;
        EXPECT_EQ(ta[i].lastVertex, tb[i].lastVertex) << "entry " << i;
        const float* poseA = a.getBindPose(ta[i]);
        const float* poseB = b.getBindPose(tb[i]);
        // Each bind pose is a pointer to 16 floats. Copying them into vectors compares the
        // matrices instead of the addresses.
        EXPECT_EQ(std::vector<float>(poseA, poseA + 16), std::vector<float>(poseB, poseB + 16))
            << "entry " << i;
    }
}

void compareSprite(const Sprite3D& a, const Sprite3D& b) {
    compareNode(a, b);
    EXPECT_EQ(a.isScaled(), b.isScaled());
    EXPECT_EQ(a.getImage()->getUserID(), b.getImage()->getUserID());
    EXPECT_EQ(a.getAppearance()->getLayer(), b.getAppearance()->getLayer());
    EXPECT_EQ(a.getCropX(), b.getCropX());
    EXPECT_EQ(a.getCropY(), b.getCropY());
    EXPECT_EQ(a.getCropWidth(), b.getCropWidth());
    EXPECT_EQ(a.getCropHeight(), b.getCropHeight());
}

// Besides the timing settings, every keyframe is compared by time and value.
void compareSequence(const KeyframeSequence& a, const KeyframeSequence& b) {
    EXPECT_EQ(a.getInterpolationType(), b.getInterpolationType());
    EXPECT_EQ(a.getRepeatMode(), b.getRepeatMode());
    EXPECT_EQ(a.getDuration(), b.getDuration());
    EXPECT_EQ(a.getValidRangeFirst(), b.getValidRangeFirst());
    EXPECT_EQ(a.getValidRangeLast(), b.getValidRangeLast());
    // The component counts must be equal before the values are compared, since the comparison
    // below reads as many floats from the loaded keyframe as the written one has.
    ASSERT_EQ(a.getNumComponents(), b.getNumComponents());
    ASSERT_EQ(a.getNumKeyframes(), b.getNumKeyframes());
    for (jint i = 0; i < a.getNumKeyframes(); ++i) {
        EXPECT_EQ(a.getKeyframeTime(i), b.getKeyframeTime(i));
        const auto va = a.getKeyframeValue(i);
        const auto vb = b.getKeyframeValue(i);
        EXPECT_TRUE(std::equal(va.begin(), va.end(), vb.begin())) << "keyframe " << i;
    }
}

void compareController(const AnimationController& a, const AnimationController& b) {
    EXPECT_EQ(a.getSpeed(), b.getSpeed());
    EXPECT_EQ(a.getWeight(), b.getWeight());
    EXPECT_EQ(a.getActiveIntervalStart(), b.getActiveIntervalStart());
    EXPECT_EQ(a.getActiveIntervalEnd(), b.getActiveIntervalEnd());
    EXPECT_EQ(a.getReferenceSequenceTime(), b.getReferenceSequenceTime());
    EXPECT_EQ(a.getReferenceWorldTime(), b.getReferenceWorldTime());
}

// The sequence and the controller are dereferenced, so a track that goes through this comparison
// needs both.
void compareTrack(const AnimationTrack& a, const AnimationTrack& b) {
    EXPECT_EQ(a.getTargetProperty(), b.getTargetProperty());
    EXPECT_EQ(a.getKeyframeSequence()->getUserID(), b.getKeyframeSequence()->getUserID());
    EXPECT_EQ(a.getController()->getUserID(), b.getController()->getUserID());
}

// Ties the user ID of an object in the test scene to the comparison for its type.
struct Case {
    jint id;
    Check check;
};

// The table is built on the first call and reused by both compressions. An object added to the
// test scene is compared in full only once its ID is entered here. Objects of one type share a
// comparison, such as the four vertex arrays.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {WORLD_ID, typed(compareWorld)},
        {CAMERA_ID, typed(compareCamera)},
        {BACKGROUND_ID, typed(compareBackground)},
        {BACKGROUND_IMAGE_ID, typed(compareImage)},
        {LIGHT_ID, typed(compareLight)},
        {GROUP_ID, typed(compareGroup)},
        {MESH_ID, typed(compareMesh)},
        {VERTEX_BUFFER_ID, typed(compareVertexBuffer)},
        {POSITIONS_ID, typed(compareVertexArray)},
        {NORMALS_ID, typed(compareVertexArray)},
        {COLORS_ID, typed(compareVertexArray)},
        {TEXCOORDS_ID, typed(compareVertexArray)},
        {EXPLICIT_STRIPS_ID, typed(compareStrips)},
        {IMPLICIT_STRIPS_ID, typed(compareStrips)},
        {APPEARANCE_ID, typed(compareAppearance)},
        {COMPOSITING_ID, typed(compareCompositing)},
        {FOG_ID, typed(compareFog)},
        {POLYGON_ID, typed(comparePolygon)},
        {MATERIAL_ID, typed(compareMaterial)},
        {TEXTURE_ID, typed(compareTexture)},
        {PALETTE_IMAGE_ID, typed(compareImage)},
        {MUTABLE_TEXTURE_ID, typed(compareTexture)},
        {MUTABLE_IMAGE_ID, typed(compareImage)},
        {MORPHING_MESH_ID, typed(compareMorphing)},
        {MORPH_TARGET_ID, typed(compareVertexBuffer)},
        {SKINNED_MESH_ID, typed(compareSkinned)},
        {SKELETON_ID, typed(compareGroup)},
        {BONE_ID, typed(compareGroup)},
        {CHILD_BONE_ID, typed(compareGroup)},
        {SPRITE_ID, typed(compareSprite)},
        {SPRITE_IMAGE_ID, typed(compareImage)},
        {SEQUENCE_ID, typed(compareSequence)},
        {CONTROLLER_ID, typed(compareController)},
        {TRACK_ID, typed(compareTrack)},
        {WEIGHT_SEQUENCE_ID, typed(compareSequence)},
        {WEIGHT_TRACK_ID, typed(compareTrack)},
    };
    return table;
}

// Builds the scene, writes it with the compression under test and loads the result before each
// test. The tests can then compare the original, the bytes and the loaded world.
class WrittenScene : public ::testing::TestWithParam<M3GWriter::Compression> {
protected:
    void SetUp() override {
        written = buildTestScene();
        M3GWriter writer(GetParam());
        // One parameter has two bytes, the other a negative ID and no bytes at all, so both edge
        // cases go through the file.
        writer.setUserParameters(*written, {{7, Array<jbyte>({'a', 'b'})}, {-3, Array<jbyte>(0)}});
        bytes = writer.write({written});
        roots = Loader::load(asArray(bytes), 0);
        // A second root would mean that some object was not reached from the World. A failed
        // assertion in SetUp also keeps the test body from running on a null world.
        ASSERT_EQ(roots.length(), 1) << "everything hangs from the World";
        loaded = std::dynamic_pointer_cast<World>(roots[0]);
        ASSERT_NE(loaded, nullptr);
    }

    std::shared_ptr<World> written;
    std::vector<std::uint8_t> bytes;
    Array<std::shared_ptr<Object3D>> roots;
    std::shared_ptr<World> loaded;
};

TEST_P(WrittenScene, EveryObjectLoadsBackWithItsValues) {
    for (const Case& each : cases()) {
        // The comparison functions do not know which object they are looking at, so the trace adds
        // its ID to their messages.
        SCOPED_TRACE("user ID " + std::to_string(each.id));
        const auto original = written->find(each.id);
        const auto counterpart = loaded->find(each.id);
        // A null here means the table names an ID the test scene does not contain, as opposed to
        // an object lost on the way through the file.
        ASSERT_NE(original, nullptr);
        ASSERT_NE(counterpart, nullptr) << "not in the loaded scene";
        // The loader must have created an object of its own; otherwise the comparison would hold
        // an object against itself and always succeed.
        EXPECT_NE(original, counterpart);
        each.check(*original, *counterpart);
    }
}

TEST_P(WrittenScene, UserParametersAndUnnumberedObjectsLoadBack) {
    const auto parameters =
        std::static_pointer_cast<Loader::UserParameters>(loaded->getUserObject());
    ASSERT_EQ(parameters->size(), 2u);
    EXPECT_EQ(parameters->at(7).length(), 2);
    EXPECT_EQ(parameters->at(7)[1], 'b');
    EXPECT_EQ(parameters->at(-3).length(), 0);
    // The World's own track (user ID 0) shares the group's keyframe sequence.
    ASSERT_EQ(loaded->getAnimationTrackCount(), 1);
    const auto track = loaded->getAnimationTrack(0);
    EXPECT_EQ(track->getTargetProperty(), AnimationTrack::SCALE);
    // Pointer equality inside the loaded scene shows that one sequence serves both tracks, where
    // equal values alone could also come from two copies.
    EXPECT_EQ(track->getKeyframeSequence(),
              std::dynamic_pointer_cast<KeyframeSequence>(loaded->find(SEQUENCE_ID)));
}

TEST_P(WrittenScene, SharedObjectsAreWrittenOnceAndStayShared) {
    const auto mesh = std::dynamic_pointer_cast<Mesh>(loaded->find(MESH_ID));
    const auto morphing = std::dynamic_pointer_cast<MorphingMesh>(loaded->find(MORPHING_MESH_ID));
    ASSERT_TRUE(mesh && morphing);
    // Both meshes are taken from the loaded scene, so equal pointers mean that the file held the
    // appearance and the strips once and both meshes referred to them.
    EXPECT_EQ(mesh->getAppearance(0), morphing->getAppearance(0));
    EXPECT_EQ(mesh->getIndexBuffer(0), morphing->getIndexBuffer(0));
}

TEST_P(WrittenScene, LoadedSceneWritesTheSameFileAgain) {
    // What the loader made of the file gives the writer every value it wrote.
    M3GWriter writer(GetParam());
    // The parameters are handed to this writer explicitly, as in SetUp. They come from the loaded
    // world, so the test covers their way through the loader too.
    writer.setUserParameters(
        *loaded, *std::static_pointer_cast<Loader::UserParameters>(loaded->getUserObject()));
    // A byte-for-byte comparison also covers the order of the objects and values that have no
    // comparison of their own.
    EXPECT_EQ(writer.write({loaded}), bytes);
}

INSTANTIATE_TEST_SUITE_P(Compressions, WrittenScene,
                         ::testing::Values(M3GWriter::Compression::Stored,
                                           M3GWriter::Compression::Zlib),
                         [](const auto& info) {
                             return info.param == M3GWriter::Compression::Zlib ? "Zlib" : "Stored";
                         });

TEST(M3GWriterRefuses, GraphsTheFormatCannotHold) {
    // Factories rather than finished objects, so each graph is built only when its turn comes.
    // Each one is named for the single property that should make the writer refuse it.
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<Object3D>()>>> graphs = {
        {"a world without an active camera", [] { return std::make_shared<World>(); }},
        {"a negative layer",
         [] {
             auto appearance = std::make_shared<Appearance>();
             appearance->setLayer(-2);
             return appearance;
         }},
        {"a sequence without a duration",
         [] { return std::make_shared<KeyframeSequence>(1, 3, KeyframeSequence::LINEAR); }},
        {"an infinite number",
         [] {
             auto light = std::make_shared<Light>();
             light->setIntensity(std::numeric_limits<float>::infinity());
             return light;
         }},
        {"an alignment to an ancestor",
         [] {
             auto group = std::make_shared<Group>();
             auto child = std::make_shared<Group>();
             group->addChild(child);
             // The group refers to its child and the child refers back to the group. Objects in
             // the file may refer only to earlier ones, so no order of writing suits both.
             child->setAlignment(group, Node::ORIGIN, nullptr, Node::NONE);
             return group;
         }},
    };
    for (const auto& [what, make] : graphs) {
        EXPECT_THROW(M3GWriter().write({make()}), java::lang::IllegalArgumentException) << what;
    }
}

TEST(M3GWriter, NegativeZeroIsWrittenAsZeroAndLoads) {
    auto light = std::make_shared<Light>();
    light->setIntensity(-0.0f);
    const auto roots = Loader::load(asArray(M3GWriter().write({light})), 0);
    ASSERT_EQ(roots.length(), 1);
    // Floating-point comparison treats -0.0 and 0.0 as equal, so this line accepts either sign. It
    // also confirms that the light loads as a root of its own, without a World.
    EXPECT_EQ(std::dynamic_pointer_cast<Light>(roots[0])->getIntensity(), 0.0f);
}

} // namespace
} // namespace kxemu::test
