// The OpenGL drawable of the SDL window: an SDL OpenGL context on the window (GLX under X11,
// EGL on the offscreen driver), made current on the emulator thread. Window state (close,
// exposure, full screen) arrives on the window thread and is read here through flags.
#pragma once

#include "platform/window/GlDisplay.h"

#include <atomic>
#include <functional>

struct SDL_Window;

namespace kxemu::platform {

class SdlGlDisplay final : public GlDisplay {
public:
    // `onWindowThread` runs a task on the window thread and waits for it (SDL wants window
    // changes there). `headless`: no message boxes (nobody could close them).
    // `windowError`: why the window is not an OpenGL window, when it is not.
    SdlGlDisplay(SDL_Window* window, bool headless,
                 std::function<void(std::function<void()>)> onWindowThread,
                 std::string windowError);
    ~SdlGlDisplay() override;
    SdlGlDisplay(const SdlGlDisplay&) = delete;
    SdlGlDisplay& operator=(const SdlGlDisplay&) = delete;

    void setDisplayMode(int width, int height) override;
    int displayWidth() const override { return m_width; }
    int displayHeight() const override { return m_height; }
    void setVSyncEnabled(bool enabled) override;
    bool create(std::string& error) override;
    void destroy() override;
    bool isCreated() const override { return m_context != nullptr; }
    void update() override;
    bool isCloseRequested() const override { return m_closeRequested; }
    bool isVisible() const override;
    bool isDirty() const override { return m_dirty; }
    void setFullscreen(bool fullscreen) override;
    bool isGrabbed() const override;
    void setGrabbed(bool grabbed) override;
    void showMessageBox(const std::string& title, const std::string& text) override;

    // Window thread: what the desktop said about the window.
    void noteCloseRequested() { m_closeRequested = true; }
    void noteExposed() { m_dirty = true; }

private:
    SDL_Window* m_window;
    bool m_headless;
    std::function<void(std::function<void()>)> m_onWindowThread;
    std::string m_windowError;
    void* m_context = nullptr; // SDL_GLContext
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    bool m_vsync = true;
    std::atomic<bool> m_closeRequested{false};
    std::atomic<bool> m_dirty{false};

    // With a drawing area larger than the drawable, every phone pixel becomes a
    // zoom × zoom block in the area's top-left corner.
    void scaleFrameIntoArea();
};

} // namespace kxemu::platform
