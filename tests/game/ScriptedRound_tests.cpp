// The real executable plays Coral Leap headless from an input script and takes screenshots;
// the pictures are checked for what a player must see: the title, the score while playing,
// the end of the round, and, in a second run, the high score kept in rms.dat.
#include "game/CoralGame.h"
#include "game/ScreenPainter.h"
#include "midp/lcdui/Image.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kxtest::RunOptions;
using kxtest::RunResult;
using kxtest::ScratchDir;

constexpr jint kWidth = 240;
constexpr jint kHeight = 320;

// A screenshot's pixels, opaque RGB.
struct Shot {
    jint width = 0;
    jint height = 0;
    std::vector<jint> rgb;

    // Pixels of exactly `colour` inside rows [top, bottom) and columns [left, right).
    jint count(jint colour, jint top, jint bottom, jint left = 0, jint right = kWidth) const {
        jint found = 0;
        for (jint y = std::max(top, 0); y < std::min(bottom, height); ++y) {
            for (jint x = std::max(left, 0); x < std::min(right, width); ++x) {
                const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x);
                if ((rgb[at] & 0xFFFFFF) == colour) {
                    ++found;
                }
            }
        }
        return found;
    }
};

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Shot decode(const fs::path& path) {
    const std::string bytes = fileText(path);
    java::lang::Array<jbyte> data(static_cast<jint>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), data.begin());
    const auto image =
        javax::microedition::lcdui::Image::createImage(data, 0, static_cast<jint>(bytes.size()));
    Shot shot;
    shot.width = image->getWidth();
    shot.height = image->getHeight();
    java::lang::Array<jint> pixels(shot.width * shot.height);
    image->getRGB(pixels, 0, shot.width, 0, 0, shot.width, shot.height);
    shot.rgb.assign(pixels.begin(), pixels.end());
    return shot;
}

// The screenshots of a run, in the order they were taken.
std::vector<Shot> screenshots(const ScratchDir& dir) {
    std::vector<fs::path> files;
    if (fs::exists(dir.path() / "Screenshots")) {
        for (const auto& entry : fs::directory_iterator(dir.path() / "Screenshots")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Shot> shots;
    shots.reserve(files.size());
    for (const fs::path& file : files) {
        shots.push_back(decode(file));
    }
    return shots;
}

// Runs the game headless in `dir` on a 240x320 screen with the script `script`, screenshots at
// `frames` and the run ending after `lastFrame`.
RunResult play(const ScratchDir& dir, const std::string& script, const std::string& frames,
               jint lastFrame) {
    fs::remove_all(dir.path() / "Screenshots");
    std::ofstream(dir.path() / "script.txt") << script;
    RunOptions options;
    options.workingDirectory = dir.path();
    options.terminateAfter = std::chrono::seconds(60);
    return kxtest::runProcess(KX_GAME_EXE,
                              {"-headless", "-canvas", std::to_string(kWidth),
                               std::to_string(kHeight), "-input", "script.txt", "-screenshots",
                               frames, "-frames", std::to_string(lastFrame)},
                              options);
}

void expectCleanEnd(const RunResult& run) {
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_FALSE(run.terminated);
    EXPECT_EQ(run.err.find("Exception"), std::string::npos) << run.err;
}

// Rows of the title screen's "BEST" line, below the menu.
jint bestLineTop() {
    return kHeight / 2 + 6 + CoralGame::MENU_COUNT * 24 + 8;
}

class ScriptedRound : public testing::Test {
protected:
    void SetUp() override {
        fs::copy(KX_FONTS_DIR, m_dir.path() / "KorvexEmuFonts", fs::copy_options::recursive);
    }
    ScratchDir m_dir;
};

TEST_F(ScriptedRound, ARoundPlayedToItsEndAndItsHighScoreKeptForTheNextRun) {
    // Run 1: the title, OK starts a round, nobody steers: the start ledge crumbles under the
    // third bounce and the fish falls (about 260 frames later).
    const RunResult first =
        play(m_dir, "# start a round and leave the fish alone\n30 key Return\n", "20,120,420", 430);
    expectCleanEnd(first);
    const std::vector<Shot> shots = screenshots(m_dir);
    ASSERT_EQ(shots.size(), 3u) << first.out << first.err;
    for (const Shot& shot : shots) {
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
    }
    const Shot& title = shots[0];
    const Shot& playing = shots[1];
    const Shot& over = shots[2];

    // The title: "CORAL" and "LEAP" in their colours at the top, no best score yet.
    EXPECT_GT(title.count(ScreenPainter::CORAL, 0, 110), 300);
    EXPECT_GT(title.count(ScreenPainter::YELLOW, 0, 110), 300);
    EXPECT_EQ(title.count(ScreenPainter::YELLOW, bestLineTop(), bestLineTop() + 20), 0);

    // In play: the score in the strip at the top left, and no title lettering.
    EXPECT_GT(playing.count(ScreenPainter::YELLOW, 0, Art::STRIP_HEIGHT, 0, 80), 15);
    EXPECT_LT(playing.count(ScreenPainter::CORAL, 0, 110), 20);

    // The end: "GAME OVER" and the final score on the card.
    EXPECT_GT(over.count(ScreenPainter::CORAL, 40, 72), 150);
    EXPECT_GT(over.count(ScreenPainter::YELLOW, 70, 100), 30);
    EXPECT_EQ(over.count(ScreenPainter::YELLOW, 0, Art::STRIP_HEIGHT, 0, 80), 0)
        << "the score line of the round is gone";
    EXPECT_NE(fileText(m_dir.path() / "rms.dat").find("CoralLeap"), std::string::npos);

    // Run 2 in the same folder: the title shows the best score read back from rms.dat, and
    // the high-score table holds the round (first row) and nothing else.
    const RunResult second = play(m_dir, "20 key Down\n40 key Return\n", "15,60", 65);
    expectCleanEnd(second);
    const std::vector<Shot> again = screenshots(m_dir);
    ASSERT_EQ(again.size(), 2u) << second.out << second.err;
    EXPECT_GT(again[0].count(ScreenPainter::YELLOW, bestLineTop(), bestLineTop() + 20), 40);
    const Shot& table = again[1];
    const jint firstRow = 60 + 56;
    const jint rowHeight = 16;
    EXPECT_GT(table.count(ScreenPainter::WHITE, firstRow, firstRow + rowHeight, 0, 120), 20);
    EXPECT_GT(table.count(ScreenPainter::MUTED, firstRow + rowHeight, firstRow + 5 * rowHeight),
              80);
    EXPECT_LT(
        table.count(ScreenPainter::WHITE, firstRow + rowHeight, firstRow + 5 * rowHeight, 0, 120),
        6);
}

} // namespace
