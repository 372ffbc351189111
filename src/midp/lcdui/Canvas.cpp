/*
 * Ties each canvas's lifetime to the host's shared state, passes whole-frame repaints to the
 * current host services and maps key codes to game actions.
 */
#include "midp/lcdui/Canvas.h"

#include "core/EmulatorState.h"
#include "core/HostServices.h"
#include "core/Log.h"

namespace javax::microedition::lcdui {

Canvas::Canvas() {
    // The derived class and the owning shared_ptr are not ready yet, so paint() and
    // shared_from_this() cannot be used during this call.
    kxemu::EmulatorState::canvas.emuConstructed(this);
}

Canvas::~Canvas() {
    kxemu::EmulatorState::canvas.emuDestroyed(this);
}

void Canvas::repaint() {
    if (kxemu::HostServices* emulator = kxemu::HostServices::current()) {
        emulator->makeMIDletRepaint();
    }
}

void Canvas::repaint(jint, jint, jint, jint) {
    kxemu::Log::println("TODO: Canvas.repaint(x,y,w,h);");
}

jint Canvas::getGameAction(jint keyCode) const {
    // Codes are read on each call; if two directions share one, the earlier test wins.
    if (keyCode == kxemu::EmulatorState::keypadUp) {
        return UP;
    }
    if (keyCode == kxemu::EmulatorState::keypadDown) {
        return DOWN;
    }
    if (keyCode == kxemu::EmulatorState::keypadLeft) {
        return LEFT;
    }
    if (keyCode == kxemu::EmulatorState::keypadRight) {
        return RIGHT;
    }
    if (keyCode == kxemu::EmulatorState::keypadOk) {
        return FIRE;
    }
    return 0;
}

bool Canvas::hasPointerEvents() const {
    return kxemu::EmulatorState::emuHasPointerEvents;
}

} // namespace javax::microedition::lcdui
