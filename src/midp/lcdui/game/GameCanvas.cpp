#include "midp/lcdui/game/GameCanvas.h"

#include "host/Emulator.h"

namespace javax::microedition::lcdui::game {

using kxemu::Emulator;

GameCanvas::GameCanvas(bool) {}

std::shared_ptr<Graphics> GameCanvas::getGraphics() {
    return Emulator::doubleBufferGfx.get();
}

void GameCanvas::flushGraphics() {
    if (Emulator* emulator = Emulator::getEmulator()) {
        emulator->makeMIDletRepaint();
    }
}

void GameCanvas::flushGraphics(jint, jint, jint, jint) {
    flushGraphics();
}

void GameCanvas::paint(std::shared_ptr<Graphics>) {}

} // namespace javax::microedition::lcdui::game
