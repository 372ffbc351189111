// How the SDL window puts the phone screen on the desktop. The window surface path scales the
// frame straight into SDL's window surface; the texture path scales it into a streaming
// texture that an SDL renderer copies below the menu bar. Both keep exact integer zoom: every
// phone pixel becomes a zoom x zoom block, filled in software.
#pragma once

#include "platform/raster/Surface.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace kxemu::platform {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Puts `frame` at the top-left corner of the drawing area, each pixel a zoom x zoom block;
    // the rest of the area is black. Alpha is ignored.
    virtual void present(const Surface& frame, int zoom) = 0;
    // Shows what was last presented again (the desktop lost the window's contents).
    virtual void reshow() = 0;
    // The drawing area's pixels as they are now, opaque ARGB.
    virtual Surface presentedPixels() = 0;
};

// Through the window surface (SDL_GetWindowSurface / SDL_UpdateWindowSurface).
class SurfacePresenter final : public Presenter {
public:
    explicit SurfacePresenter(SDL_Window* window) : m_window(window) {}

    void present(const Surface& frame, int zoom) override;
    void reshow() override;
    Surface presentedPixels() override;

private:
    SDL_Window* m_window;
    // The area the last present covered with pixels; the rest of the surface is black.
    int m_coveredWidth = -1;
    int m_coveredHeight = -1;
    SDL_Surface* m_coveredSurface = nullptr;
};

// Through a streaming texture of an SDL renderer, `top` pixels below the renderer's top edge
// (where a menu bar sits). It fills the texture; whoever owns the renderer composes the scene
// with draw() and presents it.
class TexturePresenter final {
public:
    explicit TexturePresenter(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TexturePresenter();
    TexturePresenter(const TexturePresenter&) = delete;
    TexturePresenter& operator=(const TexturePresenter&) = delete;

    // Scales `frame` into the texture, sized to what fits below `top`.
    void upload(const Surface& frame, int zoom, int top);
    // Copies the texture to the renderer at (0, top).
    void draw(int top) const;
    // The renderer's pixels below `top`, opaque ARGB (after the scene was drawn).
    Surface readBack(int top) const;

private:
    SDL_Renderer* m_renderer;
    SDL_Texture* m_screen = nullptr;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};

} // namespace kxemu::platform
