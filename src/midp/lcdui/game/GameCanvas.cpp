#include "midp/lcdui/game/GameCanvas.h"

#include "core/EmulatorState.h"
#include "core/HostServices.h"
#include "core/MidpConfig.h"
#include "midp/lcdui/game/GameKeyStates.h"

#ifdef KX_COMPLETE_MIDP
#include "render2d/GLMaster.h"
#endif

namespace javax::microedition::lcdui::game {

GameCanvas::GameCanvas(bool) {}

std::shared_ptr<Graphics> GameCanvas::getGraphics() {
#ifdef KX_COMPLETE_MIDP
    if (!drawsOnScreen()) {
        return m_buffer.graphics();
    }
#endif
    return kxemu::EmulatorState::doubleBufferGfx.get();
}

void GameCanvas::flushGraphics() {
#ifdef KX_COMPLETE_MIDP
    m_buffer.markAll();
#endif
    if (kxemu::HostServices* emulator = kxemu::HostServices::current()) {
        emulator->makeMIDletRepaint();
    }
}

#ifdef KX_COMPLETE_MIDP
// In OpenGL mode the Graphics calls reach the screen whatever Graphics they are made on, so an
// off-screen picture would miss them: the game then draws on the screen as without the option.
bool GameCanvas::drawsOnScreen() {
    return kxemu::GLMaster::enabled;
}

void GameCanvas::flushGraphics(jint x, jint y, jint width, jint height) {
    if (drawsOnScreen()) {
        flushGraphics();
        return;
    }
    if (!m_buffer.markRegion(x, y, width, height)) {
        return;
    }
    if (kxemu::HostServices* emulator = kxemu::HostServices::current()) {
        emulator->makeMIDletRepaint();
    }
}
#else
void GameCanvas::flushGraphics(jint, jint, jint, jint) {
    flushGraphics();
}
#endif

jint GameCanvas::getKeyStates() const {
    return kxemu::MidpConfig::KXCompleteMidp ? GameKeyStates::read() : 0;
}

#ifdef KX_COMPLETE_MIDP
void GameCanvas::paint(std::shared_ptr<Graphics> g) {
    if (g && !drawsOnScreen()) {
        m_buffer.presentOn(*g);
    }
}
#else
void GameCanvas::paint(std::shared_ptr<Graphics>) {}
#endif

} // namespace javax::microedition::lcdui::game
