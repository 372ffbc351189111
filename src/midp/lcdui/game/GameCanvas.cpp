#include "midp/lcdui/game/GameCanvas.h"

#include "core/EmulatorState.h"
#include "core/HostServices.h"
#include "core/MidpConfig.h"
#include "midp/lcdui/game/GameKeyStates.h"

namespace javax::microedition::lcdui::game {

GameCanvas::GameCanvas(bool) {}

std::shared_ptr<Graphics> GameCanvas::getGraphics() {
    return kxemu::EmulatorState::doubleBufferGfx.get();
}

void GameCanvas::flushGraphics() {
    if (kxemu::HostServices* emulator = kxemu::HostServices::current()) {
        emulator->makeMIDletRepaint();
    }
}

void GameCanvas::flushGraphics(jint, jint, jint, jint) {
    flushGraphics();
}

jint GameCanvas::getKeyStates() const {
    return kxemu::MidpConfig::KXCompleteMidp ? GameKeyStates::read() : 0;
}

void GameCanvas::paint(std::shared_ptr<Graphics>) {}

} // namespace javax::microedition::lcdui::game
