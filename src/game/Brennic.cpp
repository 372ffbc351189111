#include "game/Brennic.h"

#include "host/MIDletRegistry.h"

KX_MIDLET(Brennic);

void Brennic::startApp() {
    if (!m_canvas) {
        m_canvas = std::make_shared<DemoCanvas>();
        m_canvas->start();
    }
}
