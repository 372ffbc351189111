// The screen of Coral Leap: a desktop game canvas whose loop runs on a thread of its own,
// stepping the game and presenting one frame at a time with flushGraphics, at 60 frames per
// second. Keys, pointer and wheel arrive on the window thread and are gathered for the loop.
#pragma once

#include "game/CoralGame.h"
#include "game/GameInput.h"
#include "game/ScreenPainter.h"
#include "vendor/kxemu/DesktopGameCanvas.h"

#include <atomic>
#include <memory>

class CoralCanvas : public kxemu::DesktopGameCanvas {
public:
    static constexpr jint FRAMES_PER_SECOND = 60;

    CoralCanvas(std::shared_ptr<CoralGame> game, std::shared_ptr<ScreenPainter> painter);

    // Starts the game loop thread.
    void start();

    // Phone keys: the PC scheme's Enter/Space, Escape and arrows, letters (A/D/W/S, P) and
    // the number keys 2/4/6/8/5.
    void keyPressed(jint keyCode) override;
    void keyReleased(jint keyCode) override;
    void pointerDragged(jint x, jint y) override;
    void pointerPressed(jint x, jint y, bool rightButton) override;
    void pointerReleased(jint x, jint y, bool rightButton) override;
    void wheelScrolled(jint x, jint y, bool up) override;
    using DesktopGameCanvas::pointerPressed;
    using DesktopGameCanvas::pointerReleased;
    void mouseButtonPressed(jint, jint, jint) override {}
    void mouseButtonReleased(jint, jint, jint) override {}
    void mouseDragged(jint, jint) override {}
    void mouseMoved(jint, jint) override {}
    void hideNotify() override;
    void showNotify() override;

private:
    std::shared_ptr<CoralGame> m_game;
    std::shared_ptr<ScreenPainter> m_painter;
    GameInput m_input;
    std::shared_ptr<java::lang::Thread> m_thread;

    void loop();
    jint buttonsOf(jint keyCode) const;
};
