// Where the screens put their parts on screens of many sizes, portrait and landscape: the
// logo, menu and best line one under the other above the soft keys, cards on the screen,
// and on 240 x 320 the rows the game has always had.
#include "game/ScreenLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// The logo's two rows of big lettering.
constexpr jint kLogoHeight = 62;

class ScreenLayoutSizes : public testing::TestWithParam<std::pair<jint, jint>> {};

// The rows inside a CardRows are offsets from the card's own top, so they are compared with
// card.height, while only top and top + height are screen rows.
void expectCardOnScreen(const ScreenLayout& layout, const CardRows& card, const char* name) {
    EXPECT_GE(card.top, 0) << name;
    EXPECT_LE(card.top + card.height, layout.softKeyTop()) << name << " covers the soft keys";
    // The fifth table row starts four row pitches below the first, so a pitch of 16 puts it at
    // table + 64. Taking the maximum keeps the check independent of which line a card has lowest.
    const jint lastLine =
        std::max({card.second, card.detail, card.table + (5 - 1) * card.tableRow, card.score});
    // Allows 12 pixel rows for the lowest line and, being strict, at least one more below it: a
    // last line at 100 needs a card 113 high or more.
    EXPECT_LT(lastLine + 12, card.height) << name << ": text outside its card";
}

TEST_P(ScreenLayoutSizes, PartsFollowOneAnotherAndStayOnTheScreen) {
    const auto [width, height] = GetParam();
    const ScreenLayout layout(width, height);
    EXPECT_GE(layout.logoTop(), 0);
    EXPECT_LE(layout.logoTop() + kLogoHeight, layout.menuCardTop()) << "logo on the menu";
    const jint menuBottom = layout.menuCardTop() + layout.menuCardHeight();
    // An exact match, not a bound: the last item has to end 6 pixels above the card's bottom edge,
    // so a change to item height, item count or card height must keep the three in step.
    EXPECT_EQ(layout.menuItemY(ScreenLayout::MENU_COUNT - 1) + layout.menuItemHeight(),
              menuBottom - 6)
        << "the items inside their card";
    // A negative bestLineTop() means the layout leaves the line out. With the line, its 12 rows
    // must fit between menu and soft keys; without it, the menu card alone has to clear them.
    if (layout.bestLineTop() >= 0) {
        EXPECT_GE(layout.bestLineTop(), menuBottom);
        EXPECT_LE(layout.bestLineTop() + 12, layout.softKeyTop());
    } else {
        EXPECT_LE(menuBottom, layout.softKeyTop());
    }
    EXPECT_GE(layout.menuItemX(), 0);
    EXPECT_LE(layout.menuItemX() + layout.menuItemWidth(), width);
    EXPECT_GE(layout.cardLeft(), 0);
    EXPECT_LE(layout.cardLeft() + layout.cardWidth(), width);
    expectCardOnScreen(layout, layout.pauseCard(), "pause");
    expectCardOnScreen(layout, layout.gameOverCard(), "game over");
    expectCardOnScreen(layout, layout.scoresCard(), "high scores");
}

INSTANTIATE_TEST_SUITE_P(PortraitAndLandscape, ScreenLayoutSizes,
                         testing::Values(std::pair{176, 208}, std::pair{208, 176},
                                         std::pair{240, 320}, std::pair{320, 240},
                                         std::pair{800, 600}, std::pair{600, 800},
                                         std::pair{360, 640}, std::pair{1280, 720}));

// Exact rows, unlike the bounds above. The scripted round on this size counts pixels at fixed
// rows, such as the table's first row at 60 + 56, so a row changed here may have to change there
// too.
TEST(ScreenLayout, On240x320TheRowsAreThoseTheGameWasDrawnWith) {
    const ScreenLayout layout(240, 320);
    EXPECT_EQ(layout.logoTop(), 18);
    EXPECT_EQ(layout.menuItemY(0), 166);
    EXPECT_EQ(layout.menuItemHeight(), 24);
    EXPECT_EQ(layout.bestLineTop(), 272);
    EXPECT_EQ(layout.cardLeft(), 16);
    EXPECT_EQ(layout.pauseCard().top, 72);
    EXPECT_EQ(layout.gameOverCard().top, 40);
    EXPECT_EQ(layout.gameOverCard().tableRow, 16);
    EXPECT_EQ(layout.scoresCard().top, 60);
}

} // namespace
