// Layer Reef: the MIDlet. It shows the scene and runs it on a thread of its own.
#pragma once

#include "ReefScene.h"
#include "midp/midlet.h"

#include <memory>

class LayerReef : public javax::microedition::midlet::MIDlet {
protected:
    void startApp() override;
    void pauseApp() override {}
    void destroyApp(bool) override {}

private:
    std::shared_ptr<ReefScene> m_scene;
};
