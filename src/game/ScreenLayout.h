// Where the screens of Coral Leap put their parts, worked out once for a screen size: the
// title's logo, menu and best line, the cards of the pause, the end of a round and the table.
#pragma once

#include "java/lang.h"

// The top of a card and the rows of what it holds, measured from that top.
struct CardRows {
    jint top = 0;
    jint height = 0;
    jint heading = 0;
    jint score = 0;  // the round's score under the heading (end of a round)
    jint detail = 0; // the first line of small text (pause, end of a round)
    jint second = 0; // the second line of small text (pause)
    jint table = 0;  // the first row of the high-score table
    jint tableRow = 0;
};

class ScreenLayout {
public:
    static constexpr jint MENU_COUNT = 4;
    // Room the soft-key labels take at the bottom, and their distance from the edges.
    static constexpr jint SOFT_KEY_ROW = 16;
    static constexpr jint SOFT_KEY_MARGIN = 4;
    // The width of the cards wherever the screen has room for it.
    static constexpr jint CARD_WIDTH = 208;

    ScreenLayout(jint width, jint height);

    jint width() const { return m_width; }
    jint height() const { return m_height; }
    // The first row the soft-key labels may cover.
    jint softKeyTop() const { return m_height - SOFT_KEY_ROW; }

    jint logoTop() const { return m_logoTop; }
    jint menuCardTop() const { return m_menuCardTop; }
    jint menuCardWidth() const { return m_menuCardWidth; }
    jint menuCardHeight() const { return MENU_COUNT * m_menuItemHeight + 2 * MENU_PADDING; }
    jint menuItemY(jint item) const {
        return m_menuCardTop + MENU_PADDING + item * m_menuItemHeight;
    }
    jint menuItemX() const { return (m_width - m_menuItemWidth) / 2; }
    jint menuItemWidth() const { return m_menuItemWidth; }
    jint menuItemHeight() const { return m_menuItemHeight; }
    // The top of the best score under the menu, or -1 when the screen has no room for it
    // there and it goes between the soft keys instead.
    jint bestLineTop() const { return m_bestLineTop; }

    // Cards are centred across the screen.
    jint cardWidth() const { return m_cardWidth; }
    jint cardLeft() const { return (m_width - m_cardWidth) / 2; }
    const CardRows& pauseCard() const { return m_pause; }
    const CardRows& gameOverCard() const { return m_gameOver; }
    const CardRows& scoresCard() const { return m_scores; }

private:
    static constexpr jint MENU_PADDING = 6;

    jint m_width;
    jint m_height;
    jint m_logoTop = 0;
    jint m_menuCardTop = 0;
    jint m_menuCardWidth = 0;
    jint m_menuItemWidth = 0;
    jint m_menuItemHeight = 0;
    jint m_bestLineTop = -1;
    jint m_cardWidth = 0;
    CardRows m_pause;
    CardRows m_gameOver;
    CardRows m_scores;

    void layOutTitle();
    // Picks the roomy rows when they fit above the soft keys and the tight ones when not,
    // and places the card `lift` rows above the middle of the screen where there is room.
    CardRows placeCard(const CardRows& roomy, const CardRows& tight, jint lift) const;
};
