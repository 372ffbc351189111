// The real executable plays Coral Leap headless from an input script and takes screenshots;
// the pictures are checked for what a player must see: the title, the score while playing,
// the end of the round, and, in a second run, the high score kept in rms.dat.
#include "game/CoralGame.h"
#include "game/ScreenPainter.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kxgame::play;
using kxgame::Shot;
using kxtest::RunResult;
using kxtest::ScratchDir;

constexpr jint kWidth = 240;
constexpr jint kHeight = 320;
constexpr jint kMenuItemHeight = 24;

// Rows of the title screen's "BEST" line, below the menu.
jint bestLineTop() {
    return kHeight / 2 + 6 + CoralGame::MENU_COUNT * kMenuItemHeight + 8;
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
        play(m_dir, kWidth, kHeight, "# start a round and leave the fish alone\n30 key Return\n",
             "20,120,420", 430);
    kxgame::expectCleanEnd(first);
    const std::vector<Shot> shots = kxgame::screenshots(m_dir);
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
    EXPECT_NE(kxgame::fileText(m_dir.path() / "rms.dat").find("CoralLeap"), std::string::npos);

    // Run 2 in the same folder: the title shows the best score read back from rms.dat, and
    // the high-score table holds the round (first row) and nothing else.
    const RunResult second =
        play(m_dir, kWidth, kHeight, "20 key Down\n40 key Return\n", "15,60", 65);
    kxgame::expectCleanEnd(second);
    const std::vector<Shot> again = kxgame::screenshots(m_dir);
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
