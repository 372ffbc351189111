#include "host/LaunchApplet.h"

#include "host/Emulator.h"
#include "host/Launch.h"

namespace kxemu {

LaunchApplet::LaunchApplet(std::function<void()> repaintRequested)
    : m_repaintRequested(std::move(repaintRequested)) {}

LaunchApplet::~LaunchApplet() {
    LaunchApplet* self = this;
    Emulator::applet.compare_exchange_strong(self, nullptr);
}

void LaunchApplet::init() {
    Emulator::applet = this;
    std::make_shared<java::lang::Thread>([this] { run(); })->start();
}

void LaunchApplet::run() {
    java::lang::Array<java::lang::String> args{"-canvas", "480",          "360",    "-zoom",
                                               "1",       "-MIDletClass", "Quarnel"};
    auto window = std::make_unique<platform::SurfaceWindow>(m_repaintRequested);
    platform::SurfaceWindow* shown = window.get();
    auto launch = std::make_unique<Launch>(args, std::move(window));
    std::lock_guard lock(m_mutex);
    m_window = shown;
    m_launch = std::move(launch);
}

void LaunchApplet::update(platform::Surface& target) {
    std::lock_guard lock(m_mutex);
    if (m_window && Emulator::getEmulator()) {
        m_window->copyFrameTo(target, *Emulator::getEmulator());
    }
}

std::optional<int> LaunchApplet::exitStatus() const {
    std::lock_guard lock(m_mutex);
    return m_window ? m_window->exitStatus() : std::nullopt;
}

} // namespace kxemu
