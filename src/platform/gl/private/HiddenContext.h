// An OpenGL context of the host's own for drawing that must not reach the window: a hidden
// 1 × 1 window whose context draws into a frame buffer object of the size asked for. It works
// on whatever video driver SDL already runs (x11 in a windowed run) and starts SDL's
// offscreen driver when video is not running yet (tests, headless runs).
#pragma once

#include <string>

namespace kxemu::platform::gl {

class HiddenContext {
public:
    HiddenContext() = default;
    ~HiddenContext();
    HiddenContext(const HiddenContext&) = delete;
    HiddenContext& operator=(const HiddenContext&) = delete;

    // Makes the context current (created at the first call) with a width × height colour and
    // depth frame buffer bound; the context current before is remembered. False, with
    // error() saying why, when no such context can be had.
    bool begin(int width, int height);
    // Makes the context that was current before begin current again.
    void end();
    const std::string& error() const { return m_error; }

private:
    void* m_window = nullptr;  // SDL_Window
    void* m_context = nullptr; // SDL_GLContext
    void* m_previousWindow = nullptr;
    void* m_previousContext = nullptr;
    bool m_videoStarted = false;
    unsigned m_framebuffer = 0;
    unsigned m_colorBuffer = 0;
    unsigned m_depthBuffer = 0;
    int m_width = 0;
    int m_height = 0;
    std::string m_error;

    bool create();
    bool resizeBuffers(int width, int height);
    bool fail(const std::string& why);
};

} // namespace kxemu::platform::gl
