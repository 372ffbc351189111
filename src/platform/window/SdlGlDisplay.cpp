// The SDL OpenGL drawable: context creation on the emulator thread, buffer swaps with the
// zoom scaling, and the window state that the window thread reports.
#include "platform/window/private/SdlGlDisplay.h"

#include "platform/gl/private/DriverPin.h"
#include "platform/gl/private/GlApi.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace kxemu::platform {

SdlGlDisplay::SdlGlDisplay(SDL_Window* window, bool headless,
                           std::function<void(std::function<void()>)> onWindowThread,
                           std::string windowError)
    : m_window(window), m_headless(headless), m_onWindowThread(std::move(onWindowThread)),
      m_windowError(std::move(windowError)) {}

SdlGlDisplay::~SdlGlDisplay() {
    destroy();
}

void SdlGlDisplay::setDisplayMode(int width, int height) {
    m_width = width;
    m_height = height;
}

void SdlGlDisplay::setVSyncEnabled(bool enabled) {
    m_vsync = enabled;
    if (m_context != nullptr) {
        SDL_GL_SetSwapInterval(enabled ? 1 : 0);
    }
}

bool SdlGlDisplay::create(std::string& error) {
    if (m_context != nullptr) {
        return true;
    }
    if (m_window == nullptr || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_OPENGL) == 0) {
        error = "the window has no OpenGL: " +
                (m_windowError.empty() ? std::string("not opened for it") : m_windowError);
        return false;
    }
    gl::settlePendingState(); // for the context current until now
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr) {
        error = std::string("no OpenGL context: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0) {
        error = std::string("the OpenGL context cannot be made current: ") + SDL_GetError();
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
        return false;
    }
    gl::keepDriversLoaded();
    // Not every driver can sync (the offscreen one cannot); the frames then come unpaced.
    SDL_GL_SetSwapInterval(m_vsync ? 1 : 0);
    m_dirty = false;
    return true;
}

void SdlGlDisplay::destroy() {
    if (m_context == nullptr) {
        return;
    }
    gl::settlePendingState();
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
}

void SdlGlDisplay::update() {
    if (m_context == nullptr) {
        return;
    }
    scaleFrameIntoArea();
    SDL_GL_SwapWindow(m_window);
    m_dirty = false;
}

void SdlGlDisplay::scaleFrameIntoArea() {
    const int width = m_width;
    const int height = m_height;
    int areaWidth = 0;
    int areaHeight = 0;
    SDL_GL_GetDrawableSize(m_window, &areaWidth, &areaHeight);
    if (width <= 0 || height <= 0) {
        return;
    }
    const int zoom = std::min(areaWidth / width, areaHeight / height);
    if (zoom < 2) {
        return;
    }
    // The frame was drawn 1:1 into the bottom-left corner (the viewport's origin); it is read
    // back and drawn again, scaled, from the top-left corner, which covers the original.
    const gl::Api& g = gl::api();
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) * height);
    g.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    g.glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT |
                   GL_TRANSFORM_BIT);
    g.glDisable(GL_SCISSOR_TEST);
    g.glDisable(GL_BLEND);
    g.glDisable(GL_ALPHA_TEST);
    g.glDisable(GL_TEXTURE_2D);
    g.glDisable(GL_DEPTH_TEST);
    g.glViewport(0, 0, areaWidth, areaHeight);
    g.glMatrixMode(GL_PROJECTION);
    g.glPushMatrix();
    g.glLoadIdentity();
    g.gluOrtho2D(0, areaWidth, 0, areaHeight);
    g.glMatrixMode(GL_MODELVIEW);
    g.glPushMatrix();
    g.glLoadIdentity();
    g.glRasterPos2i(0, areaHeight - height * zoom);
    g.glPixelZoom(static_cast<GLfloat>(zoom), static_cast<GLfloat>(zoom));
    g.glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    g.glPixelZoom(1, 1);
    g.glPopMatrix();
    g.glMatrixMode(GL_PROJECTION);
    g.glPopMatrix();
    g.glPopAttrib();
}

bool SdlGlDisplay::isVisible() const {
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    return (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_MINIMIZED) == 0;
}

void SdlGlDisplay::setFullscreen(bool fullscreen) {
    m_onWindowThread([this, fullscreen] {
        SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    });
}

bool SdlGlDisplay::isGrabbed() const {
    return SDL_GetWindowGrab(m_window) == SDL_TRUE;
}

void SdlGlDisplay::setGrabbed(bool grabbed) {
    m_onWindowThread(
        [this, grabbed] { SDL_SetWindowGrab(m_window, grabbed ? SDL_TRUE : SDL_FALSE); });
}

void SdlGlDisplay::showMessageBox(const std::string& title, const std::string& text) {
    // SDL would fall back to an X11 box even for an offscreen window: a headless run must
    // never wait for a click.
    if (m_headless) {
        return;
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), m_window);
}

} // namespace kxemu::platform
