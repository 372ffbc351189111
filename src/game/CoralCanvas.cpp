/*
 * Runs the game loop on its own thread and turns window events into input for it. The event
 * methods translate key codes to button bits and gather everything in m_input, which the loop
 * takes once per frame before it steps the game and paints the result. The window thread's one
 * direct call into the game is setHidden(), which sets an atomic flag.
 */
#include "game/CoralCanvas.h"

#include "game/FramePacer.h"
#include "host/Emulator.h"
#include "midp/lcdui.h"

using java::lang::Thread;
using kxemu::Emulator;

namespace {

// While the window is hidden the loop only keeps the pause card up, a few times a second.
constexpr jlong kHiddenFrameMillis = 100;

constexpr jint kKeyA = 65;
constexpr jint kKeyD = 68;
constexpr jint kKeyP = 80;
constexpr jint kKeyS = 83;
constexpr jint kKeyW = 87;

} // namespace

CoralCanvas::CoralCanvas(std::shared_ptr<CoralGame> game, std::shared_ptr<ScreenPainter> painter)
    : DesktopGameCanvas(false), m_game(std::move(game)), m_painter(std::move(painter)) {}

void CoralCanvas::start() {
    m_thread = std::make_shared<Thread>([this] { loop(); });
    m_thread->setName("Coral Leap");
    m_thread->start();
}

void CoralCanvas::loop() {
    FramePacer pacer(FRAMES_PER_SECOND);
    for (;;) {
        // Turning the screen swaps its size and gives it a new buffer.
        m_game->resize(getWidth(), getHeight());
        m_game->step(m_input.take());
        // Without a Graphics the frame goes unpainted, but the game has still been stepped.
        if (const std::shared_ptr<javax::microedition::lcdui::Graphics> g = getGraphics()) {
            m_painter->paint(*g, *m_game);
        }
        flushGraphics();
        if (m_game->hidden()) {
            // About ten passes a second replace the usual pacing. The loop must keep stepping
            // while hidden, because it is step() that notices the flag and pauses the round.
            Thread::sleep(kHiddenFrameMillis);
            pacer.restart();
            continue;
        }
        pacer.wait();
    }
}

jint CoralCanvas::buttonsOf(jint keyCode) const {
    // The softkeys are tested first, so they keep their meaning whatever game action their codes
    // map to.
    if (keyCode == Emulator::leftSoftkey) {
        return GameInput::BACK;
    }
    if (keyCode == Emulator::rightSoftkey) {
        return GameInput::FIRE;
    }
    // Letters are looked at only when the phone mapping yields no button.
    if (const jint buttons = GameInput::phoneButtons(getGameAction(keyCode), keyCode)) {
        return buttons;
    }
    switch (keyCode) {
    case kKeyA:
        return GameInput::LEFT;
    case kKeyD:
        return GameInput::RIGHT;
    case kKeyW:
        return GameInput::UP;
    case kKeyS:
        return GameInput::DOWN;
    case kKeyP:
        return GameInput::PAUSE;
    default:
        return 0;
    }
}

void CoralCanvas::keyPressed(jint keyCode) {
    m_input.press(buttonsOf(keyCode));
}

void CoralCanvas::keyReleased(jint keyCode) {
    m_input.release(buttonsOf(keyCode));
}

void CoralCanvas::pointerDragged(jint x, jint y) {
    m_input.pointerDragged(x, y);
}

void CoralCanvas::pointerPressed(jint x, jint y, bool rightButton) {
    m_input.pointerPressed(x, y, rightButton);
}

void CoralCanvas::pointerReleased(jint x, jint y, bool rightButton) {
    m_input.pointerReleased(x, y, rightButton);
}

void CoralCanvas::wheelScrolled(jint, jint, bool up) {
    m_input.wheelScrolled(up);
}

void CoralCanvas::hideNotify() {
    // A key let go while the window is hidden may never report its release here, which would leave
    // the fish steering by itself after the return.
    m_input.releaseAll();
    m_game->setHidden(true);
}

void CoralCanvas::showNotify() {
    m_game->setHidden(false);
}
