#include "game/ScreenPainter.h"

#include "game/Lettering.h"

#include <cmath>

using java::lang::String;
using javax::microedition::lcdui::Graphics;

namespace {

constexpr jint kTopLeft = Graphics::TOP | Graphics::LEFT;
constexpr jint kTopCentre = Graphics::TOP | Graphics::HCENTER;
constexpr jint kTopRight = Graphics::TOP | Graphics::RIGHT;
constexpr jint kLogoScale = 2;
constexpr jint kTableRow = 16;
constexpr jint kSoftKeyMargin = 4;

String menuLabel(const CoralGame& game, jint item) {
    switch (item) {
    case CoralGame::MENU_PLAY:
        return "PLAY";
    case CoralGame::MENU_SCORES:
        return "HIGH SCORES";
    case CoralGame::MENU_SOUND:
        return game.settings().sound ? "SOUND: ON" : "SOUND: OFF";
    default:
        return "EXIT";
    }
}

} // namespace

ScreenPainter::ScreenPainter(std::shared_ptr<Art> art)
    : m_art(art), m_reef(art), m_logoCoral(Lettering::bigText("CORAL", CORAL, INK, kLogoScale)),
      m_logoLeap(Lettering::bigText("LEAP", YELLOW, INK, kLogoScale)) {}

void ScreenPainter::paint(Graphics& g, const CoralGame& game) const {
    g.setClip(0, 0, game.width(), game.height());
    switch (game.screen()) {
    case CoralGame::Screen::Title:
        paintTitle(g, game);
        break;
    case CoralGame::Screen::Play:
        m_reef.paint(g, *game.reef(), game.ticks());
        paintScoreLine(g, game);
        paintSoftKeys(g, game, "Pause", nullptr);
        break;
    case CoralGame::Screen::Paused:
        m_reef.paint(g, *game.reef(), game.ticks());
        paintScoreLine(g, game);
        paintPause(g, game);
        break;
    case CoralGame::Screen::GameOver:
        m_reef.paint(g, *game.reef(), game.ticks());
        paintGameOver(g, game);
        break;
    case CoralGame::Screen::Scores:
        m_reef.paintBackdrop(g, game.width(), game.height(), game.ticks());
        paintScores(g, game);
        break;
    }
}

void ScreenPainter::paintTitle(Graphics& g, const CoralGame& game) const {
    const jint width = game.width();
    m_reef.paintBackdrop(g, width, game.height(), game.ticks());
    const jint logoTop = 18;
    g.drawImage(m_logoCoral, width / 2 - 12, logoTop, kTopCentre);
    const jint leapTop = logoTop + m_logoCoral->getHeight() - 12;
    g.drawImage(m_logoLeap, width / 2 + 26, leapTop, kTopCentre);
    // The fish leaps beside the title: up quickly, down slowly, as in the game.
    const jint hop = static_cast<jint>(
        std::lround(18.0 * std::fabs(std::sin(static_cast<double>(game.ticks()) * 0.045))));
    m_reef.paintFish(g, width / 2 - 56, leapTop + 40 - hop, (game.ticks() / 6) % 2, false);
    paintMenu(g, game);
    if (game.scores().count() > 0) {
        Lettering::outlined(g, "BEST " + String::valueOf(game.scores().best()), width / 2,
                            game.menuItemY(CoralGame::MENU_COUNT) + 10, kTopCentre, YELLOW, INK);
    }
    paintSoftKeys(g, game, "Exit", "Select");
}

void ScreenPainter::paintMenu(Graphics& g, const CoralGame& game) const {
    const jint top = game.menuItemY(0) - 6;
    g.drawImage(m_art->menuCard, game.width() / 2, top, kTopCentre);
    g.setFont(Lettering::medium());
    const jint textOffset = (CoralGame::MENU_ITEM_HEIGHT - Lettering::medium()->getHeight()) / 2;
    for (jint item = 0; item < CoralGame::MENU_COUNT; ++item) {
        const jint y = game.menuItemY(item) + textOffset;
        const String label = menuLabel(game, item);
        if (item == game.menuSelection()) {
            const jint half = Lettering::medium()->stringWidth(label) / 2;
            const jint pearlY = game.menuItemY(item) + CoralGame::MENU_ITEM_HEIGHT / 2;
            const jint pulse = (game.ticks() / 10) % 2;
            g.drawImage(m_art->pearl, game.width() / 2 - half - 12 - pulse, pearlY,
                        Graphics::HCENTER | Graphics::VCENTER);
            g.drawImage(m_art->pearl, game.width() / 2 + half + 12 + pulse, pearlY,
                        Graphics::HCENTER | Graphics::VCENTER);
            Lettering::outlined(g, label, game.width() / 2, y, kTopCentre, YELLOW, INK);
        } else {
            Lettering::shadowed(g, label, game.width() / 2, y, kTopCentre, WHITE, INK);
        }
    }
}

void ScreenPainter::paintScoreLine(Graphics& g, const CoralGame& game) const {
    const Reef& reef = *game.reef();
    const jint width = game.width();
    g.drawImage(m_art->strip, 0, 0, kTopLeft);
    g.setFont(Lettering::medium());
    Lettering::outlined(g, String::valueOf(reef.score()), 6, 3, kTopLeft, YELLOW, INK);
    g.setFont(Lettering::small());
    Lettering::shadowed(g, String::valueOf(reef.metres()) + " m", width / 2, 5, kTopCentre,
                        SEA_BLUE, INK);
    g.setFont(Lettering::medium());
    Lettering::outlined(g, String::valueOf(reef.pearlsTaken()), width - 6, 3, kTopRight, WHITE,
                        INK);
    const jint countWidth = Lettering::medium()->stringWidth(String::valueOf(reef.pearlsTaken()));
    g.drawImage(m_art->pearl, width - 12 - countWidth, Art::STRIP_HEIGHT / 2,
                Graphics::RIGHT | Graphics::VCENTER);
}

void ScreenPainter::paintPause(Graphics& g, const CoralGame& game) const {
    const jint width = game.width();
    const jint top = game.height() / 2 - Art::PANEL_HEIGHT / 2;
    paintCard(g, width, top);
    g.setFont(Lettering::large());
    Lettering::outlined(g, "PAUSED", width / 2, top + 40, kTopCentre, CORAL, INK);
    g.setFont(Lettering::small());
    if (game.hidden()) {
        Lettering::shadowed(g, "The round goes on", width / 2, top + 84, kTopCentre, SEA_BLUE, INK);
        Lettering::shadowed(g, "when you come back", width / 2, top + 100, kTopCentre, SEA_BLUE,
                            INK);
    } else {
        Lettering::shadowed(g, "OK / click: carry on", width / 2, top + 84, kTopCentre, WHITE, INK);
        Lettering::shadowed(g, "Esc: back to the menu", width / 2, top + 102, kTopCentre, SEA_BLUE,
                            INK);
        paintSoftKeys(g, game, "Menu", "Resume");
    }
}

void ScreenPainter::paintGameOver(Graphics& g, const CoralGame& game) const {
    const Reef& reef = *game.reef();
    const jint width = game.width();
    const jint top = 40;
    paintCard(g, width, top);
    g.setFont(Lettering::large());
    Lettering::outlined(g, "GAME OVER", width / 2, top + 6, kTopCentre, CORAL, INK);
    Lettering::outlined(g, String::valueOf(reef.score()), width / 2, top + 32, kTopCentre, YELLOW,
                        INK);
    g.setFont(Lettering::small());
    const bool blinkOn = (game.ticks() / 15) % 2 == 0;
    if (game.lastRank() == 0 && blinkOn) {
        Lettering::outlined(g, "NEW BEST!", width / 2, top + 60, kTopCentre, YELLOW, INK);
    } else {
        Lettering::shadowed(g,
                            String::valueOf(reef.metres()) + " m climbed, " +
                                String::valueOf(reef.pearlsTaken()) + " pearls",
                            width / 2, top + 60, kTopCentre, SEA_BLUE, INK);
    }
    paintTable(g, game.scores(), (width - Art::PANEL_WIDTH) / 2, top + 82, Art::PANEL_WIDTH,
               game.lastRank(), blinkOn);
    if (game.framesOnScreen() >= CoralGame::GAME_OVER_HOLD) {
        paintSoftKeys(g, game, "Menu", "Again");
    }
}

void ScreenPainter::paintScores(Graphics& g, const CoralGame& game) const {
    const jint width = game.width();
    const jint top = 60;
    paintCard(g, width, top);
    g.setFont(Lettering::large());
    Lettering::outlined(g, "HIGH SCORES", width / 2, top + 10, kTopCentre, CORAL, INK);
    paintTable(g, game.scores(), (width - Art::PANEL_WIDTH) / 2, top + 56, Art::PANEL_WIDTH, -1,
               false);
    paintSoftKeys(g, game, "Back", nullptr);
}

void ScreenPainter::paintTable(Graphics& g, const ScoreTable& table, jint x, jint y, jint width,
                               jint highlight, bool blinkOn) const {
    g.setFont(Lettering::small());
    for (jint rank = 0; rank < ScoreTable::SIZE; ++rank) {
        const jint rowY = y + rank * kTableRow;
        const String place = String::valueOf(rank + 1) + ".";
        if (rank >= table.count()) {
            Lettering::shadowed(g, place, x + 28, rowY, kTopRight, MUTED, INK);
            Lettering::shadowed(g, "- - -", x + width / 2, rowY, kTopCentre, MUTED, INK);
            continue;
        }
        const ScoreEntry& entry = table.at(rank);
        const jint colour = rank == highlight && blinkOn ? YELLOW : WHITE;
        Lettering::shadowed(g, place, x + 28, rowY, kTopRight, colour, INK);
        Lettering::shadowed(g, String::valueOf(entry.score), x + 96, rowY, kTopRight, colour, INK);
        Lettering::shadowed(g, String::valueOf(entry.metres) + " m", x + 150, rowY, kTopRight,
                            SEA_BLUE, INK);
        Lettering::shadowed(g, String::valueOf(entry.pearls), x + width - 12, rowY, kTopRight,
                            colour, INK);
        g.drawImage(m_art->pearl, x + width - 26, rowY + kTableRow / 2 - 1,
                    Graphics::RIGHT | Graphics::VCENTER);
    }
}

void ScreenPainter::paintCard(Graphics& g, jint screenWidth, jint top) const {
    g.drawImage(m_art->panel, screenWidth / 2, top, kTopCentre);
}

void ScreenPainter::paintSoftKeys(Graphics& g, const CoralGame& game, const String& left,
                                  const String& right) {
    g.setFont(Lettering::small());
    const jint y = game.height() - kSoftKeyMargin;
    if (!left.isNull()) {
        Lettering::outlined(g, left, kSoftKeyMargin, y, Graphics::BOTTOM | Graphics::LEFT, WHITE,
                            INK);
    }
    if (!right.isNull()) {
        Lettering::outlined(g, right, game.width() - kSoftKeyMargin, y,
                            Graphics::BOTTOM | Graphics::RIGHT, WHITE, INK);
    }
}
