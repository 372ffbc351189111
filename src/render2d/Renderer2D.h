// What a MIDP Graphics draws with: colour, translation, clip, shapes and picture blits. The
// software renderer draws into a raster; the OpenGL renderer of the phone screen draws the
// same calls through OpenGL. Graphics keeps the state the game reads back (its clip, colour
// and translation as set) and forwards every drawing call here.
//
// Coordinates are phone pixels relative to the current translation; colours are 0xAARRGGBB,
// not premultiplied. Contracts are those of platform::DrawContext, which the software side is.
#pragma once

#include "platform/raster/DrawContext.h"
#include "platform/raster/PixelView.h"

#include <cstdint>
#include <functional>

namespace kxemu::render2d {

class Renderer2D {
public:
    virtual ~Renderer2D() = default;

    virtual void setColor(std::uint32_t argb) = 0;
    // The colour a game gives Graphics.setColor: 0xRRGGBB, or with an alpha byte that the
    // software side ignores (it draws opaque) and the OpenGL side of the phone screen uses.
    virtual void setGameColor(std::uint32_t rgb) { setColor(rgb | 0xFF000000u); }
    // Moves the origin of every later call by (dx, dy).
    virtual void translate(int dx, int dy) = 0;
    // Replaces the clip by the rectangle; intersects it with the rectangle.
    virtual void setClip(int x, int y, int width, int height) = 0;
    virtual void clipRect(int x, int y, int width, int height) = 0;

    virtual void fillRect(int x, int y, int width, int height) = 0;
    virtual void drawRect(int x, int y, int width, int height) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    // Angles in degrees, counter-clockwise from 3 o'clock; the ellipse fits the rectangle.
    virtual void fillArc(int x, int y, int width, int height, int startAngle, int arcAngle) = 0;
    virtual void drawArc(int x, int y, int width, int height, int startAngle, int arcAngle) = 0;
    virtual void fillRoundRect(int x, int y, int width, int height, int arcWidth,
                               int arcHeight) = 0;
    virtual void drawRoundRect(int x, int y, int width, int height, int arcWidth,
                               int arcHeight) = 0;
    // The polygon through the `count` points (even-odd rule).
    virtual void fillPolygon(const int* xs, const int* ys, int count) = 0;

    // The whole picture with its top-left corner at (x, y).
    virtual void drawImage(const platform::PixelView& src, int x, int y,
                           platform::AlphaMode mode) = 0;
    // The source region turned and mirrored as `orientation` says, top-left corner at (x, y).
    virtual void drawRegion(const platform::PixelView& src, int sx, int sy, int width, int height,
                            platform::Orientation orientation, int x, int y) = 0;
    // The source rectangle (sx1, sy1)-(sx2, sy2) scaled into (dx1, dy1)-(dx2, dy2); corners in
    // the opposite order on one side mirror along that axis.
    virtual void drawImage(const platform::PixelView& src, int dx1, int dy1, int dx2, int dy2,
                           int sx1, int sy1, int sx2, int sy2) = 0;

    // Runs `draw` on a raster drawing context whose drawing lands on this renderer's target,
    // for what only the raster side can draw (the system font). `draw` must stay inside the
    // rectangle (left, top)-(right, bottom) in current coordinates; outside it may be lost.
    virtual void drawWithRaster(int left, int top, int right, int bottom,
                                const std::function<void(platform::DrawContext&)>& draw) = 0;

    // The raster drawing context underneath, for text drawn straight into the raster; null
    // when this renderer does not draw into a raster.
    virtual platform::DrawContext* raster() { return nullptr; }
};

} // namespace kxemu::render2d
