// The roomy rows are the ones the game was drawn with on a 240 x 320 phone; smaller screens get
// shorter menu items, tighter cards and narrower tables, larger ones keep the rows and centre them.
#include "game/ScreenLayout.h"

#include <algorithm>
#include <array>

namespace {

// The two overlapping rows of big title lettering.
constexpr jint kLogoHeight = 62;
constexpr jint kLogoTopMin = 4;
constexpr jint kLogoGap = 4;
// On a screen with room, the logo stands this far above the menu card, leaving the fish
// space to leap beside it.
constexpr jint kLogoAboveMenu = 142;
// The best line under the menu: a gap and a line of medium text.
constexpr jint kBestGap = 4;
constexpr jint kBestRow = kBestGap + 12;
// Menu item heights, roomiest first.
constexpr std::array<jint, 3> kMenuItemHeights{24, 20, 18};
constexpr jint kMenuCardWidth = 170;
constexpr jint kMenuItemWidth = 150;
constexpr jint kMenuItemInset = 10;
constexpr jint kScreenMargin = 4;

constexpr CardRows kPauseRoomy{.top = 0,
                               .height = 176,
                               .heading = 40,
                               .score = 0,
                               .detail = 84,
                               .second = 102,
                               .table = 0,
                               .tableRow = 0};
constexpr CardRows kPauseTight{.top = 0,
                               .height = 84,
                               .heading = 10,
                               .score = 0,
                               .detail = 42,
                               .second = 58,
                               .table = 0,
                               .tableRow = 0};
constexpr jint kPauseLift = 0;
constexpr CardRows kGameOverRoomy{.top = 0,
                                  .height = 176,
                                  .heading = 6,
                                  .score = 32,
                                  .detail = 60,
                                  .second = 0,
                                  .table = 82,
                                  .tableRow = 16};
constexpr CardRows kGameOverTight{.top = 0,
                                  .height = 132,
                                  .heading = 4,
                                  .score = 24,
                                  .detail = 46,
                                  .second = 0,
                                  .table = 62,
                                  .tableRow = 13};
constexpr jint kGameOverLift = 32;
constexpr CardRows kScoresRoomy{.top = 0,
                                .height = 176,
                                .heading = 10,
                                .score = 0,
                                .detail = 0,
                                .second = 0,
                                .table = 56,
                                .tableRow = 16};
constexpr CardRows kScoresTight{.top = 0,
                                .height = 104,
                                .heading = 6,
                                .score = 0,
                                .detail = 0,
                                .second = 0,
                                .table = 32,
                                .tableRow = 13};
constexpr jint kScoresLift = 12;

// `wanted` pixels, or the `room` there is, but at least one (a card needs a pixel).
jint fitted(jint wanted, jint room) {
    return std::max(1, std::min(wanted, room));
}

} // namespace

ScreenLayout::ScreenLayout(jint width, jint height)
    : m_width(width), m_height(height),
      m_menuCardWidth(fitted(kMenuCardWidth, width - 2 * kScreenMargin)),
      m_menuItemWidth(fitted(kMenuItemWidth, m_menuCardWidth - 2 * kMenuItemInset)),
      m_cardWidth(fitted(CARD_WIDTH, width - 2 * kScreenMargin)),
      m_pause(placeCard(kPauseRoomy, kPauseTight, kPauseLift)),
      m_gameOver(placeCard(kGameOverRoomy, kGameOverTight, kGameOverLift)),
      m_scores(placeCard(kScoresRoomy, kScoresTight, kScoresLift)) {
    layOutTitle();
}

void ScreenLayout::layOutTitle() {
    // The tallest menu items that leave room for the logo above and the best line below;
    // on a screen too short for all three, the best line moves between the soft keys.
    const jint room = softKeyTop() - kLogoTopMin - kLogoHeight - kLogoGap;
    m_menuItemHeight = kMenuItemHeights.back();
    bool bestUnderMenu = false;
    for (const jint itemHeight : kMenuItemHeights) {
        if (MENU_COUNT * itemHeight + 2 * MENU_PADDING + kBestRow <= room) {
            m_menuItemHeight = itemHeight;
            bestUnderMenu = true;
            break;
        }
    }
    const jint below = bestUnderMenu ? kBestRow : 0;
    m_menuCardTop = std::min(m_height / 2, softKeyTop() - below - menuCardHeight());
    m_logoTop = std::max(kLogoTopMin, m_menuCardTop - kLogoAboveMenu);
    m_bestLineTop = bestUnderMenu ? m_menuCardTop + menuCardHeight() + kBestGap : -1;
}

CardRows ScreenLayout::placeCard(const CardRows& roomy, const CardRows& tight, jint lift) const {
    CardRows card = roomy.height <= softKeyTop() ? roomy : tight;
    const jint lifted = (m_height - card.height) / 2 - lift;
    if (lifted >= 0 && lifted + card.height <= softKeyTop()) {
        card.top = lifted;
    } else {
        card.top = std::max(0, (softKeyTop() - card.height) / 2);
    }
    return card;
}
