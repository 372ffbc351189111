// kxemu::DesktopGameCanvas: the GameCanvas a desktop game's canvas extends to receive the
// desktop mouse (buttons, right button, wheel) besides the phone's pointer events.
#pragma once

#include "midp/lcdui/game/GameCanvas.h"

namespace kxemu {

class DesktopGameCanvas : public javax::microedition::lcdui::game::GameCanvas {
public:
    using GameCanvas::GameCanvas;
    using GameCanvas::pointerPressed;
    using GameCanvas::pointerReleased;

    // The host never calls these four.
    virtual void mouseButtonPressed(jint x, jint y, jint button) = 0;
    virtual void mouseButtonReleased(jint x, jint y, jint button) = 0;
    virtual void mouseDragged(jint x, jint y) = 0;
    virtual void mouseMoved(jint x, jint y) = 0;
    // Left or right button, in canvas pixels.
    virtual void pointerPressed(jint x, jint y, bool rightButton) = 0;
    virtual void pointerReleased(jint x, jint y, bool rightButton) = 0;
    // One wheel step at the last pointer position; `up` when the wheel turned away from the
    // user.
    virtual void wheelScrolled(jint x, jint y, bool up) = 0;
};

} // namespace kxemu
