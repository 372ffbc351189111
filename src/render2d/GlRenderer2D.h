// The OpenGL side of Renderer2D: what a Graphics draws on the phone screen in OpenGL mode.
// Fills, lines, outlines, clip and colour go to GLMaster; what GLMaster has no primitive for
// (arcs, round rectangles, polygons, pictures, the system font) is drawn by the software
// rasterizer into a transparent picture of the shape's bounds and put on the screen with
// glDrawPixels, so it shows what software mode draws, pixel for pixel.
//
// Threads: OpenGL runs only on the thread that owns the context. A game drawing from its own
// thread has its calls queued (pictures copied at the call) and the OpenGL thread runs them
// with runPending(); calls made on the OpenGL thread run at once, after what is queued.
//
// As in the OpenGL renderer of the original host, the translation is not applied: coordinates
// are screen pixels, and the clip is not intersected by clipRect ("TODO: clipRect").
#pragma once

#include "render2d/Renderer2D.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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

    // The canvas has a new size (rotation): the drawable's projection follows.
    void resizeDisplay(int width, int height);
    // OpenGL thread: runs the calls other threads queued, in order.
    void runPending();
    // Whether calls wait for runPending.
    bool hasPending() const;

    // Puts `picture` on the screen with its top-left corner at (x, y), blended with its alpha
    // and clipped by the scissor (OpenGL thread).
    static void blit(const platform::Surface& picture, int x, int y);

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
    // The colour of what the software rasterizer draws: the game's colour, opaque, as the
    // software renderer uses it. Atomic: the emulator thread may draw between a game's frames.
    std::atomic<std::uint32_t> m_rasterColor{0xFF000000u};

    void submit(std::function<void()> command);
    // Rasterizes `draw` into a transparent picture of the bounds (cut to the canvas) and
    // queues its blit.
    void drawRasterized(long long left, long long top, long long right, long long bottom,
                        const std::function<void(platform::DrawContext&)>& draw);
};

} // namespace kxemu::render2d
