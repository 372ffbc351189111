// The real executable on the smallest and the largest screen it is made for: one scripted
// headless run per size shows the title, the end of a round, the title with the best score
// and the high-score table, and the screenshots are checked for text cut at the edges, text
// on the soft-key row, and (on the large screen) title and table in the middle.
#include "game/ScreenLayout.h"
#include "game/ScreenPainter.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kxgame::Area;
using kxgame::Extent;
using kxgame::Shot;

// A round left alone ends well before frame 480; Escape then leads back to the title and
// Down, Return to the high-score table.
constexpr const char* kScript = "30 key Return\n490 key Escape\n510 key Down\n520 key Return\n";
constexpr const char* kShotFrames = "20,480,500,540";
constexpr jint kLastFrame = 545;
// The bottom rows, where the soft-key labels sit at the corners.
constexpr jint kSoftKeyRows = 16;

const std::vector<jint> kText{ScreenPainter::WHITE, ScreenPainter::YELLOW, ScreenPainter::CORAL,
                              ScreenPainter::SEA_BLUE, ScreenPainter::MUTED};

struct Screens {
    Shot title;
    Shot gameOver;
    Shot titleWithBest;
    Shot table;
};

class ScreenSizes : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(KX_FONTS_DIR, m_dir.path() / "KorvexEmuFonts",
                              std::filesystem::copy_options::recursive);
    }

    // Plays the script on a width x height screen.
    Screens run(jint width, jint height) {
        const kxtest::RunResult result =
            kxgame::play(m_dir, width, height, kScript, kShotFrames, kLastFrame);
        kxgame::expectCleanEnd(result);
        std::vector<Shot> shots = kxgame::screenshots(m_dir);
        EXPECT_EQ(shots.size(), 4u) << result.out << result.err;
        shots.resize(4);
        for (const Shot& shot : shots) {
            EXPECT_EQ(shot.width, width);
            EXPECT_EQ(shot.height, height);
        }
        return {shots[0], shots[1], shots[2], shots[3]};
    }

    kxtest::ScratchDir m_dir;
};

Area softKeyRow(const Shot& shot) {
    return {shot.height - kSoftKeyRows, shot.height, 0, shot.width};
}

Area aboveSoftKeys(const Shot& shot) {
    return {0, shot.height - kSoftKeyRows, 0, shot.width};
}

// Both soft-key labels are drawn in their corners, and nothing else is on their row.
void expectSoftKeysAlone(const Shot& shot, const char* screen) {
    const Area row = softKeyRow(shot);
    const jint corner = shot.width / 4;
    EXPECT_GT(shot.count(ScreenPainter::WHITE, row.top, row.bottom, 0, corner), 15) << screen;
    EXPECT_GT(
        shot.count(ScreenPainter::WHITE, row.top, row.bottom, shot.width - corner, shot.width), 15)
        << screen;
    EXPECT_TRUE(shot.extent(kText, {row.top, row.bottom, corner, shot.width - corner}).empty())
        << screen << ": text between the soft keys";
}

// The rows of the table with one round in it: four empty rows (muted) under the round's row.
// The round's row reaches the pearls at the card's right end, and everything lies inside
// the screen with a margin and above the soft keys.
Extent expectWholeTable(const Shot& shot, const char* screen) {
    const std::vector<jint> emptyRows = shot.bands(ScreenPainter::MUTED, aboveSoftKeys(shot));
    EXPECT_EQ(emptyRows.size(), 4u) << screen;
    EXPECT_EQ(shot.count(ScreenPainter::MUTED, shot.height - kSoftKeyRows, shot.height), 0)
        << screen << ": a table row on the soft keys";
    if (emptyRows.size() < 2) {
        return {};
    }
    const jint pitch = emptyRows[1] - emptyRows[0];
    // The round's row is looked for across the card only, as the layout places it: the reef
    // around the card is random and can hold pixels of the text colours.
    const Extent empty = shot.extent({ScreenPainter::MUTED}, aboveSoftKeys(shot));
    const ScreenLayout layout(shot.width, shot.height);
    const Area firstRow{emptyRows[0] - pitch, emptyRows[0], layout.cardLeft(),
                        layout.cardLeft() + layout.cardWidth()};
    const Extent round = shot.extent(kText, firstRow);
    EXPECT_FALSE(round.empty()) << screen;
    EXPECT_GE(round.left, 2) << screen;
    EXPECT_LE(round.right, shot.width - 3) << screen << ": the last column is cut";
    // The pearl count, the last column, is white or (while it blinks) yellow.
    const Extent pearls =
        shot.extent({ScreenPainter::WHITE, ScreenPainter::YELLOW},
                    {firstRow.top, firstRow.bottom, round.right - 10, shot.width});
    EXPECT_FALSE(pearls.empty()) << screen << ": no pearl count at the end of the row";
    EXPECT_GE(empty.left, 2) << screen;
    EXPECT_LE(empty.right, shot.width - 3) << screen;
    return round;
}

// The menu's white items in the middle half of the screen's width, below the logo.
Extent menuItems(const Shot& shot) {
    return shot.extent({ScreenPainter::WHITE},
                       {shot.height / 3, shot.height, shot.width / 4, shot.width * 3 / 4});
}

TEST_F(ScreenSizes, OnA176x208ScreenNothingIsCutOrCoveredBySoftKeys) {
    const Screens screens = run(176, 208);

    EXPECT_GT(screens.title.count(ScreenPainter::CORAL, 0, 60), 200) << "the logo";
    const Extent menu = menuItems(screens.title);
    ASSERT_FALSE(menu.empty());
    EXPECT_LT(menu.bottom, 208 - kSoftKeyRows) << "EXIT reaches the soft keys";
    expectSoftKeysAlone(screens.title, "title");

    expectWholeTable(screens.gameOver, "game over");
    expectSoftKeysAlone(screens.gameOver, "game over");

    // The best score between the menu and the soft keys.
    const Extent best =
        screens.titleWithBest.extent({ScreenPainter::YELLOW}, {menu.bottom + 1, 208, 0, 176});
    EXPECT_GT(best.right - best.left, 30) << "BEST line";
    EXPECT_LT(best.bottom, 208 - kSoftKeyRows);
    expectSoftKeysAlone(screens.titleWithBest, "title with best");

    expectWholeTable(screens.table, "high scores");
    EXPECT_GT(screens.table.count(ScreenPainter::CORAL, 0, 60), 150) << "HIGH SCORES";
}

TEST_F(ScreenSizes, OnAn800x600ScreenTitleAndTableSitInTheMiddle) {
    const Screens screens = run(800, 600);
    const jint middle = 400;

    const Extent logo =
        screens.title.extent({ScreenPainter::CORAL, ScreenPainter::YELLOW}, {0, 300, 0, 800});
    ASSERT_FALSE(logo.empty());
    EXPECT_NEAR(logo.centreX(), middle, 10);
    const Extent menu = menuItems(screens.title);
    ASSERT_FALSE(menu.empty());
    EXPECT_NEAR(menu.centreX(), middle, 6);
    // The logo and the menu together, from the top of the one to the bottom of the other.
    EXPECT_NEAR((logo.top + menu.bottom) / 2, 300, 60);
    expectSoftKeysAlone(screens.title, "title");

    for (const Shot* shot : {&screens.gameOver, &screens.table}) {
        const Extent round = expectWholeTable(*shot, "table");
        EXPECT_NEAR(round.centreX(), middle, 8);
        EXPECT_NEAR(round.centreY(), 300, 90);
    }
    const Extent heading = screens.table.extent({ScreenPainter::CORAL}, {0, 600, 0, 800});
    EXPECT_NEAR(heading.centreX(), middle, 4) << "HIGH SCORES";
}

} // namespace
