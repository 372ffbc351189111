/*
 * Paints one whole frame for whichever screen the game is on: the sea first, then see-through
 * cards and lettering over it. The sea is the current round for play, pause and game over, and a
 * plain backdrop for the title and the table. Positions come from the game's ScreenLayout and the
 * card images are cut from that same layout, so paint renews them before it draws a screen.
 * Graphics holds one current font, so the helpers set the font they need instead of relying on the
 * one left by the last.
 */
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

// The sound label is read from the settings at each paint, so a switch shows in the next frame. An
// item without a case of its own is labelled EXIT.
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

// The title lettering doesn't depend on the screen size, so it is built once here, while the cards
// wait for the first paint.
ScreenPainter::ScreenPainter(std::shared_ptr<Art> art)
    : m_art(art), m_reef(art), m_logoCoral(Lettering::bigText("CORAL", CORAL, INK, kLogoScale)),
      m_logoLeap(Lettering::bigText("LEAP", YELLOW, INK, kLogoScale)) {}

void ScreenPainter::paint(Graphics& g, const CoralGame& game) {
    // The stored size starts at 0 x 0, so the first frame at a real size cuts the cards too. Their
    // images are null until then, so this has to come before the switch.
    if (m_cards.screenWidth != game.width() || m_cards.screenHeight != game.height()) {
        cutCards(game.layout());
    }
    g.setClip(0, 0, game.width(), game.height());
    switch (game.screen()) {
    case CoralGame::Screen::Title:
        paintTitle(g, game);
        break;
    case CoralGame::Screen::Play:
        // This and the next two cases use the reef straight away, so the game must hold a round on
        // those screens.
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

void ScreenPainter::cutCards(const ScreenLayout& layout) {
    const auto tableCard = static_cast<jint>(0xC0081C3Cu);
    m_cards.screenWidth = layout.width();
    m_cards.screenHeight = layout.height();
    m_cards.menu = Art::translucentCard(layout.menuCardWidth(), layout.menuCardHeight(),
                                        static_cast<jint>(0xA0081C3Cu));
    m_cards.strip =
        Art::translucentCard(layout.width(), Art::STRIP_HEIGHT, static_cast<jint>(0x90041428u));
    m_cards.pause = Art::translucentCard(layout.cardWidth(), layout.pauseCard().height, tableCard);
    m_cards.gameOver =
        Art::translucentCard(layout.cardWidth(), layout.gameOverCard().height, tableCard);
    m_cards.scores =
        Art::translucentCard(layout.cardWidth(), layout.scoresCard().height, tableCard);
}

void ScreenPainter::paintTitle(Graphics& g, const CoralGame& game) const {
    const ScreenLayout& layout = game.layout();
    const jint width = game.width();
    m_reef.paintBackdrop(g, width, game.height(), game.ticks());
    const jint logoTop = layout.logoTop();
    // On a 240-wide screen CORAL is centred on 108 and LEAP on 146. LEAP starts 12 rows above the
    // bottom of CORAL's image and is drawn second, so it lies on top where they overlap.
    g.drawImage(m_logoCoral, width / 2 - 12, logoTop, kTopCentre);
    const jint leapTop = logoTop + m_logoCoral->getHeight() - 12;
    g.drawImage(m_logoLeap, width / 2 + 26, leapTop, kTopCentre);
    // The fish leaps beside the title: up quickly, down slowly, as in the game.
    const jint hop = static_cast<jint>(
        std::lround(18.0 * std::fabs(std::sin(static_cast<double>(game.ticks()) * 0.045))));
    // The hop is taken off y because rows count downwards. It grows from 0 to 18 rows at about
    // tick 35 and is back at 0 near tick 70; the fish's frame changes every 6 ticks.
    m_reef.paintFish(g, width / 2 - 56, leapTop + 40 - hop, (game.ticks() / 6) % 2, false);
    paintMenu(g, game);
    if (game.scores().count() > 0) {
        const String best = "BEST " + String::valueOf(game.scores().best());
        g.setFont(Lettering::medium());
        if (layout.bestLineTop() >= 0) {
            Lettering::outlined(g, best, width / 2, layout.bestLineTop(), kTopCentre, YELLOW, INK);
        } else {
            // Hung by its bottom at the row paintSoftKeys uses, so it lines up with the labels on
            // either side.
            Lettering::outlined(g, best, width / 2, game.height() - ScreenLayout::SOFT_KEY_MARGIN,
                                Graphics::BOTTOM | Graphics::HCENTER, YELLOW, INK);
        }
    }
    paintSoftKeys(g, game, "Exit", "Select");
}

void ScreenPainter::paintMenu(Graphics& g, const CoralGame& game) const {
    const ScreenLayout& layout = game.layout();
    const jint centre = game.width() / 2;
    g.drawImage(m_cards.menu, centre, layout.menuCardTop(), kTopCentre);
    g.setFont(Lettering::medium());
    const jint itemHeight = layout.menuItemHeight();
    const jint textOffset = (itemHeight - Lettering::medium()->getHeight()) / 2;
    // The layout sizes the card with its own MENU_COUNT, so the two counts have to agree for the
    // items to fill the card exactly.
    for (jint item = 0; item < CoralGame::MENU_COUNT; ++item) {
        const jint y = layout.menuItemY(item) + textOffset;
        const String label = menuLabel(game, item);
        if (item == game.menuSelection()) {
            const jint half = Lettering::medium()->stringWidth(label) / 2;
            const jint pearlY = layout.menuItemY(item) + itemHeight / 2;
            // 0 or 1, changing every 10 ticks, and applied outwards on both sides. For a 40-wide
            // label centred on 120 the pearls sit at 88 and 152, then at 87 and 153.
            const jint pulse = (game.ticks() / 10) % 2;
            g.drawImage(m_art->pearl, centre - half - 12 - pulse, pearlY,
                        Graphics::HCENTER | Graphics::VCENTER);
            g.drawImage(m_art->pearl, centre + half + 12 + pulse, pearlY,
                        Graphics::HCENTER | Graphics::VCENTER);
            Lettering::outlined(g, label, centre, y, kTopCentre, YELLOW, INK);
        } else {
            Lettering::shadowed(g, label, centre, y, kTopCentre, WHITE, INK);
        }
    }
}

void ScreenPainter::paintScoreLine(Graphics& g, const CoralGame& game) const {
    const Reef& reef = *game.reef();
    const jint width = game.width();
    g.drawImage(m_cards.strip, 0, 0, kTopLeft);
    g.setFont(Lettering::medium());
    Lettering::outlined(g, String::valueOf(reef.score()), 6, 3, kTopLeft, YELLOW, INK);
    g.setFont(Lettering::small());
    Lettering::shadowed(g, String::valueOf(reef.metres()) + " m", width / 2, 5, kTopCentre,
                        SEA_BLUE, INK);
    g.setFont(Lettering::medium());
    Lettering::outlined(g, String::valueOf(reef.pearlsTaken()), width - 6, 3, kTopRight, WHITE,
                        INK);
    // Measured in the medium font the number was drawn with, so the pearl stays 6 pixels clear of
    // it however many digits there are. At width 240, a 14-wide number spans 220 to 234 and the
    // pearl ends at 214.
    const jint countWidth = Lettering::medium()->stringWidth(String::valueOf(reef.pearlsTaken()));
    g.drawImage(m_art->pearl, width - 12 - countWidth, Art::STRIP_HEIGHT / 2,
                Graphics::RIGHT | Graphics::VCENTER);
}

void ScreenPainter::paintPause(Graphics& g, const CoralGame& game) const {
    const jint centre = game.width() / 2;
    const CardRows& card = game.layout().pauseCard();
    g.drawImage(m_cards.pause, centre, card.top, kTopCentre);
    g.setFont(Lettering::large());
    Lettering::outlined(g, "PAUSED", centre, card.top + card.heading, kTopCentre, CORAL, INK);
    g.setFont(Lettering::small());
    // Card rows count from the card's top: on a 240 x 320 screen the card starts at 72, so these
    // lines are at 156 and 174.
    const jint detail = card.top + card.detail;
    const jint second = card.top + card.second;
    if (game.hidden()) {
        Lettering::shadowed(g, "The round goes on", centre, detail, kTopCentre, SEA_BLUE, INK);
        Lettering::shadowed(g, "when you come back", centre, second, kTopCentre, SEA_BLUE, INK);
    } else {
        Lettering::shadowed(g, "OK / click: carry on", centre, detail, kTopCentre, WHITE, INK);
        Lettering::shadowed(g, "Esc: back to the menu", centre, second, kTopCentre, SEA_BLUE, INK);
        paintSoftKeys(g, game, "Menu", "Resume");
    }
}

void ScreenPainter::paintGameOver(Graphics& g, const CoralGame& game) const {
    const Reef& reef = *game.reef();
    const jint centre = game.width() / 2;
    const CardRows& card = game.layout().gameOverCard();
    g.drawImage(m_cards.gameOver, centre, card.top, kTopCentre);
    g.setFont(Lettering::large());
    Lettering::outlined(g, "GAME OVER", centre, card.top + card.heading, kTopCentre, CORAL, INK);
    Lettering::outlined(g, String::valueOf(reef.score()), centre, card.top + card.score, kTopCentre,
                        YELLOW, INK);
    g.setFont(Lettering::small());
    // On for 15 ticks, off for 15. The table gets the same flag, so the round's row lights up in
    // step with NEW BEST!, which gives way to the distance and pearls in between. Lower ranks show
    // the distance throughout, and a rank of -1 lights no row.
    const bool blinkOn = (game.ticks() / 15) % 2 == 0;
    const jint detail = card.top + card.detail;
    if (game.lastRank() == 0 && blinkOn) {
        Lettering::outlined(g, "NEW BEST!", centre, detail, kTopCentre, YELLOW, INK);
    } else {
        Lettering::shadowed(g,
                            String::valueOf(reef.metres()) + " m climbed, " +
                                String::valueOf(reef.pearlsTaken()) + " pearls",
                            centre, detail, kTopCentre, SEA_BLUE, INK);
    }
    paintTable(g, game.scores(), game.layout(), card, game.lastRank(), blinkOn);
    if (game.framesOnScreen() >= CoralGame::GAME_OVER_HOLD) {
        paintSoftKeys(g, game, "Menu", "Again");
    }
}

void ScreenPainter::paintScores(Graphics& g, const CoralGame& game) const {
    const jint centre = game.width() / 2;
    const CardRows& card = game.layout().scoresCard();
    g.drawImage(m_cards.scores, centre, card.top, kTopCentre);
    g.setFont(Lettering::large());
    Lettering::outlined(g, "HIGH SCORES", centre, card.top + card.heading, kTopCentre, CORAL, INK);
    paintTable(g, game.scores(), game.layout(), card, -1, false);
    paintSoftKeys(g, game, "Back", nullptr);
}

void ScreenPainter::paintTable(Graphics& g, const ScoreTable& table, const ScreenLayout& layout,
                               const CardRows& card, jint highlight, bool blinkOn) const {
    g.setFont(Lettering::small());
    // The columns keep their share of the card's width; the pearls stay at its right edge.
    const jint x = layout.cardLeft();
    const jint width = layout.cardWidth();
    // Multiplies before dividing, as the ratio alone would round down to 0. A 208-wide card gives
    // offsets 28, 96 and 150; a 168-wide one, on a 176-wide screen, gives 22, 77 and 121.
    const jint placeRight = x + width * 28 / ScreenLayout::CARD_WIDTH;
    const jint scoreRight = x + width * 96 / ScreenLayout::CARD_WIDTH;
    const jint metresRight = x + width * 150 / ScreenLayout::CARD_WIDTH;
    for (jint rank = 0; rank < ScoreTable::SIZE; ++rank) {
        const jint rowY = card.top + card.table + rank * card.tableRow;
        const String place = String::valueOf(rank + 1) + ".";
        // Empty places are still listed, but must be dealt with before table.at, which throws for
        // a rank at or past the count.
        if (rank >= table.count()) {
            Lettering::shadowed(g, place, placeRight, rowY, kTopRight, MUTED, INK);
            Lettering::shadowed(g, "- - -", x + width / 2, rowY, kTopCentre, MUTED, INK);
            continue;
        }
        const ScoreEntry& entry = table.at(rank);
        const jint colour = rank == highlight && blinkOn ? YELLOW : WHITE;
        Lettering::shadowed(g, place, placeRight, rowY, kTopRight, colour, INK);
        Lettering::shadowed(g, String::valueOf(entry.score), scoreRight, rowY, kTopRight, colour,
                            INK);
        Lettering::shadowed(g, String::valueOf(entry.metres) + " m", metresRight, rowY, kTopRight,
                            SEA_BLUE, INK);
        Lettering::shadowed(g, String::valueOf(entry.pearls), x + width - 12, rowY, kTopRight,
                            colour, INK);
        // The number ends 12 pixels from the card's edge and the pearl 26, which leaves 14 pixels
        // for the digits.
        g.drawImage(m_art->pearl, x + width - 26, rowY + card.tableRow / 2 - 1,
                    Graphics::RIGHT | Graphics::VCENTER);
    }
}

// A null label leaves its side blank. The text hangs by its bottom, so a taller font grows upwards
// and keeps the margin. The small font stays set afterwards; callers use this as their last step.
void ScreenPainter::paintSoftKeys(Graphics& g, const CoralGame& game, const String& left,
                                  const String& right) {
    g.setFont(Lettering::small());
    const jint margin = ScreenLayout::SOFT_KEY_MARGIN;
    const jint y = game.height() - margin;
    if (!left.isNull()) {
        Lettering::outlined(g, left, margin, y, Graphics::BOTTOM | Graphics::LEFT, WHITE, INK);
    }
    if (!right.isNull()) {
        Lettering::outlined(g, right, game.width() - margin, y, Graphics::BOTTOM | Graphics::RIGHT,
                            WHITE, INK);
    }
}
