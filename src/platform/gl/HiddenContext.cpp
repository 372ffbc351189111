// The hidden window, its context and the frame buffer object it draws into. All OpenGL calls
// go through the dispatch table; SDL only makes the window and switches contexts.
#include "platform/gl/private/HiddenContext.h"

#include "platform/gl/private/DriverPin.h"
#include "platform/gl/private/GlApi.h"

#include <SDL.h>

namespace kxemu::platform::gl {

// Lends the calling thread a private OpenGL context for drawing. begin() saves the current window
// and context, makes the hidden context current, building it on first use, and sizes the buffers;
// end() switches back to what was saved. The window stays 1 by 1 because drawing lands in
// renderbuffers. Once m_error holds text, begin() returns false at once. Teardown runs in reverse
// order of creation and skips whatever was not made.
HiddenContext::~HiddenContext() {
    if (m_context != nullptr) {
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    }
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Returns false so that a failing step can store its reason and leave in one statement.
bool HiddenContext::fail(const std::string& why) {
    m_error = "no hidden OpenGL context: " + why;
    return false;
}

bool HiddenContext::create() {
    // SDL picks its video driver when video starts, so the hint matters only while video is not
    // yet running.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // Without a display the offscreen driver still gives a real context through EGL.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("starting SDL video failed: ") + SDL_GetError());
    }
    // Set only after a successful start, because SDL counts starts and the destructor must undo
    // exactly this one.
    m_videoStarted = true;
    m_window = SDL_CreateWindow("kxemu 3D", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_window == nullptr) {
        return fail(std::string("creating the hidden window failed: ") + SDL_GetError());
    }
    // Creating a context makes it current.
    m_context = SDL_GL_CreateContext(static_cast<SDL_Window*>(m_window));
    if (m_context == nullptr) {
        return fail(std::string("creating the context failed: ") + SDL_GetError());
    }
    keepDriversLoaded();
    const Api& g = api();
    g.glGenFramebuffers(1, &m_framebuffer);
    g.glGenRenderbuffers(1, &m_colorBuffer);
    g.glGenRenderbuffers(1, &m_depthBuffer);
    // OpenGL never hands out 0 as an object name, so a zero means nothing was generated.
    if (m_framebuffer == 0 || m_colorBuffer == 0 || m_depthBuffer == 0) {
        return fail("the context has no frame buffer objects");
    }
    return true;
}

bool HiddenContext::resizeBuffers(int width, int height) {
    const Api& g = api();
    g.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    g.glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    g.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    g.glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    g.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                m_colorBuffer);
    g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                m_depthBuffer);
    g.glDrawBuffer(GL_COLOR_ATTACHMENT0);
    g.glReadBuffer(GL_COLOR_ATTACHMENT0);
    if (g.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return fail("the frame buffer object is incomplete");
    }
    // Stored only once the frame buffer is complete, so m_width and m_height describe usable
    // storage.
    m_width = width;
    m_height = height;
    return true;
}

bool HiddenContext::begin(int width, int height) {
    if (!m_error.empty()) {
        return false; // a failed context is not tried again every frame
    }
    // A held-back blend switch belongs to the outgoing context, so it must be made before the
    // switch.
    settlePendingState();
    m_previousWindow = SDL_GL_GetCurrentWindow();
    m_previousContext = SDL_GL_GetCurrentContext();
    if (m_context == nullptr) {
        if (!create()) {
            return false;
        }
    } else if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), m_context) != 0) {
        return fail(std::string("making the context current failed: ") + SDL_GetError());
    }
    // The frame buffer binding is kept by the context, so a repeated size, say 240 by 320 twice,
    // needs no calls here.
    if (width != m_width || height != m_height) {
        return resizeBuffers(width, height);
    }
    return true;
}

void HiddenContext::end() {
    settlePendingState();
    // If nothing was current before begin(), both saved pointers are null and this leaves the
    // thread without a context.
    if (m_previousContext != m_context) {
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_previousWindow), m_previousContext);
    }
}

} // namespace kxemu::platform::gl
