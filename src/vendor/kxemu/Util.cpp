#include "vendor/kxemu/Util.h"

#include "host/Emulator.h"

namespace com::derazodu {

using kxemu::Emulator;

bool Util::getFullscreen() {
    return Emulator::emuFullScreenEnabled;
}

void Util::setFullscreen(bool fs) {
    std::make_shared<java::lang::Thread>(std::make_shared<Util>(fs))->start();
}

void Util::run() {
    Emulator* emulator = Emulator::getEmulator();
    if (!emulator) {
        return;
    }
    emulator->setdownWindow();
    java::lang::Thread::sleep(50);
    emulator->setupWindow(fullScreen);
}

} // namespace com::derazodu
