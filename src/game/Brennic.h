// The compiled-in MIDlet (class Brennic, named by the manifest): the game "Coral Leap", a
// clownfish leaping up a reef of coral ledges that crumble under it.
#pragma once

#include "game/CoralCanvas.h"
#include "game/SerialTasks.h"
#include "midp/midlet.h"

#include <memory>

class Brennic : public javax::microedition::midlet::MIDlet {
protected:
    // Builds the game and starts its loop (once: the host calls it once).
    void startApp() override;
    void pauseApp() override {}
    // Runs what is still queued for the emulator thread, so a last save is not lost.
    void destroyApp(bool unconditional) override;

private:
    std::shared_ptr<SerialTasks> m_tasks;
    std::shared_ptr<CoralCanvas> m_canvas;
};
