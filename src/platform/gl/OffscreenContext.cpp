// Creates a hidden SDL window on the offscreen video driver with an OpenGL context.
// Software rendering is asked for explicitly, so runs give the same pixels with or without GPU.
#include "platform/gl/private/OffscreenContext.h"

#include "platform/gl/private/DriverPin.h"
#include "platform/gl/private/GlApi.h"

#include <SDL.h>

#include <cstdlib>

namespace kxemu::platform::gl {

OffscreenContext::OffscreenContext(int width, int height) {
    // setenv with overwrite 0 keeps whatever the caller chose.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    // llvmpipe rasterizes on the calling thread: its worker threads synchronise inside the
    // uninstrumented driver, where ThreadSanitizer reports races it cannot see ordered.
    setenv("LP_NUM_THREADS", "0", 0);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail("starting SDL video");
        return;
    }
    m_videoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 0);
    m_window = SDL_CreateWindow("kxemu offscreen", 0, 0, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_window == nullptr) {
        fail("creating the offscreen window");
        return;
    }
    settlePendingState(); // for the context current until now
    m_context = SDL_GL_CreateContext(static_cast<SDL_Window*>(m_window));
    if (m_context == nullptr) {
        fail("creating the OpenGL context");
        return;
    }
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), m_context) != 0) {
        fail("making the OpenGL context current");
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
        return;
    }
    keepDriversLoaded();
}

OffscreenContext::~OffscreenContext() {
    if (m_context != nullptr) {
        settlePendingState();
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    }
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::string OffscreenContext::renderer() const {
    if (!ok()) {
        return {};
    }
    const GLubyte* name = realApi().glGetString(GL_RENDERER);
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

void OffscreenContext::fail(const char* step) {
    m_error = std::string("no OpenGL context (") + step + " failed: " + SDL_GetError() + ")";
}

} // namespace kxemu::platform::gl
