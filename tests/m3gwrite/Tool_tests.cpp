// The kx-m3gwrite tool end to end: a glTF model with a skin, a morph target and an animation,
// an OBJ model, a scene description with every kind of node, and bad inputs that must give
// one clear message and status 1 without writing a file.
#include "m3gload/support/Loading.h"
#include "m3gwrite/support/FileFraming.h"
#include "m3gwrite/support/ToolRun.h"

#include "m3g/m3g.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kxemu::test {
namespace {

using namespace javax::microedition::m3g;
using java::lang::Array;
using ::testing::HasSubstr;

// Because the test is a dynamic cast, objects of a subclass match too: allOf<Mesh> would also
// return skinned and morphing meshes. An empty result means that nothing of type T can be reached
// from the roots.
template <class T>
std::vector<std::shared_ptr<T>> allOf(const std::vector<std::shared_ptr<Object3D>>& roots) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& object : reachable(Roots(roots))) {
        if (auto typed = std::dynamic_pointer_cast<T>(object)) {
            found.push_back(typed);
        }
    }
    return found;
}

// Vertex i of the buffer's positions with scale and bias applied.
std::array<float, 3> position(const VertexBuffer& buffer, jint i) {
    // getPositions fills slot 0 with the one scale shared by all axes and slots 1 to 3 with the x,
    // y and z bias, so a coordinate is stored * scale + its own bias.
    Array<jfloat> scaleBias(4);
    const auto positions = buffer.getPositions(scaleBias);
    Array<jshort> stored(3);
    positions->get(i, 1, stored);
    return {stored[0] * scaleBias[0] + scaleBias[1], stored[1] * scaleBias[0] + scaleBias[2],
            stored[2] * scaleBias[0] + scaleBias[3]};
}

// GoogleTest builds a new fixture object for each test, so each one converts into its own scratch
// folder and sees no output left by another.
class ToolOutput : public ::testing::Test {
protected:
    kxtest::ScratchDir scratch;

    // Runs the tool on the arguments plus "-o out.m3g", then loads the written file back, so the
    // tests judge what a reader of the file gets. The output name is fixed: a second call in one
    // test writes to the same path, and DescriptionBuildsTheWholeScene relies on that name to read
    // the raw bytes.
    std::vector<std::shared_ptr<Object3D>> convert(const std::vector<std::string>& arguments) {
        const auto output = scratch.path() / "out.m3g";
        std::vector<std::string> all = arguments;
        all.insert(all.end(), {"-o", output.string()});
        const kxtest::RunResult result = runTool(all);
        // An ASSERT cannot be used in a function that returns a value, so a failed run is recorded
        // with the tool's error text and the load is still attempted.
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return loadScene(output);
    }
};

TEST_F(ToolOutput, GltfSkinBecomesASkinnedMeshBoundInTheBindPose) {
    const auto roots = convert({(toolDataFolder() / "rig.gltf").string()});
    ASSERT_EQ(roots.size(), 1u);
    const auto skinned = allOf<SkinnedMesh>(roots);
    ASSERT_EQ(skinned.size(), 1u);
    const SkinnedMesh& mesh = *skinned[0];
    // The quad's corners come back within the 16-bit step of its 2-unit extent.
    const std::array<std::array<float, 3>, 4> corners = {
        {{-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 2, 0}, {0.5f, 2, 0}}};
    // The count is asserted first because the loop below reads vertices 0 to 3 by index.
    ASSERT_EQ(mesh.getVertexBuffer()->getVertexCount(), 4);
    for (jint i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c) {
            // One 16-bit step over 2 units is about 2 / 65535 = 0.00003, so a tolerance of 0.0001
            // leaves room for roughly three steps of rounding.
            EXPECT_NEAR(position(*mesh.getVertexBuffer(), i)[c], corners[i][c], 1e-4);
        }
    }
    // Hip holds vertices 0-1 fully and 2 half; Knee holds 2 half and 3 fully.
    std::vector<std::tuple<std::string, jint, jint, jint>> expected = {
        {"Hip", 0, 1, 255}, {"Hip", 2, 2, 128}, {"Knee", 2, 2, 128}, {"Knee", 3, 3, 255}};
    // The hip node is kept as a pointer because the loop below tells bones apart by identity, not
    // by a stored name.
    const auto hip = mesh.getSkeleton()->getChild(0);
    ASSERT_EQ(mesh.getSkeleton()->getChildCount(), 1);
    std::vector<std::tuple<std::string, jint, jint, jint>> found;
    for (const auto& entry : mesh.getTransforms()) {
        // A bone that is not the hip is labelled Knee. Weights are integers here: half of 255 is
        // 127.5, which appears as 128 for both bones, and equal weights still mean equal shares
        // because M3G divides by their sum.
        found.emplace_back(entry.bone == hip ? "Hip" : "Knee", entry.firstVertex, entry.lastVertex,
                           entry.weight);
    }
    // The order of the transforms is not part of the expectation. Sorting the tuples by name and
    // then by first vertex gives the order in which the expected list is written.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    // The knee is bound one unit above the hip, as its inverse bind matrix says.
    const auto knee = std::dynamic_pointer_cast<Group>(hip)->getChild(0);
    Array<jfloat> translation(3);
    knee->getTranslation(translation);
    EXPECT_NEAR(translation[1], 1.0f, 1e-5);
    // The textured material: base colour and the 4 x 4 opaque picture as RGB.
    const auto appearance = mesh.getAppearance(0);
    // getColor returns a signed jint, and an opaque ARGB value has its top bit set, so it is cast
    // before being compared with the unsigned constant. CC, 99 and 66 are 0.8, 0.6 and 0.4 of 255.
    EXPECT_EQ(static_cast<std::uint32_t>(appearance->getMaterial()->getColor(Material::DIFFUSE)),
              0xFFCC9966u);
    // Asserted, not just expected, because the next lines dereference the texture.
    ASSERT_NE(appearance->getTexture(0), nullptr);
    EXPECT_EQ(appearance->getTexture(0)->getImage()->getFormat(), Image2D::RGB);
    EXPECT_EQ(appearance->getTexture(0)->getImage()->getWidth(), 4);
}

// Uses the same rig.gltf as the skin test but looks at its other mesh and its animation. Both
// kinds of mesh come out of one conversion.
TEST_F(ToolOutput, GltfMorphTargetAndAnimationBecomeAMorphingMeshAndTracks) {
    const auto roots = convert({(toolDataFolder() / "rig.gltf").string()});
    const auto morphing = allOf<MorphingMesh>(roots);
    ASSERT_EQ(morphing.size(), 1u);
    ASSERT_EQ(morphing[0]->getMorphTargetCount(), 1);
    Array<jfloat> weights(1);
    morphing[0]->getWeights(weights);
    // This is the mesh's resting weight as stored in the file, separate from the values that the
    // animation's keyframes carry.
    EXPECT_FLOAT_EQ(weights[0], 0.25f);
    // The target moves the third vertex one unit along z.
    EXPECT_NEAR(position(*morphing[0]->getMorphTarget(0), 2)[2], 1.0f, 1e-4);
    // The base mesh keeps this vertex at z = 0, so the 1.0 seen above belongs to the target's own
    // positions.
    EXPECT_NEAR(position(*morphing[0]->getVertexBuffer(), 2)[2], 0.0f, 1e-4);
    // Vertex colours turn on colour tracking; the half-transparent red material keeps alpha.
    ASSERT_NE(morphing[0]->getVertexBuffer()->getColors(), nullptr);
    const auto material = morphing[0]->getAppearance(0)->getMaterial();
    EXPECT_TRUE(material->isVertexColorTrackingEnabled());
    // Alpha 0x80 is 128, which is half of 255 rounded up. Red stays at full FF, so transparency is
    // not multiplied into the colour.
    EXPECT_EQ(static_cast<std::uint32_t>(material->getColor(Material::DIFFUSE)), 0x80FF0000u);

    const auto controllers = allOf<AnimationController>(roots);
    ASSERT_EQ(controllers.size(), 1u) << "one animation, one controller";
    // The tracks may come in any order, so their target properties are collected in a set and
    // checked once the loop is done.
    std::set<jint> properties;
    for (const auto& track : allOf<AnimationTrack>(roots)) {
        // This compares pointers: the tracks must share the one controller object, not merely hold
        // controllers with equal settings.
        EXPECT_EQ(track->getController(), controllers[0]);
        properties.insert(track->getTargetProperty());
        if (track->getTargetProperty() == AnimationTrack::MORPH_WEIGHTS) {
            const auto& sequence = *track->getKeyframeSequence();
            // The count guards the reads of keyframe 1 below. That last key sits at time 1000 and
            // raises the single target's weight to 1.0.
            ASSERT_EQ(sequence.getNumKeyframes(), 2);
            EXPECT_EQ(sequence.getKeyframeTime(1), 1000);
            EXPECT_FLOAT_EQ(sequence.getKeyframeValue(1)[0], 1.0f);
        }
    }
    EXPECT_TRUE(properties.contains(AnimationTrack::ORIENTATION));
    EXPECT_TRUE(properties.contains(AnimationTrack::TRANSLATION));
    EXPECT_TRUE(properties.contains(AnimationTrack::MORPH_WEIGHTS));
}

TEST_F(ToolOutput, ObjCubeKeepsItsFacesMaterialAndTexture) {
    // The extra option goes through convert unchanged, so this run also covers the command-line
    // switch, where the scene description uses its "compression" key.
    const auto roots = convert({(toolDataFolder() / "box.obj").string(), "--stored"});
    const auto meshes = allOf<Mesh>(roots);
    ASSERT_EQ(meshes.size(), 1u);
    const Mesh& mesh = *meshes[0];
    // Six quads with their own normals and texture corners: 24 vertices, 12 triangles.
    EXPECT_EQ(mesh.getVertexBuffer()->getVertexCount(), 24);
    ASSERT_EQ(mesh.getSubmeshCount(), 1);
    jint triangles = 0;
    jint corner[3];
    // getIndices returns false once the triangle number is past the end, so the loop counts
    // triangles without knowing how the strips are laid out. The corner array is needed for the
    // call but its contents are not checked.
    while (mesh.getIndexBuffer(0)->getIndices(triangles, corner)) {
        ++triangles;
    }
    // Six quads split into two triangles each give 12.
    EXPECT_EQ(triangles, 12);
    ASSERT_NE(mesh.getVertexBuffer()->getNormals(), nullptr);
    const auto material = mesh.getAppearance(0)->getMaterial();
    EXPECT_EQ(static_cast<std::uint32_t>(material->getColor(Material::DIFFUSE)), 0xFF8040FFu);
    EXPECT_EQ(material->getShininess(), 128.0f) << "OBJ's Ns 200 clamps to the API's limit";
    EXPECT_NE(mesh.getAppearance(0)->getTexture(0), nullptr);
}

TEST_F(ToolOutput, GlbTextureInsideTheFileIsEmbedded) {
    const auto roots = convert({(toolDataFolder() / "embedded.glb").string()});
    const auto textures = allOf<Texture2D>(roots);
    ASSERT_EQ(textures.size(), 1u);
    const Image2D& image = *textures[0]->getImage();
    EXPECT_EQ(image.getFormat(), Image2D::RGB);
    EXPECT_EQ(image.getWidth(), 4);
    // The checker's first two pixels: white, then blue.
    const auto& pixels = image.getStoredPixels();
    // Two RGB pixels take 2 * 3 = 6 bytes, and the size must be known before begin() + 6 is formed
    // below.
    ASSERT_GE(pixels.size(), 6u);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 6),
              (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 255}));
}

// DATA stands for the test data folder and is filled in by withDataFolder before use. The user IDs
// are the handles by which the test finds objects after loading, so a changed number must be
// changed there too. The active camera is listed second on purpose of the check: taking the first
// camera would give the wrong user ID.
constexpr const char* FULL_SCENE = R"({
  "compression": "stored",
  "author": "tool test",
  "world": { "userID": 1, "activeCamera": "eye" },
  "background": { "color": "#FF102040", "image": "DATA/checker.png",
                  "imageMode": ["repeat", "border"], "crop": [1, 1, 2, 2], "depthClear": false },
  "fog": { "mode": "exponential", "color": "#808080", "density": 0.5, "userID": 2 },
  "nodes": [
    { "type": "camera", "name": "other", "parallel": { "height": 4, "aspect": 1, "near": 1, "far": 9 } },
    { "type": "camera", "name": "eye", "userID": 10, "translation": [0, 1, 6],
      "perspective": { "fovy": 50, "aspect": 0.75, "near": 0.5, "far": 80 } },
    { "type": "light", "mode": "spot", "color": "#FF8000", "spotAngle": 30, "userID": 11,
      "orientation": [-45, 1, 0, 0] },
    { "type": "model", "file": "DATA/rig.gltf", "userID": 20,
      "userIDs": { "Knee": 21, "BlobMesh": 22 },
      "appearance": { "*": { "culling": "none" }, "Red": { "blending": "alpha", "layer": 2, "fog": false } },
      "animations": { "Wave": { "speed": 2, "weight": 0.5, "userID": 30, "activeInterval": [100, 5000],
                                "repeat": "constant" } } },
    { "type": "group", "userID": 50, "scope": 4, "children": [
      { "type": "sprite", "image": "DATA/flare.png", "scaled": false, "crop": [0, 0, 4, -4],
        "userID": 40, "appearance": { "blending": "alphaAdd", "layer": 3 } } ] }
  ]
})";

std::string withDataFolder(std::string text) {
    const std::string folder = toolDataFolder().string();
    for (auto at = text.find("DATA"); at != std::string::npos; at = text.find("DATA", at)) {
        // The 4 is the length of the word DATA and must change with it.
        text.replace(at, 4, folder);
    }
    return text;
}

TEST_F(ToolOutput, DescriptionBuildsTheWholeScene) {
    const auto description = writeText(scratch.path() / "scene.json", withDataFolder(FULL_SCENE));
    const auto roots = convert({description.string()});
    // A description yields a single root, the World, from which everything checked below is
    // reached.
    ASSERT_EQ(roots.size(), 1u);
    const auto world = std::dynamic_pointer_cast<World>(roots[0]);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getUserID(), 1);
    EXPECT_EQ(world->getActiveCamera()->getUserID(), 10);
    // Whether sections were compressed cannot be seen in the loaded objects, so the raw file is
    // walked instead.
    EXPECT_FALSE(walkFraming(readBytes(scratch.path() / "out.m3g")).anySectionCompressed);

    const auto& background = *world->getBackground();
    EXPECT_EQ(static_cast<std::uint32_t>(background.getColor()), 0xFF102040u);
    EXPECT_EQ(background.getImageModeX(), Background::REPEAT);
    EXPECT_EQ(background.getCropWidth(), 2);
    EXPECT_FALSE(background.isDepthClearEnabled());

    // find looks an object up by user ID and returns a general type. The cast gives null for a
    // missing object as well as for one of the wrong class, so the assert below covers both.
    const auto light = std::dynamic_pointer_cast<Light>(world->find(11));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getMode(), Light::SPOT);
    // A light's colour has no alpha byte here, so the value is positive and needs no unsigned
    // cast.
    EXPECT_EQ(light->getColor(), 0xFF8000);
    EXPECT_EQ(light->getSpotAngle(), 30.0f);

    ASSERT_NE(world->find(21), nullptr) << "the model's knee bone";
    const auto blob = std::dynamic_pointer_cast<MorphingMesh>(world->find(22));
    ASSERT_NE(blob, nullptr);
    const auto red = blob->getAppearance(0);
    // The Red material gets its own entry and the "*" entry together: blending and layer come from
    // "Red", culling from "*".
    EXPECT_EQ(red->getCompositingMode()->getBlending(), CompositingMode::ALPHA);
    EXPECT_EQ(red->getLayer(), 2);
    EXPECT_EQ(red->getPolygonMode()->getCulling(), PolygonMode::CULL_NONE);
    // "fog": false takes this material out of the scene's fog, while the skinned mesh below,
    // matched by "*" alone, keeps it.
    EXPECT_EQ(red->getFog(), nullptr);
    const auto skinned = allOf<SkinnedMesh>({world});
    ASSERT_EQ(skinned.size(), 1u);
    const auto skin = skinned[0]->getAppearance(0);
    ASSERT_NE(skin->getFog(), nullptr);
    EXPECT_EQ(skin->getFog()->getUserID(), 2);
    EXPECT_EQ(skin->getFog()->getMode(), Fog::EXPONENTIAL);
    EXPECT_EQ(skin->getPolygonMode()->getCulling(), PolygonMode::CULL_NONE);

    const auto controller = std::dynamic_pointer_cast<AnimationController>(world->find(30));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getSpeed(), 2.0f);
    EXPECT_EQ(controller->getWeight(), 0.5f);
    EXPECT_EQ(controller->getActiveIntervalStart(), 100);
    EXPECT_EQ(controller->getActiveIntervalEnd(), 5000);
    // The "repeat" setting is given once for the animation but lives on keyframe sequences, so it
    // has to reach the sequence of each track.
    for (const auto& track : allOf<AnimationTrack>({world})) {
        EXPECT_EQ(track->getKeyframeSequence()->getRepeatMode(), KeyframeSequence::CONSTANT);
    }

    const auto sprite = std::dynamic_pointer_cast<Sprite3D>(world->find(40));
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isScaled());
    // In M3G a negative crop height mirrors the image, so the sign must survive the round trip.
    EXPECT_EQ(sprite->getCropHeight(), -4);
    EXPECT_EQ(sprite->getImage()->getFormat(), Image2D::RGBA) << "the flare is translucent";
    EXPECT_EQ(sprite->getAppearance()->getCompositingMode()->getBlending(),
              CompositingMode::ALPHA_ADD);
    EXPECT_EQ(world->find(50)->getUserID(), 50);
    EXPECT_EQ(std::dynamic_pointer_cast<Node>(world->find(50))->getScope(), 4);
}

// One row of the table below. A description starting with "@" names an input file directly.
struct BadInput {
    const char* what;
    std::string description; // written as scene.json unless it names a file itself
    const char* message;     // a piece of the one message line
};

TEST(ToolRefuses, BadInputsWithOneMessageAndStatusOne) {
    // A valid camera for the cases whose mistake lies elsewhere, so that the missing-camera
    // message does not come up instead. It takes index 0, which is why the bad sprite is reported
    // as nodes[1].
    const std::string camera =
        R"({ "type": "camera", "perspective": { "fovy": 60, "aspect": 1, "near": 1, "far": 9 } })";
    const std::vector<BadInput> cases = {
        {"a missing model", "@DATA/nothing.gltf", "nothing.gltf: no such file"},
        {"a model with no meshes", "@DATA/points.obj", "points.obj: the model has no triangle"},
        {"a broken model",
         R"({ "nodes": [)" + camera + R"(, { "type": "model", "file": "SCRATCH/odd.png" } ] })",
         "odd.png: the model cannot be read"},
        {"a fraction where a pixel count goes",
         R"({ "nodes": [)" + camera +
             R"(, { "type": "sprite", "image": "DATA/flare.png", "crop": [0, 0, 1.5, 2] } ] })",
         "nodes[1].crop: needs an array of 4 integers"},
        {"broken JSON", R"({ "nodes": [ )", "scene.json: is not valid JSON"},
        {"an unknown key", R"({ "colour": "#FFFFFF", "nodes": [)" + camera + "] }",
         "scene.json: unknown key \"colour\""},
        {"an unknown node type", R"({ "nodes": [ { "type": "lamp" } ] })",
         "nodes[0].type: \"lamp\" is not one of"},
        {"a misspelt node key", R"({ "nodes": [ { "type": "light", "colr": "#FFFFFF" } ] })",
         "nodes[0]: unknown key \"colr\""},
        {"no camera", R"({ "nodes": [] })", "scene.json: the scene needs a camera node"},
        {"a value the API refuses", R"({ "nodes": [ { "type": "light", "spotAngle": 120 } ] })",
         "nodes[0].spotAngle: 120"},
        {"an unknown material",
         R"({ "nodes": [)" + camera +
             R"(, { "type": "model", "file": "DATA/box.obj",
             "appearance": { "Glass": { "layer": 1 } } } ] })",
         "appearance.Glass: the model has no material"},
        {"a bad colour", R"({ "background": { "color": "red" }, "nodes": [)" + camera + "] }",
         "background.color: \"red\" is not a colour"},
        {"a texture with sides not powers of two",
         R"({ "nodes": [)" + camera + R"(, { "type": "model", "file": "SCRATCH/odd.obj" } ] })",
         "odd.png: a texture needs sides that are powers of two, not 3 x 5"},
    };
    for (const BadInput& bad : cases) {
        // Adds the case's description to each failure message inside this pass of the loop.
        SCOPED_TRACE(bad.what);
        // Declared inside the loop so that each case starts with an empty folder and the check for
        // a missing out.m3g concerns this run alone.
        kxtest::ScratchDir scratch;
        // These files form a chain: odd.obj names odd.mtl, which names odd.png, a 3 x 5 picture.
        // The same picture also serves as the "broken model", being an image where a model is
        // expected.
        std::filesystem::copy(toolDataFolder() / "odd.png", scratch.path() / "odd.png");
        writeText(scratch.path() / "odd.mtl", "newmtl Odd\nKd 1 1 1\nmap_Kd odd.png\n");
        writeText(scratch.path() / "odd.obj",
                  "mtllib odd.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Odd\nf 1 2 3\n");
        std::string text = withDataFolder(bad.description);
        // SCRATCH can only be filled in here, since the folder differs from case to case. The 7
        // below is the length of that word.
        for (auto at = text.find("SCRATCH"); at != std::string::npos; at = text.find("SCRATCH")) {
            text.replace(at, 7, scratch.path().string());
        }
        // For example, "@DATA/points.obj" has its folder filled in above, loses the "@" and goes
        // to the tool as a path, while other text is saved as scene.json first.
        const std::string input = text.starts_with("@")
                                      ? text.substr(1)
                                      : writeText(scratch.path() / "scene.json", text).string();
        const auto output = scratch.path() / "out.m3g";
        const kxtest::RunResult result = runTool({input, "-o", output.string()});
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_THAT(result.err, HasSubstr(bad.message));
        EXPECT_THAT(result.err, ::testing::StartsWith("kx-m3gwrite: "));
        // Exactly one newline means one complete line: neither a second message nor an unfinished
        // one passes.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(std::filesystem::exists(output)) << "nothing is written on failure";
    }
}

TEST(ToolRefuses, UsageWithoutAnOutput) {
    // The input itself is one that converts in another test, so the missing "-o" is what triggers
    // the usage text.
    const kxtest::RunResult result = runTool({(toolDataFolder() / "box.obj").string()});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(result.err, HasSubstr("usage: kx-m3gwrite INPUT -o OUTPUT.m3g"));
}

} // namespace
} // namespace kxemu::test
