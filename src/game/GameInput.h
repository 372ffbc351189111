// Keys, pointer and wheel as the window thread reports them, gathered for the game thread,
// which takes one snapshot per frame. A press that is released again before the next frame
// still counts as pressed in that frame, so no quick tap is lost.
#pragma once

#include "java/lang.h"

#include <mutex>

struct InputFrame {
    jint held = 0;    // GameInput buttons down now
    jint pressed = 0; // buttons pressed since the last frame
    bool pointerHeld = false;
    jint pointerX = 0;
    jint pointerY = 0;
    bool tapped = false; // the left button went down since the last frame, at (tapX, tapY)
    jint tapX = 0;
    jint tapY = 0;
    bool rightClicked = false;
    jint wheelSteps = 0; // away from the user negative, towards the user positive
};

class GameInput {
public:
    static constexpr jint LEFT = 1;
    static constexpr jint RIGHT = 2;
    static constexpr jint UP = 4;
    static constexpr jint DOWN = 8;
    static constexpr jint FIRE = 16;
    static constexpr jint BACK = 32;
    static constexpr jint PAUSE = 64;

    // The buttons of a phone key: the direction pad and its fire key by their game action
    // (Canvas.getGameAction), and the number keys 2, 4, 6, 8 and 5 laid out like them;
    // 0 for any other key.
    static jint phoneButtons(jint gameAction, jint keyCode);

    void press(jint buttons);
    void release(jint buttons);
    void pointerPressed(jint x, jint y, bool rightButton);
    void pointerReleased(jint x, jint y, bool rightButton);
    void pointerDragged(jint x, jint y);
    void wheelScrolled(bool up);
    // Forgets every held key and button: their releases may never arrive (focus lost).
    void releaseAll();
    // What happened since the last call.
    InputFrame take();

private:
    std::mutex m_lock;
    InputFrame m_frame;
};
