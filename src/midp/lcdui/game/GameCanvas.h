// javax.microedition.lcdui.game.GameCanvas: a Canvas that hands the game the screen buffer's
// Graphics and presents it with flushGraphics.
#pragma once

#include "midp/lcdui/Canvas.h"

#ifdef KX_COMPLETE_MIDP
#include "midp/lcdui/game/complete/GameCanvasBuffer.h"
#endif

#include <memory>

namespace javax::microedition::lcdui::game {

class GameCanvas : public Canvas {
public:
    static constexpr jint UP_PRESSED = 2;
    static constexpr jint LEFT_PRESSED = 4;
    static constexpr jint RIGHT_PRESSED = 32;
    static constexpr jint DOWN_PRESSED = 64;
    static constexpr jint FIRE_PRESSED = 256;
    static constexpr jint GAME_A_PRESSED = 512;
    static constexpr jint GAME_B_PRESSED = 1024;
    static constexpr jint GAME_C_PRESSED = 2048;
    static constexpr jint GAME_D_PRESSED = 4096;

    // Key events are always delivered, whatever the flag says.
    explicit GameCanvas(bool suppressKeyEvents);

    // The screen buffer's Graphics: the same object on every call, shared with the host.
    // With KX_COMPLETE_MIDP (and OpenGL off): the Graphics of the canvas's own off-screen
    // picture, which flushGraphics copies to the screen.
    std::shared_ptr<Graphics> getGraphics();
    // Presents the whole screen buffer; returns once the window has shown it.
    void flushGraphics();
    // The region is ignored: the whole screen is presented. With KX_COMPLETE_MIDP only the
    // region is copied from the off-screen picture, and nothing is presented when it is empty.
    void flushGraphics(jint x, jint y, jint width, jint height);
    // Keys arrive through the key events only: 0. With KX_COMPLETE_MIDP, the *_PRESSED bits
    // of the keys held now or pressed since the last call.
    jint getKeyStates() const;
    // What was drawn through getGraphics() stays in the buffer; nothing to paint. With
    // KX_COMPLETE_MIDP: copies the off-screen picture (or the flushed region of it) onto g.
    void paint(std::shared_ptr<Graphics> g) override;

#ifdef KX_COMPLETE_MIDP
private:
    GameCanvasBuffer m_buffer;

    static bool drawsOnScreen();
#endif
};

} // namespace javax::microedition::lcdui::game
