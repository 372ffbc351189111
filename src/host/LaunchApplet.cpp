/*
 * Runs the host on a thread of its own while another program supplies the drawing surface. init()
 * publishes this object in Emulator's static state and starts run(), which builds the window and
 * the Launch and stores both under m_mutex. Until that store, update() copies nothing and
 * exitStatus() is empty.
 */
#include "host/LaunchApplet.h"

#include "host/Emulator.h"
#include "host/Launch.h"

namespace kxemu {

LaunchApplet::LaunchApplet(std::function<void()> repaintRequested)
    : m_repaintRequested(std::move(repaintRequested)) {}

LaunchApplet::~LaunchApplet() {
    if (m_runner) {
        m_runner->join(); // run() may still be building the host with this object
    }
    LaunchApplet* self = this;
    // Clears the registration only if it still names this object, so a later applet that has
    // registered itself keeps its pointer and flag.
    if (Emulator::applet.compare_exchange_strong(self, nullptr)) {
        Emulator::emuEmbedded = false;
    }
    std::lock_guard lock(m_mutex);
    if (m_launch) {
        Emulator::emuForceExit = true;
        if (std::shared_ptr<java::lang::Thread> drawing = Emulator::MIDletThread.get()) {
            drawing->emuRequestStop();
        }
        // Freeing the host under the emulator thread or a game thread would leave them
        // running on freed memory.
        static_cast<void>(m_launch.release());
    }
}

void LaunchApplet::init() {
    // Both statics are set before the thread starts, so start-up code sees them.
    Emulator::applet = this;
    Emulator::emuEmbedded = true;
    m_runner = std::make_shared<java::lang::Thread>([this] { run(); });
    m_runner->start();
}

void LaunchApplet::run() {
    java::lang::Array<java::lang::String> args{"-canvas", "480",          "360",    "-zoom",
                                               "1",       "-MIDletClass", "Quarnel"};
    auto window = std::make_unique<platform::SurfaceWindow>(m_repaintRequested);
    // Taken before the move, which leaves `window` null.
    platform::SurfaceWindow* shown = window.get();
    // Built before the lock is taken, so update() and exitStatus() do not wait for start-up.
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
