// An OpenGL context without a visible window, for tests and headless runs: SDL's offscreen
// video driver gives a real context through EGL, rendered by Mesa (llvmpipe without a GPU, on
// the calling thread only).
#pragma once

#include <string>

namespace kxemu::platform::gl {

class OffscreenContext {
public:
    // Makes a width × height RGBA context with a depth buffer and makes it current on the
    // calling thread. When that fails, ok() is false and error() says why.
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool ok() const { return m_context != nullptr; }
    const std::string& error() const { return m_error; }
    // GL_RENDERER of the context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string renderer() const;

private:
    void* m_window = nullptr;  // SDL_Window
    void* m_context = nullptr; // SDL_GLContext
    bool m_videoStarted = false;
    std::string m_error;

    void fail(const char* step);
};

} // namespace kxemu::platform::gl
