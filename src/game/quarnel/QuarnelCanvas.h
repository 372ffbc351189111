// The screen of the Quarnel showcase: a game canvas whose loop runs on a thread of its own,
// steering, animating and drawing the 3D scene with the overlay over it and presenting one
// frame at a time with flushGraphics, at 60 frames per second.
#pragma once

#include "game/GameInput.h"
#include "game/quarnel/FrameRate.h"
#include "game/quarnel/Overlay.h"
#include "game/quarnel/ReefScene.h"
#include "midp/lcdui/game/GameCanvas.h"

#include <memory>

class QuarnelCanvas : public javax::microedition::lcdui::game::GameCanvas {
public:
    static constexpr jint FRAMES_PER_SECOND = 60;

    // `scene` is null when it could not be loaded; `problem` then says why.
    QuarnelCanvas(std::shared_ptr<ReefScene> scene, java::lang::String problem);

    // Starts the loop thread.
    void start();

    // Left/right (4/6) turn the camera round the reef, up/down (2/8) move it nearer and
    // farther, fire (5) puts it back where it started.
    void keyPressed(jint keyCode) override;
    void keyReleased(jint keyCode) override;
    // A drag turns the camera round and up or down.
    void pointerPressed(jint x, jint y) override;
    void pointerReleased(jint x, jint y) override;
    void pointerDragged(jint x, jint y) override;
    // Keys held while the window goes away are never released.
    void hideNotify() override;

private:
    std::shared_ptr<ReefScene> m_scene;
    java::lang::String m_problem;
    GameInput m_input;
    Overlay m_overlay;
    FrameRate m_frameRate;
    std::shared_ptr<java::lang::Thread> m_thread;

    void loop();
    void drawFrame(const std::shared_ptr<javax::microedition::lcdui::Graphics>& g, jint worldTime);
};
