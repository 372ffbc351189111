// The 3D showcase MIDlet (class Quarnel, started with -MIDletClass Quarnel): the project's own
// reef scene file, animated, steered with keys and pointer, with a 2D overlay.
#pragma once

#include "game/quarnel/QuarnelCanvas.h"
#include "midp/midlet.h"

#include <memory>

class Quarnel : public javax::microedition::midlet::MIDlet {
protected:
    // Loads the scene and starts the loop (once: the host calls it once).
    void startApp() override;
    void pauseApp() override {}
    void destroyApp(bool) override {}

private:
    std::shared_ptr<QuarnelCanvas> m_canvas;
};
