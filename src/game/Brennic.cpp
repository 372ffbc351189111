/*
 * Wires the game together on start, with one task queue shared by sound and game and one Art
 * shared by icon and painter, then starts the canvas loop, and drains that queue on shutdown.
 */
#include "game/Brennic.h"

#include "game/Art.h"
#include "game/CoralGame.h"
#include "game/GameStore.h"
#include "game/ScreenPainter.h"
#include "game/SoundBoard.h"
#include "host/Emulator.h"
#include "host/GameInfo.h"
#include "host/MIDletRegistry.h"

KX_MIDLET(Brennic);
KX_GAME_INFO("Coral Leap", "Brennic");

void Brennic::startApp() {
    // The canvas doubles as the "already started" mark; a second pass would start another game
    // loop.
    if (m_canvas) {
        return;
    }
    m_tasks = std::make_shared<SerialTasks>(this);
    auto art = std::make_shared<Art>();
    if (kxemu::Emulator* emulator = kxemu::Emulator::getEmulator()) {
        emulator->setIcon(art->icon);
    }
    auto sound = std::make_shared<SoundBoard>(m_tasks);
    auto game = std::make_shared<CoralGame>(
        kxemu::Emulator::canvasWidth, kxemu::Emulator::canvasHeight, std::make_shared<GameStore>(),
        sound, m_tasks, [this] { notifyDestroyed(); });
    m_canvas = std::make_shared<CoralCanvas>(game, std::make_shared<ScreenPainter>(art));
    m_canvas->start();
}

void Brennic::destroyApp(bool) {
    // The queue is null if startApp() never got as far as creating it.
    if (m_tasks) {
        m_tasks->runPending();
    }
}
