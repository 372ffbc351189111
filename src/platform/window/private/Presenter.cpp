// The two software-scaled present paths of the SDL window.
#include "platform/window/private/Presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kxemu::platform {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// True when the surface stores pixels as 32-bit 0x??RRGGBB words, as our frames are.
bool isNativeLayout(const SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u &&
           format->Gmask == 0x0000FF00u && format->Bmask == 0x000000FFu;
}

// Writes the first `width` pixels of a row scaled by `zoom`, opaque: each source pixel becomes
// `zoom` copies. Walking the source rather than dividing every output x by the zoom keeps a
// division out of a loop that runs for every row of every frame.
void widenRow(std::uint32_t* out, const std::uint32_t* src, int width, int zoom) {
    if (zoom == 1) {
        for (int x = 0; x < width; ++x) {
            out[x] = src[x] | kOpaque;
        }
        return;
    }
    int x = 0;
    for (int i = 0; x < width; ++i) {
        const std::uint32_t pixel = src[i] | kOpaque;
        const int end = std::min(x + zoom, width);
        for (; x < end; ++x) {
            out[x] = pixel;
        }
    }
}

// Writes `frame` scaled by `zoom` into the top-left corner of `dst` (clipped to it).
void scaleInto(std::uint32_t* dst, int dstPitch, int dstWidth, int dstHeight, const Surface& frame,
               int zoom) {
    const int coveredWidth = std::min(frame.width() * zoom, dstWidth);
    const int coveredHeight = std::min(frame.height() * zoom, dstHeight);
    const std::size_t rowBytes = static_cast<std::size_t>(coveredWidth) * sizeof(std::uint32_t);
    for (int y = 0; y < coveredHeight; y += zoom) {
        const std::uint32_t* src = frame.row(y / zoom);
        std::uint32_t* out = dst + static_cast<std::size_t>(y) * dstPitch;
        widenRow(out, src, coveredWidth, zoom);
        const int copies = std::min(zoom, coveredHeight - y);
        for (int k = 1; k < copies; ++k) {
            std::memcpy(out + static_cast<std::size_t>(k) * dstPitch, out, rowBytes);
        }
    }
}

// Blackens everything of `dst` outside the covered top-left width x height.
void clearOutside(std::uint32_t* dst, int dstPitch, int dstWidth, int dstHeight, int coveredWidth,
                  int coveredHeight) {
    for (int y = 0; y < dstHeight; ++y) {
        std::uint32_t* row = dst + static_cast<std::size_t>(y) * dstPitch;
        const int from = y < coveredHeight ? coveredWidth : 0;
        std::fill(row + from, row + dstWidth, kOpaque);
    }
}

void makeOpaque(Surface& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        std::uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            row[x] |= kOpaque;
        }
    }
}

} // namespace

// ---- Window surface -------------------------------------------------------------------------

void SurfacePresenter::present(const Surface& frame, int zoom) {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) {
        return;
    }
    zoom = std::max(zoom, 1);
    const bool native = isNativeLayout(surface);
    // Surfaces of other layouts get the frame through a staging copy in our layout.
    std::vector<std::uint32_t> staging;
    std::uint32_t* pixels = nullptr;
    int pitch = surface->w;
    if (native) {
        if (SDL_MUSTLOCK(surface)) {
            SDL_LockSurface(surface);
        }
        pixels = static_cast<std::uint32_t*>(surface->pixels);
        pitch = surface->pitch / 4;
    } else {
        staging.assign(static_cast<std::size_t>(surface->w) * surface->h, kOpaque);
        pixels = staging.data();
    }
    const int coveredWidth = std::min(frame.width() * zoom, surface->w);
    const int coveredHeight = std::min(frame.height() * zoom, surface->h);
    if (!native || surface != m_coveredSurface || coveredWidth != m_coveredWidth ||
        coveredHeight != m_coveredHeight) {
        clearOutside(pixels, pitch, surface->w, surface->h, coveredWidth, coveredHeight);
        m_coveredSurface = native ? surface : nullptr;
        m_coveredWidth = coveredWidth;
        m_coveredHeight = coveredHeight;
    }
    scaleInto(pixels, pitch, surface->w, surface->h, frame, zoom);
    if (native) {
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
    } else {
        SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, staging.data(),
                          surface->w * 4, surface->format->format, surface->pixels, surface->pitch);
    }
    reshow();
}

void SurfacePresenter::reshow() {
    SDL_UpdateWindowSurface(m_window);
}

Surface SurfacePresenter::presentedPixels() {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) {
        return {};
    }
    Surface copy(surface->w, surface->h);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                      surface->pitch, SDL_PIXELFORMAT_ARGB8888, copy.pixels(), copy.pitch() * 4);
    if (surface->format->Amask == 0) {
        makeOpaque(copy);
    }
    return copy;
}

// ---- Renderer texture -----------------------------------------------------------------------

TexturePresenter::~TexturePresenter() {
    if (m_screen) {
        SDL_DestroyTexture(m_screen);
    }
}

void TexturePresenter::upload(const Surface& frame, int zoom, int top) {
    zoom = std::max(zoom, 1);
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight);
    const int width = std::min(frame.width() * zoom, outputWidth);
    const int height = std::min(frame.height() * zoom, std::max(outputHeight - top, 0));
    if (width != m_screenWidth || height != m_screenHeight) {
        if (m_screen) {
            SDL_DestroyTexture(m_screen);
            m_screen = nullptr;
        }
        m_screenWidth = width;
        m_screenHeight = height;
        if (width > 0 && height > 0) {
            m_screen = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height);
            SDL_SetTextureBlendMode(m_screen, SDL_BLENDMODE_NONE);
        }
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (m_screen && SDL_LockTexture(m_screen, nullptr, &pixels, &pitch) == 0) {
        // The texture is filled at the window's scale, so the renderer copies it 1:1 and the
        // blocks are as exact as on the surface path.
        scaleInto(static_cast<std::uint32_t*>(pixels), pitch / 4, width, height, frame, zoom);
        SDL_UnlockTexture(m_screen);
    }
}

void TexturePresenter::draw(int top) const {
    if (m_screen) {
        const SDL_Rect below{0, top, m_screenWidth, m_screenHeight};
        SDL_RenderCopy(m_renderer, m_screen, nullptr, &below);
    }
}

Surface TexturePresenter::readBack(int top) const {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight);
    const SDL_Rect area{0, top, outputWidth, std::max(outputHeight - top, 0)};
    Surface copy(area.w, area.h);
    if (area.w > 0 && area.h > 0) {
        SDL_RenderReadPixels(m_renderer, &area, SDL_PIXELFORMAT_ARGB8888, copy.pixels(),
                             copy.pitch() * 4);
    }
    makeOpaque(copy);
    return copy;
}

} // namespace kxemu::platform
