// The OpenGL side of Renderer2D: what a Graphics draws on the phone screen in OpenGL mode.
// Fills, lines, outlines, clip and colour go to GLMaster; what GLMaster has no primitive for
// (arcs, round rectangles, polygons, pictures, the system font) is drawn by the software
// rasterizer, clipped by the clip in force, into a transparent layer of the screen's size, and
// the layer goes on the screen with one glDrawPixels when a GLMaster primitive comes or the
// frame ends. So it shows what software mode draws, pixel for pixel, and a run of pictures
// costs one transfer: on llvmpipe the typical frame of raster_bench took 19 ms with one
// glDrawPixels per picture and 5 ms with the layer.
//
// Threads: OpenGL runs only on the thread that owns the context. A game drawing from its own
// thread has its calls posted to GlThreadCalls (the layer's pixels copied) and the OpenGL
// thread runs them; calls made on the OpenGL thread run at once, after what is queued.
//
// Games written for OpenGL mode rely on its quirks, so they stay: the translation is not
// applied (coordinates are screen pixels), and clipRect does not narrow the clip (it prints
// "TODO: clipRect").
#pragma once

#include "render2d/Renderer2D.h"

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

namespace kxemu::render2d {

class GlRenderer2D final : public Renderer2D {
public:
    void setColor(std::uint32_t argb) override;
    void setGameColor(std::uint32_t rgb) override;
    void translate(int, int) override {}
    void setClip(int x, int y, int width, int height) override;
    void clipRect(int x, int y, int width, int height) override;

    void fillRect(int x, int y, int width, int height) override;
    void drawRect(int x, int y, int width, int height) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void fillArc(int x, int y, int width, int height, int startAngle, int arcAngle) override;
    void drawArc(int x, int y, int width, int height, int startAngle, int arcAngle) override;
    void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override;
    void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override;
    void fillPolygon(const int* xs, const int* ys, int count) override;

    void drawImage(const platform::PixelView& src, int x, int y, platform::AlphaMode mode) override;
    void drawRegion(const platform::PixelView& src, int sx, int sy, int width, int height,
                    platform::Orientation orientation, int x, int y) override;
    void drawImage(const platform::PixelView& src, int dx1, int dy1, int dx2, int dy2, int sx1,
                   int sy1, int sx2, int sy2) override;
    void drawWithRaster(int left, int top, int right, int bottom,
                        const std::function<void(platform::DrawContext&)>& draw) override;

    // What waits in the layer is queued for the screen: the frame is drawn (before the
    // drawing thread hands it over), or other drawing (3D) goes to the screen next.
    void finishFrame();
    // The canvas has a new size (rotation): the drawable's projection follows.
    void resizeDisplay(int width, int height);

    // Puts `picture` on the screen with its top-left corner at (x, y), blended with its alpha,
    // not scissored (OpenGL thread).
    static void blit(const platform::Surface& picture, int x, int y);

private:
    // The colour of what the software rasterizer draws: the game's colour, opaque, as the
    // software renderer uses it. Atomic: the emulator thread may draw between a game's frames.
    std::atomic<std::uint32_t> m_rasterColor{0xFF000000u};

    // The layer: what was rasterized since the last GLMaster primitive, with the bounds it
    // covers (empty when x1 <= x0), and the clip it was drawn with.
    struct Bounds {
        int x0 = std::numeric_limits<int>::max();
        int y0 = std::numeric_limits<int>::max();
        int x1 = std::numeric_limits<int>::min();
        int y1 = std::numeric_limits<int>::min();
    };
    std::mutex m_layerMutex;
    platform::Surface m_layer;
    Bounds m_dirty;
    // The clip as set; until the first setClip, the whole canvas.
    bool m_clipSet = false;
    int m_clipX = 0;
    int m_clipY = 0;
    int m_clipWidth = 0;
    int m_clipHeight = 0;

    void submit(std::function<void()> command);
    // Rasterizes `draw` into the layer; `left` .. `bottom` bound what it draws.
    void drawRasterized(long long left, long long top, long long right, long long bottom,
                        const std::function<void(platform::DrawContext&)>& draw);
    // Queues the layer's drawn part for the screen and clears it (m_layerMutex held).
    void sealLayer();
};

} // namespace kxemu::render2d
