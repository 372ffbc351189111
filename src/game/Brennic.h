// The compiled-in MIDlet (class Brennic, named by the manifest): for now a small demo that
// animates a few rectangles.
#pragma once

#include "game/DemoCanvas.h"
#include "midp/midlet.h"

#include <memory>

class Brennic : public javax::microedition::midlet::MIDlet {
protected:
    void startApp() override;
    void pauseApp() override {}
    void destroyApp(bool) override {}

private:
    std::shared_ptr<DemoCanvas> m_canvas;
};
