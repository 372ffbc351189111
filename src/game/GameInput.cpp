/*
 * Merges input events into one shared InputFrame under a mutex. take() copies it and clears the
 * one-shot parts, while held buttons and positions carry over to the next frame.
 */
#include "game/GameInput.h"

#include "midp/lcdui/Canvas.h"

using javax::microedition::lcdui::Canvas;

// The game action is tried first; the number keys count only when it matches no case.
jint GameInput::phoneButtons(jint gameAction, jint keyCode) {
    switch (gameAction) {
    case Canvas::LEFT:
        return LEFT;
    case Canvas::RIGHT:
        return RIGHT;
    case Canvas::UP:
        return UP;
    case Canvas::DOWN:
        return DOWN;
    case Canvas::FIRE:
        return FIRE;
    default:
        break;
    }
    switch (keyCode) {
    case Canvas::KEY_NUM4:
        return LEFT;
    case Canvas::KEY_NUM6:
        return RIGHT;
    case Canvas::KEY_NUM2:
        return UP;
    case Canvas::KEY_NUM8:
        return DOWN;
    case Canvas::KEY_NUM5:
        return FIRE;
    default:
        return 0;
    }
}

void GameInput::press(jint buttons) {
    std::lock_guard lock(m_lock);
    m_frame.held |= buttons;
    // A repeated press of a button already held sets its pressed bit again.
    m_frame.pressed |= buttons;
}

void GameInput::release(jint buttons) {
    std::lock_guard lock(m_lock);
    m_frame.held &= ~buttons;
}

void GameInput::pointerPressed(jint x, jint y, bool rightButton) {
    std::lock_guard lock(m_lock);
    if (rightButton) {
        m_frame.rightClicked = true;
        // A right click leaves the pointer's position and held state alone.
        return;
    }
    m_frame.pointerHeld = true;
    m_frame.pointerX = x;
    m_frame.pointerY = y;
    m_frame.tapped = true;
    // Kept apart from pointerX and pointerY, so a drag before the next take() does not move the
    // tap.
    m_frame.tapX = x;
    m_frame.tapY = y;
}

void GameInput::pointerReleased(jint x, jint y, bool rightButton) {
    std::lock_guard lock(m_lock);
    if (!rightButton) {
        m_frame.pointerHeld = false;
        m_frame.pointerX = x;
        m_frame.pointerY = y;
    }
}

void GameInput::pointerDragged(jint x, jint y) {
    std::lock_guard lock(m_lock);
    m_frame.pointerX = x;
    m_frame.pointerY = y;
}

void GameInput::wheelScrolled(bool up) {
    std::lock_guard lock(m_lock);
    // Steps add up between frames: three up and one down give -2.
    m_frame.wheelSteps += up ? -1 : 1;
}

void GameInput::releaseAll() {
    std::lock_guard lock(m_lock);
    // Presses and taps not yet taken stay and are still reported.
    m_frame.held = 0;
    m_frame.pointerHeld = false;
}

InputFrame GameInput::take() {
    std::lock_guard lock(m_lock);
    InputFrame frame = m_frame;
    // Copied and cleared under one lock, so an event lands in this frame or the next, never
    // between.
    m_frame.pressed = 0;
    m_frame.tapped = false;
    m_frame.rightClicked = false;
    m_frame.wheelSteps = 0;
    return frame;
}
