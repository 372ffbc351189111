/*
 * Reads the full-screen flag from EmulatorState; a change goes through run, which takes the window
 * down, pauses 50 ms and sets it up again, or does nothing without a host.
 */
#include "vendor/kxemu/Util.h"

#include "core/EmulatorState.h"
#include "core/HostServices.h"

namespace com::derazodu {

bool Util::getFullscreen() {
    return kxemu::EmulatorState::emuFullScreenEnabled;
}

void Util::setFullscreen(bool fs) {
    std::make_shared<java::lang::Thread>(std::make_shared<Util>(fs))->start();
}

void Util::run() {
    kxemu::HostServices* emulator = kxemu::HostServices::current();
    if (!emulator) {
        return;
    }
    emulator->setdownWindow();
    java::lang::Thread::sleep(50);
    emulator->setupWindow(fullScreen);
}

} // namespace com::derazodu
