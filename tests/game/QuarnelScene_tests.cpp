// The packaged Quarnel scene file holds what the showcase promises — world, camera, lights,
// background, textured meshes, sprites, a skinned and a morphing mesh, keyframe animation —
// and its animation moves the bones and the morph weights; a file that is not the scene is
// refused with an IOException that says why.
#include "game/quarnel/ReefScene.h"
#include "game/quarnel/SceneIds.h"
#include "java/io/IOException.h"
#include "m3g/m3g.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace javax::microedition::m3g;

namespace {

// Every object reachable from `root`, each once.
std::vector<std::shared_ptr<Object3D>> reachable(const std::shared_ptr<Object3D>& root) {
    // The list is both the result and the work queue: objects are appended while the loop walks
    // it. It goes by index because push_back may move the elements and would invalidate iterators.
    std::vector<std::shared_ptr<Object3D>> found{root};
    std::set<const Object3D*> seen{root.get()};
    for (std::size_t next = 0; next < found.size(); ++next) {
        // With a null array getReferences only returns how many references there are; the second
        // call fills an array of exactly that size.
        const jint count = found[next]->getReferences(nullptr);
        java::lang::Array<std::shared_ptr<Object3D>> references(count);
        found[next]->getReferences(references);
        for (const auto& reference : references) {
            // Null references are skipped. The insert fails for an object met before, which keeps
            // shared objects single and stops the walk from circling forever.
            if (reference && seen.insert(reference.get()).second) {
                found.push_back(reference);
            }
        }
    }
    return found;
}

// The cast also accepts derived classes, so asking for Mesh yields the skinned and morphing meshes
// too, and asking for Group includes the World itself.
template <typename T> std::vector<std::shared_ptr<T>> ofType(const std::shared_ptr<World>& world) {
    std::vector<std::shared_ptr<T>> matches;
    for (const auto& object : reachable(world)) {
        if (auto match = std::dynamic_pointer_cast<T>(object)) {
            matches.push_back(match);
        }
    }
    return matches;
}

// Picks the world by user ID, not by its place among the roots. The result is null if no root has
// the ID or if the one that has it is not a World, so callers assert on it before use.
std::shared_ptr<World> loadWorld() {
    const auto roots = Loader::load(ReefScene::RESOURCE);
    for (const auto& root : roots) {
        if (root->getUserID() == quarnel::WORLD_ID) {
            return std::dynamic_pointer_cast<World>(root);
        }
    }
    return nullptr;
}

TEST(QuarnelScene, HoldsEveryKindOfObjectTheShowcaseShows) {
    const std::shared_ptr<World> world = loadWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_NO_THROW(ReefScene::load(ReefScene::RESOURCE));

    const auto camera = world->find(quarnel::CAMERA_ID);
    ASSERT_NE(std::dynamic_pointer_cast<Camera>(camera), nullptr);
    EXPECT_EQ(world->getActiveCamera(), camera);
    ASSERT_NE(world->getBackground(), nullptr);

    // A set ignores how many lights share a mode, but a missing mode or an additional one fails
    // the comparison.
    std::set<jint> lightModes;
    for (const auto& light : ofType<Light>(world)) {
        lightModes.insert(light->getMode());
    }
    EXPECT_EQ(lightModes, (std::set<jint>{Light::AMBIENT, Light::DIRECTIONAL}));

    jint texturedMeshes = 0;
    for (const auto& mesh : ofType<Mesh>(world)) {
        for (jint submesh = 0; submesh < mesh->getSubmeshCount(); ++submesh) {
            const auto appearance = mesh->getAppearance(submesh);
            // Adds 1 for each submesh with a texture in unit 0. The appearance is tested first
            // because a submesh may have none.
            texturedMeshes += appearance && appearance->getTexture(0);
        }
    }
    EXPECT_GE(texturedMeshes, 2) << "the floor and the rocks";
    EXPECT_FALSE(ofType<Sprite3D>(world).empty());
    EXPECT_EQ(ofType<SkinnedMesh>(world).size(), 1u);
    EXPECT_EQ(ofType<MorphingMesh>(world).size(), 1u);
    EXPECT_GE(ofType<AnimationController>(world).size(), 2u) << "the eel's and the jellyfish's";
    EXPECT_FALSE(ofType<KeyframeSequence>(world).empty());
    EXPECT_FALSE(ofType<Fog>(world).empty());
}

TEST(QuarnelScene, TheAnimationBendsTheEelAndSqueezesTheJellyfish) {
    const std::shared_ptr<World> world = loadWorld();
    ASSERT_NE(world, nullptr);
    const auto eel = ofType<SkinnedMesh>(world);
    const auto jelly = ofType<MorphingMesh>(world);
    ASSERT_EQ(eel.size(), 1u);
    ASSERT_EQ(jelly.size(), 1u);

    // The orientations of every bone of the skeleton, and the morph weights, at a time.
    const auto poseAt = [&](jint worldTime) {
        // Animation must be applied before anything is read, since the bones and weights hold the
        // values of the latest animate call.
        world->animate(worldTime);
        std::vector<jfloat> pose;
        for (const auto& bone : ofType<Group>(world)) {
            if (bone->isSkinnedMeshBone()) {
                java::lang::Array<jfloat> orientation(4);
                bone->getOrientation(orientation);
                // Each bone adds four floats and the morph weight goes last, so three bones would
                // give 13 values. The checks below rely on that order.
                pose.insert(pose.end(), orientation.begin(), orientation.end());
            }
        }
        java::lang::Array<jfloat> weights(1);
        jelly[0]->getWeights(weights);
        pose.push_back(weights[0]);
        return pose;
    };
    const std::vector<jfloat> start = poseAt(0);
    // Without bones the pose would hold just the weight, size 1; a single bone already makes it 5.
    ASSERT_GT(start.size(), 4u) << "no bones in the eel's skeleton";
    EXPECT_FLOAT_EQ(start.back(), 0.0f) << "the jellyfish starts unsqueezed";
    const std::vector<jfloat> later = poseAt(800);
    EXPECT_NEAR(later.back(), 1.0f, 0.05f) << "fully squeezed 0.8 s on";
    // The last value, the weight, is left out on both sides, so the jellyfish's change cannot pass
    // for movement of the bones.
    EXPECT_NE(std::vector<jfloat>(start.begin(), start.end() - 1),
              std::vector<jfloat>(later.begin(), later.end() - 1))
        << "the bones did not move";
    EXPECT_EQ(poseAt(3200), start) << "both animations loop back after 3.2 s";
}

TEST(QuarnelScene, AFileThatIsNotTheSceneIsRefusedSayingWhy) {
    struct Case {
        const char* resource;
        const char* message;
    };
    // The first file does not exist. The second is a PNG, which the M3G loader accepts as an
    // image, so it is refused later, for lacking the world.
    const Case cases[] = {
        {"/quarnel/none.m3g", "/quarnel/none.m3g"},
        {"/icon.png", "/icon.png holds no world with user ID 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        try {
            ReefScene::load(c.resource);
            ADD_FAILURE() << "loaded";
        } catch (const java::io::IOException& e) {
            EXPECT_NE(e.getMessage().toStdString().find(c.message), std::string::npos)
                << e.getMessage().toStdString();
        }
    }
}

} // namespace
