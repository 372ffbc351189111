// Keyboard and mouse: desktop keys to the canvas's key codes (the PC scheme, or the phone
// keypad with its developer controls), mouse positions to canvas pixels and pointer calls.
// Everything here runs on the window thread and calls straight into the canvas while the
// game's own threads draw.
#include "host/Emulator.h"
#include "midp/lcdui/Canvas.h"
#include "midp/lcdui/game/GameKeyStates.h"
#include "midp/rms/RecordStore.h"
#include "platform/window/KeyCodes.h"
#include "vendor/kxemu/DesktopGameCanvas.h"

#include <algorithm>

namespace kxemu {

using java::lang::String;
using javax::microedition::lcdui::game::GameKeyStates;
using namespace platform::keys;

namespace {

// Presses and releases of other buttons still move the tracked pointer in pointerButton, but reach
// no canvas.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 3;

bool isLetter(int code) {
    return code >= VK_A && code <= VK_Z;
}

bool isNumpadDigit(int code) {
    return code >= VK_NUMPAD0 && code <= VK_NUMPAD9;
}

bool isMainDigit(int code) {
    return code >= VK_0 && code <= VK_9;
}

bool isFunctionKey(int code) {
    return code >= VK_F1 && code <= VK_F12;
}

// The code the PC scheme passes for `code` (press and release alike); nullopt when ignored.
std::optional<jint> pcKeyCode(int code) {
    // Named keys come first, then the ranges. Main-row digits match no test here and end as
    // nullopt, unlike in phoneKeyCode.
    switch (code) {
    case VK_ENTER:
    case VK_SPACE:
        // The keypad codes are loaded at every event, so a change to them applies from the next
        // key on.
        return Emulator::keypadOk.load();
    case VK_ESCAPE:
        return Emulator::leftSoftkey.load();
    case VK_LEFT:
        return Emulator::keypadLeft.load();
    case VK_UP:
        return Emulator::keypadUp.load();
    case VK_RIGHT:
        return Emulator::keypadRight.load();
    case VK_DOWN:
        return Emulator::keypadDown.load();
    case VK_BACK_SPACE:
    case VK_CONTROL:
    case VK_ALT:
    case VK_DELETE:
    case VK_SHIFT:
        return code;
    default:
        break;
    }
    if (isLetter(code) || isFunctionKey(code)) {
        return code;
    }
    if (isNumpadDigit(code)) {
        // Numpad digits become main-row digits by their distance from the first one: VK_NUMPAD7 is
        // 7 above VK_NUMPAD0 and gives VK_7.
        return VK_0 + (code - VK_NUMPAD0);
    }
    return std::nullopt;
}

} // namespace

// ---- Window events -------------------------------------------------------------------------

void Emulator::keyEvent(bool pressed, int keyCode) {
    if (pressed) {
        keyPressed(keyCode);
    } else {
        keyReleased(keyCode);
    }
}

void Emulator::mouseButtonEvent(bool pressed, int x, int y, int button) {
    if (pressed) {
        mousePressed(x, y, button);
    } else {
        mouseReleased(x, y, button);
    }
}

void Emulator::mouseMotionEvent(int x, int y, bool buttonHeld) {
    // The button state picks the handler, but both end in mouseDragged and so in the same canvas
    // call.
    if (buttonHeld) {
        mouseDragged(x, y);
    } else {
        mouseMoved(x, y);
    }
}

void Emulator::mouseWheelEvent(int rotation) {
    mouseWheelMoved(rotation);
}

// ---- Keys ----------------------------------------------------------------------------------

void Emulator::keyPressed(int keyCode) {
    // The scheme is looked up at each event. Only the phone scheme has the developer controls,
    // since the PC scheme hands letters to the game.
    if (emuUsePCKeyboard) {
        keyPressedPC(keyCode);
    } else {
        keyPressedPhone(keyCode);
    }
}

void Emulator::keyReleased(int keyCode) {
    if (emuUsePCKeyboard) {
        keyReleasedPC(keyCode);
    } else {
        keyReleasedPhone(keyCode);
    }
}

void Emulator::keyPressedPC(int keyCode) {
    const std::optional<jint> code = pcKeyCode(keyCode);
    if (!code) {
        return;
    }
    // F11 is also a function key for pcKeyCode, so the game gets its press too, after the
    // full-screen switch.
    if (keyCode == VK_F11) {
        F11pressed = true;
        setFullScreen(!emuFullScreenEnabled);
    }
    // The local copy keeps the canvas alive through both calls, even if another thread replaces
    // the current one meanwhile.
    if (auto current = canvas.get()) {
        // The state is recorded before the callback, so it already includes this key when the
        // game's keyPressed runs.
        GameKeyStates::record(*current, *code, true);
        current->keyPressed(*code);
    }
}

void Emulator::keyReleasedPC(int keyCode) {
    // Shift reaches the game as a press only.
    const std::optional<jint> code = keyCode == VK_SHIFT ? std::nullopt : pcKeyCode(keyCode);
    if (!code) {
        return;
    }
    if (auto current = canvas.get()) {
        GameKeyStates::record(*current, *code, false);
        current->keyReleased(*code);
    }
}

// Presses and releases both go through this mapping, so they pair up. An empty result means the
// key is not on the keypad, and only then do the callers look for a developer control; a key
// mapped here can therefore not serve as one.
std::optional<jint> Emulator::phoneKeyCode(int keyCode) {
    if (isMainDigit(keyCode)) {
        return keyCode;
    }
    if (isNumpadDigit(keyCode)) {
        return VK_0 + (keyCode - VK_NUMPAD0);
    }
    switch (keyCode) {
    case VK_ENTER:
        return keypadOk.load();
    case VK_LEFT:
        return keypadLeft.load();
    case VK_UP:
        return keypadUp.load();
    case VK_RIGHT:
        return keypadRight.load();
    case VK_DOWN:
        return keypadDown.load();
    case letter('C'):
        return javax::microedition::lcdui::Canvas::KEY_STAR;
    case letter('V'):
        return javax::microedition::lcdui::Canvas::KEY_POUND;
    case letter('Z'):
    case VK_DELETE:
        return leftSoftkey.load();
    case letter('X'):
    case VK_PAGE_DOWN:
        return rightSoftkey.load();
    default:
        return std::nullopt;
    }
}

void Emulator::keyPressedPhone(int keyCode) {
    // A mapped key ends here even when there is no canvas, so it never falls through to the
    // developer controls.
    if (const std::optional<jint> code = phoneKeyCode(keyCode)) {
        if (auto current = canvas.get()) {
            GameKeyStates::record(*current, *code, true);
            current->keyPressed(*code);
        }
        return;
    }
    // The call starts on the press and ends on the release, so it lasts as long as the key is
    // held. The other developer keys act on release only, so a press that repeats while held does
    // not trigger them again.
    if (keyCode == letter('I')) {
        startIncomingCall();
    }
}

void Emulator::keyReleasedPhone(int keyCode) {
    if (const std::optional<jint> code = phoneKeyCode(keyCode)) {
        if (auto current = canvas.get()) {
            GameKeyStates::record(*current, *code, false);
            current->keyReleased(*code);
        }
        return;
    }
    switch (keyCode) {
    case letter('I'):
        endIncomingCall();
        break;
    case letter('P'):
        // Only the flag changes here. The drawing thread notices it in holdWhileDebugPaused, after
        // the frame it is working on has been shown.
        emuMIDletPaused = !emuMIDletPaused;
        if (emuMIDletPaused) {
            println("Paused!");
        }
        break;
    case letter('T'):
        // Releases one hold in holdWhileDebugPaused, which then clears the flag, so each T lets a
        // paused game go on to its next frame.
        emuRunOneTick = true;
        break;
    case letter('H'):
        // The picture is saved later, by saveRequestedScreenShot on the drawing thread, or in
        // OpenGL mode possibly by the emulator thread.
        emuMakeScreenShot = true;
        break;
    case letter('E'):
        // The wiping itself is done on the drawing thread, at its next repaint or during a debug
        // hold, so the message is printed before the screen changes.
        emuEraseScreenRequest = true;
        println("Screen erased.");
        break;
    case letter('S'):
        cycleZoom();
        break;
    case letter('R'):
        rotateWindow();
        println("canvas rotated: " + String::valueOf(canvasWidth.load()) + "x" +
                String::valueOf(canvasHeight.load()));
        break;
    case letter('F'):
        setFullScreen(!emuFullScreenEnabled);
        break;
    case letter('M'):
        javax::microedition::rms::RecordStore::emuPrintRMS();
        break;
    case letter('D'):
        printLine("Show Debug Info: " + String::valueOf(emuShowDebugInfo.load()));
        break;
    default:
        break;
    }
}

void Emulator::startIncomingCall() {
    // A held key may repeat its press; the flag makes sure that hideNotify is called once per
    // call.
    if (emuPauseEventRunning) {
        return;
    }
    emuPauseEventRunning = true;
    println("Pause event START!");
    println("---- hideNotify():");
    if (auto current = canvas.get()) {
        current->hideNotify();
    }
    // The screen is shown grey while the call lasts: by the window, or in OpenGL mode by the
    // emulator thread, which shows a frame now.
    emuMakePaint = true;
    if (drawsWithOpenGl()) {
        m_glFrameReady = true;
    }
    m_window->requestRepaint();
}

void Emulator::endIncomingCall() {
    // A release without a running call is ignored, so each showNotify here has a hideNotify
    // request before it.
    if (!emuPauseEventRunning) {
        return;
    }
    emuPauseEventRunning = false;
    println("---- showNotify():");
    if (auto current = canvas.get()) {
        current->showNotify();
    }
    println("Pause event STOP!");
}

void Emulator::cycleZoom() {
    // Steps through 1, 2 and 3: at 3 the next value would be 4, which wraps to 1. The window is
    // resized after the new zoom is stored.
    const jint zoom = canvasZoom + 1;
    canvasZoom = zoom >= 4 ? 1 : zoom;
    resizeWindow();
    println("zoom : " + String::valueOf(canvasZoom.load()));
}

// ---- Mouse ---------------------------------------------------------------------------------

void Emulator::trackPointer(int x, int y) {
    // Window positions lose the canvas offset and are then divided by the zoom. With an offset of
    // 10 and zoom 2, x 50 becomes 20. The lower limit of 1 prevents a division by zero.
    const jint zoom = std::max(canvasZoom.load(), 1);
    const jint canvasX = (x - canvasAxisX) / zoom;
    const jint canvasY = (y - canvasAxisY) / zoom;
    // Positions outside the canvas stick to its edge: on a width of 240, a result of 295 becomes
    // 239. The inner max keeps the upper bound from falling below 0, which std::clamp does not
    // allow.
    lastMouseX = std::clamp(canvasX, 0, std::max(canvasWidth - 1, 0));
    lastMouseY = std::clamp(canvasY, 0, std::max(canvasHeight - 1, 0));
}

void Emulator::mousePressed(int x, int y, int button) {
    pointerButton(x, y, button, true);
}

void Emulator::mouseReleased(int x, int y, int button) {
    pointerButton(x, y, button, false);
}

void Emulator::pointerButton(int x, int y, int button, bool pressed) {
    // The position is tracked before the checks, so lastMouseX and lastMouseY are current even
    // when there is no started game to tell.
    trackPointer(x, y);
    auto current = canvas.get();
    if (!emuMIDletStarted || !current) {
        return;
    }
    // A DesktopGameCanvas is told which of the two buttons was used. Its calls take a third
    // argument for that, so it has to be tried before the plain canvas, which hears of the left
    // button alone.
    if (auto desktop = std::dynamic_pointer_cast<DesktopGameCanvas>(current)) {
        if (button == kLeftButton || button == kRightButton) {
            const bool right = button == kRightButton;
            pressed ? desktop->pointerPressed(lastMouseX, lastMouseY, right)
                    : desktop->pointerReleased(lastMouseX, lastMouseY, right);
        }
    } else if (button == kLeftButton) {
        pressed ? current->pointerPressed(lastMouseX, lastMouseY)
                : current->pointerReleased(lastMouseX, lastMouseY);
    }
}

void Emulator::mouseDragged(int x, int y) {
    trackPointer(x, y);
    auto current = canvas.get();
    // Events that arrive before startApp has returned are dropped, because emuMIDletStarted is set
    // only after it.
    if (emuMIDletStarted && current) {
        current->pointerDragged(lastMouseX, lastMouseY);
    }
}

void Emulator::mouseMoved(int x, int y) {
    // Moving without a button is reported as a drag too: the game gets no pointerMoved.
    mouseDragged(x, y);
}

void Emulator::mouseWheelMoved(int rotation) {
    // Plain canvases have no wheel call, so for them the cast gives null and the event is dropped.
    auto desktop = std::dynamic_pointer_cast<DesktopGameCanvas>(canvas.get());
    if (emuMIDletStarted && desktop && rotation != 0) {
        // The event carries no position, so the last tracked one is used. Only the direction is
        // passed on: rotations of -1 and -3 both give true.
        desktop->wheelScrolled(lastMouseX, lastMouseY, rotation < 0);
    }
}

} // namespace kxemu
