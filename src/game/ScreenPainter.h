// Draws each screen of Coral Leap where the game's ScreenLayout puts its parts: the title with
// its menu, the score line over a round, the pause card, the end of a round and the table.
#pragma once

#include "game/Art.h"
#include "game/CoralGame.h"
#include "game/ReefPainter.h"
#include "midp/lcdui.h"

#include <memory>

class ScreenPainter {
public:
    // Colours of the game's lettering.
    static constexpr jint INK = 0x0B1530; // outlines and shadows
    static constexpr jint WHITE = 0xFFFFFF;
    static constexpr jint YELLOW = 0xFFD23C;   // score, selection, best
    static constexpr jint CORAL = 0xFF7A96;    // headings
    static constexpr jint SEA_BLUE = 0x9FE4FF; // hints and details
    static constexpr jint MUTED = 0x7C93B0;    // empty table rows

    // Builds the title lettering (needs the fonts, so call it once the host has started).
    explicit ScreenPainter(std::shared_ptr<Art> art);

    // Makes new cards first when the screen has changed size.
    void paint(javax::microedition::lcdui::Graphics& g, const CoralGame& game);

private:
    // The see-through cards cut to one screen size.
    struct Cards {
        jint screenWidth = 0;
        jint screenHeight = 0;
        std::shared_ptr<javax::microedition::lcdui::Image> menu;
        std::shared_ptr<javax::microedition::lcdui::Image> strip;
        std::shared_ptr<javax::microedition::lcdui::Image> pause;
        std::shared_ptr<javax::microedition::lcdui::Image> gameOver;
        std::shared_ptr<javax::microedition::lcdui::Image> scores;
    };

    std::shared_ptr<Art> m_art;
    ReefPainter m_reef;
    std::shared_ptr<javax::microedition::lcdui::Image> m_logoCoral;
    std::shared_ptr<javax::microedition::lcdui::Image> m_logoLeap;
    Cards m_cards;

    void cutCards(const ScreenLayout& layout);

    void paintTitle(javax::microedition::lcdui::Graphics& g, const CoralGame& game) const;
    void paintMenu(javax::microedition::lcdui::Graphics& g, const CoralGame& game) const;
    void paintScoreLine(javax::microedition::lcdui::Graphics& g, const CoralGame& game) const;
    void paintPause(javax::microedition::lcdui::Graphics& g, const CoralGame& game) const;
    void paintGameOver(javax::microedition::lcdui::Graphics& g, const CoralGame& game) const;
    void paintScores(javax::microedition::lcdui::Graphics& g, const CoralGame& game) const;
    // The table's rows on `card`; the row `highlight` stands out.
    void paintTable(javax::microedition::lcdui::Graphics& g, const ScoreTable& table,
                    const ScreenLayout& layout, const CardRows& card, jint highlight,
                    bool blinkOn) const;
    static void paintSoftKeys(javax::microedition::lcdui::Graphics& g, const CoralGame& game,
                              const java::lang::String& left, const java::lang::String& right);
};
