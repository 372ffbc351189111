// Layer Reef's MIDlet: registers itself, shows the scene and starts its loop.
#include "LayerReef.h"

#include "host/GameInfo.h"
#include "host/MIDletRegistry.h"
#include "midp/lcdui.h"

KX_MIDLET(LayerReef);
KX_GAME_INFO("Layer Reef", "LayerReef");

void LayerReef::startApp() {
    if (m_scene) {
        return;
    }
    m_scene = std::make_shared<ReefScene>(this);
    javax::microedition::lcdui::Display::getDisplay(this)->setCurrent(m_scene);
    std::make_shared<java::lang::Thread>(m_scene)->start();
}
