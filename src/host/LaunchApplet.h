// Embedding entry point: runs the host inside another program, as the original ran inside a
// browser applet. The host draws into a surface the embedding program owns and never ends its
// process. The start-up is Launch's with fixed arguments:
// -canvas 480 360 -zoom 1 -MIDletClass Quarnel.
#pragma once

#include "java/lang/Thread.h"
#include "platform/raster/Surface.h"
#include "platform/window/SurfaceWindow.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace kxemu {

class Launch;

class LaunchApplet {
public:
    // `repaintRequested` is called, on any thread, when a frame waits: the embedding program
    // should then call paint() from its own drawing code soon.
    explicit LaunchApplet(std::function<void()> repaintRequested);
    // Ends the host's main loop and stops the game's drawing thread at its next frame. The
    // host itself stays until the process ends, as the desktop host does: other threads of the
    // game may still be using it.
    ~LaunchApplet();
    LaunchApplet(const LaunchApplet&) = delete;
    LaunchApplet& operator=(const LaunchApplet&) = delete;

    // Registers this applet with the host and starts run() on a thread of its own.
    void init();
    // The start-up with the fixed arguments.
    void run();
    // Shows a waiting frame and copies the current frame into `target`'s top-left corner.
    void paint(platform::Surface& target) { update(target); }
    void update(platform::Surface& target);
    // The status the host ended with (class not found -2, start failure -3), if it did.
    std::optional<int> exitStatus() const;

private:
    std::function<void()> m_repaintRequested;
    std::shared_ptr<java::lang::Thread> m_runner;
    // Guards the launcher while it is built and while frames are copied.
    mutable std::mutex m_mutex;
    platform::SurfaceWindow* m_window = nullptr;
    std::unique_ptr<Launch> m_launch;
};

} // namespace kxemu
