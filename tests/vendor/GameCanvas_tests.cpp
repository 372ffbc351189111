// Siemens' GameCanvas: the MIDP GameCanvas's behaviour (screen Graphics, no key states, the
// same key-state bits) under Siemens' name, with its own class trace.
#include "vendor/siemens/color_game.h"

#include "core/MidpConfig.h"
#include "host/Emulator.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "vendor/support/DebugLog.h"

#include <gtest/gtest.h>

using com::siemens::mp::color_game::GameCanvas;
using kxemu::Emulator;

namespace {

// Drives the canvas through static emulator slots: the test fills the double buffer, builds a game
// and expects that same Graphics back. The two flush calls are only required to return. The slots
// are shared by the whole process, so the test empties them at its end.
class Game : public GameCanvas {
public:
    Game() : GameCanvas(false) {}
};

TEST(SiemensGameCanvas, HandsOutTheScreenGraphicsAndBecomesCurrent) {
    // Skipping comes before any slot is filled, so nothing is left to clean up on this path.
    if (kxemu::MidpConfig::KXCompleteMidp) {
        GTEST_SKIP() << "the complete MIDP toolkit replaces the minimal form (tests/midp2)";
    }
    auto image = javax::microedition::lcdui::Image::createImage(8, 8);
    Emulator::doubleBufferImg.set(image);
    // The Graphics stored here must be the very object the game hands out later; the comparison is
    // by pointer, not by content.
    Emulator::doubleBufferGfx.set(image->getGraphics());
    auto game = std::make_shared<Game>();
    EXPECT_EQ(Emulator::canvas.get(), game);
    EXPECT_EQ(game->getGraphics(), Emulator::doubleBufferGfx.get());
    EXPECT_EQ(game->getKeyStates(), 0);
    // Without a running emulator there is nothing to present; the calls still return.
    game->flushGraphics();
    game->flushGraphics(0, 0, 4, 4);
    Emulator::canvas.set(nullptr);
    Emulator::doubleBufferImg.set(nullptr);
    Emulator::doubleBufferGfx.set(nullptr);
}

// Each value is 1 shifted by the MIDP game action number: UP is action 1, giving 2, RIGHT is
// action 5, giving 32, and GAME_D is action 12, giving 4096.
TEST(SiemensGameCanvas, KeyStateBitsAreTheMidpOnes) {
    const std::pair<jint, jint> bits[] = {
        {GameCanvas::UP_PRESSED, 2},        {GameCanvas::LEFT_PRESSED, 4},
        {GameCanvas::RIGHT_PRESSED, 32},    {GameCanvas::DOWN_PRESSED, 64},
        {GameCanvas::FIRE_PRESSED, 256},    {GameCanvas::GAME_A_PRESSED, 512},
        {GameCanvas::GAME_B_PRESSED, 1024}, {GameCanvas::GAME_C_PRESSED, 2048},
        {GameCanvas::GAME_D_PRESSED, 4096},
    };
    for (const auto& [value, published] : bits) {
        EXPECT_EQ(value, published);
    }
}

TEST(SiemensGameCanvasDeathTest, OpensItsClassOnce) {
    vendor_test::expectClassOpenedOnce("com.siemens.mp.color_game.GameCanvas",
                                       [] { const auto game = std::make_shared<Game>(); });
}

} // namespace
