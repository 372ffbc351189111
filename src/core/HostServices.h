// What the API classes ask of the running host: show a painted frame, rebuild the window.
// The window host (Emulator) implements it; API code reaches it through current(), which is
// null while no host runs (tests of single classes), so every caller checks.
#pragma once

#include <atomic>

namespace kxemu {

class HostServices {
public:
    virtual ~HostServices() = default;

    // Paints one frame of the current canvas on the calling thread and returns when the
    // window has shown it (Canvas.repaint, GameCanvas.flushGraphics).
    virtual void makeMIDletRepaint() = 0;
    // Lays the window out again windowed or full screen (Util.setFullScreen); the drawing
    // thread waits meanwhile.
    virtual void setdownWindow() = 0;
    virtual void setupWindow(bool fullScreen) = 0;

    // The running host, or null.
    static HostServices* current() { return s_current; }

protected:
    // A host registers itself for its lifetime; a later host replaces an earlier one.
    static void emuSetCurrent(HostServices* host) { s_current = host; }
    static void emuClearCurrent(HostServices* host) {
        s_current.compare_exchange_strong(host, nullptr);
    }

private:
    static inline std::atomic<HostServices*> s_current{nullptr};
};

} // namespace kxemu
