#include "midp/lcdui/Canvas.h"

#include "host/Emulator.h"

namespace javax::microedition::lcdui {

using kxemu::Emulator;

Canvas::Canvas() {
    Emulator::canvas.emuConstructed(this);
}

Canvas::~Canvas() {
    Emulator::canvas.emuDestroyed(this);
}

void Canvas::repaint() {
    if (Emulator* emulator = Emulator::getEmulator()) {
        emulator->makeMIDletRepaint();
    }
}

void Canvas::repaint(jint, jint, jint, jint) {
    Emulator::println("TODO: Canvas.repaint(x,y,w,h);");
}

jint Canvas::getGameAction(jint keyCode) const {
    if (keyCode == Emulator::keypadUp) {
        return UP;
    }
    if (keyCode == Emulator::keypadDown) {
        return DOWN;
    }
    if (keyCode == Emulator::keypadLeft) {
        return LEFT;
    }
    if (keyCode == Emulator::keypadRight) {
        return RIGHT;
    }
    if (keyCode == Emulator::keypadOk) {
        return FIRE;
    }
    return 0;
}

bool Canvas::hasPointerEvents() const {
    return Emulator::emuHasPointerEvents;
}

} // namespace javax::microedition::lcdui
