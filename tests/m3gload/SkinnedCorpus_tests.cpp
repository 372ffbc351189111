// The corpus's skinned characters, animated and drawn headless in software mode: their
// skinned meshes bend with the bones, and two animation times give different pictures.
#include "m3g/m3g.h"
#include "m3gload/support/Loading.h"
#include "m3gload/support/TestResources.h"
#include "midp/lcdui/Graphics.h"
#include "platform/raster/Surface.h"
#include "render2d/GLMaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>

using namespace javax::microedition::m3g;
using namespace kxemu::test;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

struct Character {
    std::shared_ptr<World> world;
    std::vector<std::shared_ptr<SkinnedMesh>> meshes;
    jint duration = 0; // of the longest keyframe sequence
};

Character load(const std::string& file) {
    Character character;
    for (const auto& object : reachable(Loader::load(java::lang::String("/corpus/" + file)))) {
        if (auto world = std::dynamic_pointer_cast<World>(object)) {
            character.world = world;
        } else if (auto mesh = std::dynamic_pointer_cast<SkinnedMesh>(object)) {
            character.meshes.push_back(mesh);
        } else if (auto sequence = std::dynamic_pointer_cast<KeyframeSequence>(object)) {
            character.duration = std::max(character.duration, sequence->getDuration());
        }
    }
    return character;
}

std::vector<std::uint32_t> draw(const std::shared_ptr<World>& world, jint time) {
    world->animate(time);
    kxemu::GLMaster::enabled = false;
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
        values.insert(values.end(), data, data + positions->length());
    }
    return values;
}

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
    const auto late = draw(character.world, character.duration / 2);
    const auto lateShape = deformedPositions(character);

    EXPECT_NE(earlyShape, lateShape) << "the skinned vertices did not follow the bones";
    const auto changed = std::inner_product(early.begin(), early.end(), late.begin(), 0,
                                            std::plus<>(), std::not_equal_to<>());
    EXPECT_GT(changed, kWidth * kHeight / 1000) << "the pictures at the two times hardly differ";
    EXPECT_EQ(std::count(late.begin(), late.end(), 0xFFFF00FFu), 0)
        << "the world was not drawn over the whole raster";
}

INSTANTIATE_TEST_SUITE_P(Files, SkinnedCharacter,
                         ::testing::Values("wz-robot.m3g", "dm3g-test.m3g"), [](const auto& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

} // namespace
