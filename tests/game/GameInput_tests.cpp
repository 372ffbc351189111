// Input gathered between frames: quick taps are not lost, snapshots start afresh, focus loss
// forgets held keys; phone keys map to the same buttons by game action or number.
#include "game/GameInput.h"
#include "midp/lcdui/Canvas.h"

#include <gtest/gtest.h>

namespace {

// Presses are collected until take hands them over and clears them, while held follows the keys as
// they are now. A tap shorter than a frame therefore shows up as pressed but not held.
TEST(GameInput, APressReleasedBeforeTheFrameStillCountsOnce) {
    GameInput input;
    input.press(GameInput::FIRE);
    input.release(GameInput::FIRE);
    const InputFrame first = input.take();
    EXPECT_EQ(first.pressed, GameInput::FIRE);
    EXPECT_EQ(first.held, 0);
    EXPECT_EQ(input.take().pressed, 0);
}

TEST(GameInput, HeldKeysStayHeldAcrossFramesUntilReleased) {
    GameInput input;
    input.press(GameInput::LEFT);
    input.press(GameInput::UP);
    EXPECT_EQ(input.take().held, GameInput::LEFT | GameInput::UP);
    input.release(GameInput::UP);
    const InputFrame next = input.take();
    EXPECT_EQ(next.held, GameInput::LEFT);
    // The key is still down, but its press was already handed out by the first take, so holding
    // does not repeat it.
    EXPECT_EQ(next.pressed, 0);
}

TEST(GameInput, PointerTapsWheelAndRightClicksAreOneFrameEach) {
    GameInput input;
    input.pointerPressed(10, 20, false);
    // Dragging moves the pointer but not the tap, which stays where the button went down: tap at
    // 10, 20 and pointer at 30, 40.
    input.pointerDragged(30, 40);
    // The right button is reported on its own and changes neither the tap nor the pointer
    // position.
    input.pointerPressed(1, 1, true);
    // Steps add up within a frame, true counting -1 and false +1: -1 - 1 + 1 = -1.
    input.wheelScrolled(true);
    input.wheelScrolled(true);
    input.wheelScrolled(false);
    const InputFrame first = input.take();
    EXPECT_TRUE(first.tapped);
    EXPECT_EQ(first.tapX, 10);
    EXPECT_EQ(first.tapY, 20);
    EXPECT_TRUE(first.pointerHeld);
    EXPECT_EQ(first.pointerX, 30);
    EXPECT_EQ(first.pointerY, 40);
    EXPECT_TRUE(first.rightClicked);
    EXPECT_EQ(first.wheelSteps, -1);
    const InputFrame second = input.take();
    EXPECT_FALSE(second.tapped);
    EXPECT_FALSE(second.rightClicked);
    EXPECT_EQ(second.wheelSteps, 0);
    EXPECT_TRUE(second.pointerHeld) << "the left button is still down";
    input.pointerReleased(31, 41, false);
    EXPECT_FALSE(input.take().pointerHeld);
}

// Drops what is held but keeps presses not yet taken, so a key struck just before the focus went
// still reaches the game.
TEST(GameInput, ReleaseAllForgetsKeysAndButtonWhoseReleaseMayNeverCome) {
    GameInput input;
    input.press(GameInput::RIGHT);
    input.pointerPressed(5, 5, false);
    input.releaseAll();
    const InputFrame frame = input.take();
    EXPECT_EQ(frame.held, 0);
    EXPECT_FALSE(frame.pointerHeld);
    EXPECT_EQ(frame.pressed, GameInput::RIGHT) << "the press itself still happened";
}

TEST(GameInput, PhoneKeysGiveTheButtonsOfTheirGameActionOrTheirNumber) {
    using javax::microedition::lcdui::Canvas;
    struct Case {
        jint gameAction;
        jint keyCode;
        jint buttons;
    };
    // The first five rows are decided by the game action. The others pass action 0, so only the
    // key number can give a button, and keys without a meaning give 0.
    const Case cases[] = {
        {Canvas::LEFT, -3, GameInput::LEFT},
        {Canvas::RIGHT, -4, GameInput::RIGHT},
        {Canvas::UP, -1, GameInput::UP},
        {Canvas::DOWN, -2, GameInput::DOWN},
        {Canvas::FIRE, -5, GameInput::FIRE},
        {0, Canvas::KEY_NUM4, GameInput::LEFT},
        {0, Canvas::KEY_NUM6, GameInput::RIGHT},
        {0, Canvas::KEY_NUM2, GameInput::UP},
        {0, Canvas::KEY_NUM8, GameInput::DOWN},
        {0, Canvas::KEY_NUM5, GameInput::FIRE},
        {0, Canvas::KEY_NUM1, 0},
        {0, Canvas::KEY_STAR, 0},
        {0, 65, 0},
    };
    for (const Case& c : cases) {
        // All the rows share this one check, so the message names the pair that failed.
        EXPECT_EQ(GameInput::phoneButtons(c.gameAction, c.keyCode), c.buttons)
            << "game action " << c.gameAction << ", key " << c.keyCode;
    }
}

} // namespace
