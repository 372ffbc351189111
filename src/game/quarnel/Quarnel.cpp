#include "game/quarnel/Quarnel.h"

#include "host/MIDletRegistry.h"
#include "java/io/IOException.h"

using java::lang::String;

KX_MIDLET(Quarnel);

void Quarnel::startApp() {
    if (m_canvas) {
        return;
    }
    std::shared_ptr<ReefScene> scene;
    String problem;
    try {
        scene = ReefScene::load(ReefScene::RESOURCE);
    } catch (const java::io::IOException& e) {
        // Show why on the screen as well as in the log: a showcase that opens on a black
        // window says nothing.
        problem = e.getMessage();
        java::lang::System::printLine(true, "Quarnel: " + problem.toStdString());
    }
    m_canvas = std::make_shared<QuarnelCanvas>(std::move(scene), std::move(problem));
    m_canvas->start();
}
