// Hello Reef: the MIDlet. It counts its launches in a record store and shows a pearl
// drifting across the screen; OK pings, the left soft key (Escape) ends it.
#pragma once

#include "ReefCanvas.h"
#include "midp/midlet.h"

#include <memory>

class HelloReef : public javax::microedition::midlet::MIDlet {
protected:
    void startApp() override;
    void pauseApp() override {}
    void destroyApp(bool) override {}

private:
    std::shared_ptr<ReefCanvas> m_canvas;

    // Adds one to the launch count kept in record 1 of the store "HelloReef"; returns it.
    static jint countLaunch();
};
