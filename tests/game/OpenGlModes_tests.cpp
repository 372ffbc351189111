// Coral Leap played by one input script with a fixed seed in software and in OpenGL mode
// (-3d): the title, a round in play and the score table look the same in both.
#include "support/FrameCompare.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kxgame::play;
using kxgame::Shot;
using kxtest::ScratchDir;

constexpr jint kWidth = 240;
constexpr jint kHeight = 320;

// Run 1: the title (frame 20), a round in play (120) and its end; run 2 in the same folder:
// the score table holding that round (60).
std::vector<Shot> playBothRuns(const std::vector<std::string>& extra) {
    ScratchDir dir;
    fs::copy(KX_FONTS_DIR, dir.path() / "KorvexEmuFonts", fs::copy_options::recursive);
    std::vector<Shot> shots;
    for (const auto& [script, frames, last] :
         {std::tuple<std::string, std::string, jint>{"30 key Return\n", "20,120", 420},
          {"20 key Down\n40 key Return\n", "60", 65}}) {
        const kxtest::RunResult run = play(dir, kWidth, kHeight, script, frames, last, extra);
        kxgame::expectCleanEnd(run);
        EXPECT_EQ(run.out.find("OGL Error"), std::string::npos) << run.out;
        for (Shot& shot : kxgame::screenshots(dir)) {
            shots.push_back(std::move(shot));
        }
    }
    return shots;
}

std::vector<std::uint32_t> pixels(const Shot& shot) {
    return {shot.rgb.begin(), shot.rgb.end()};
}

TEST(OpenGlModes, OneScriptAndSeedGiveTheSameTitleRoundAndScoreTable) {
    const std::vector<Shot> software = playBothRuns({"-seed", "7"});
    const std::vector<Shot> opengl = playBothRuns({"-seed", "7", "-3d"});
    ASSERT_EQ(software.size(), 3u);
    ASSERT_EQ(opengl.size(), 3u);
    const char* const names[] = {"title", "round in play", "score table"};
    for (std::size_t i = 0; i < software.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_EQ(software[i].width, kWidth);
        ASSERT_EQ(opengl[i].width, kWidth);
        ASSERT_EQ(software[i].height, kHeight);
        ASSERT_EQ(opengl[i].height, kHeight);
        const kxtest::FrameDifference difference =
            kxtest::compareFrames(kWidth, kHeight, pixels(software[i]), pixels(opengl[i]));
        EXPECT_LE(difference.different, kWidth * kHeight / 100);
        EXPECT_EQ(difference.displaced, 0) << difference.different << " pixels differ";
    }
}

TEST(OpenGlModes, TheSameSeedGivesTheSameReefAndAnotherSeedAnother) {
    // The round in play shows the reef; only the seed differs between the runs.
    const auto roundWith = [](const char* seed) {
        ScratchDir dir;
        fs::copy(KX_FONTS_DIR, dir.path() / "KorvexEmuFonts", fs::copy_options::recursive);
        const kxtest::RunResult run =
            play(dir, kWidth, kHeight, "30 key Return\n", "120", 125, {"-seed", seed});
        kxgame::expectCleanEnd(run);
        const std::vector<Shot> shots = kxgame::screenshots(dir);
        return shots.empty() ? std::vector<jint>() : shots.front().rgb;
    };
    const std::vector<jint> first = roundWith("7");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(roundWith("7"), first);
    EXPECT_NE(roundWith("8"), first);
}

} // namespace
