// The drawing context of a raster Surface: colour (with alpha), clip, translation, lines,
// rectangles, arcs, rounded rectangles, polygons and picture blits (plain, mirrored, rotated by
// quarter turns, scaled with nearest-neighbour sampling), all composited source-over.
//
// Coverage follows the desktop Java 2D library without antialiasing: a filled rectangle covers
// w x h pixels, an outline w+1 x h+1, a line both of its end points; filled shapes cover the
// pixels whose centres lie inside the outline after the outline's points are moved to a
// quarter past their pixel corner.
#pragma once

#include "platform/raster/PixelView.h"
#include "platform/raster/ShapeRasterizer.h"
#include "platform/raster/Surface.h"

#include <cstdint>

namespace kxemu::platform {

// How a blit maps a w x h source region onto the destination. Destination pixel (u, v)
// takes source pixel (i, j) with i = u, j = v, or i = v, j = u when `swapAxes` (the picture
// turned by a quarter turn; the destination is then h x w); `flipX` then mirrors i
// (i -> w-1-i) and `flipY` mirrors j (j -> h-1-j).
struct Orientation {
    bool swapAxes = false;
    bool flipX = false;
    bool flipY = false;
};

// What a blit does with the source's alpha byte.
enum class AlphaMode {
    Blend,       // source-over with the source's alpha
    ForceOpaque, // every source pixel replaces the destination with alpha 0xFF
};

class DrawContext {
public:
    // A context that draws nothing (no target).
    DrawContext() = default;
    // Draws into `target` (not owned; it must outlive the context): clip = whole target,
    // no translation, colour opaque black.
    explicit DrawContext(Surface* target);

    Surface* target() const { return m_target; }

    void setColor(std::uint32_t argb) { m_color = argb; }
    std::uint32_t color() const { return m_color; }

    // Moves the origin of every later call by (dx, dy).
    void translate(int dx, int dy);
    int translateX() const { return m_translateX; }
    int translateY() const { return m_translateY; }

    // Replaces the clip by the rectangle (in current coordinates); a width or height of 0 or
    // less clips everything away.
    void setClip(int x, int y, int width, int height);
    // Intersects the clip with the rectangle.
    void clipRect(int x, int y, int width, int height);
    // The clip's bounds in current coordinates (inside the target); 0 x 0 when empty.
    int clipX() const { return m_clipX0 - m_translateX; }
    int clipY() const { return m_clipY0 - m_translateY; }
    int clipWidth() const { return m_clipX1 - m_clipX0; }
    int clipHeight() const { return m_clipY1 - m_clipY0; }

    void fillRect(int x, int y, int width, int height);
    void drawRect(int x, int y, int width, int height);
    void drawLine(int x1, int y1, int x2, int y2);
    // Angles in degrees, counter-clockwise from 3 o'clock; the ellipse fits the rectangle.
    void fillArc(int x, int y, int width, int height, int startAngle, int arcAngle);
    void drawArc(int x, int y, int width, int height, int startAngle, int arcAngle);
    void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);
    void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight);
    // The polygon through the `count` points (even-odd rule).
    void fillPolygon(const int* xs, const int* ys, int count);
    // The closed outline through the `count` points, each pixel drawn once so that a
    // translucent colour is applied evenly.
    void drawPolygon(const int* xs, const int* ys, int count);

    // The whole picture with its top-left corner at (x, y).
    void drawImage(const PixelView& src, int x, int y, AlphaMode mode = AlphaMode::Blend);
    // The source region (sx, sy, width, height), turned and mirrored as `orientation` says,
    // with the top-left corner of the result at (x, y). Parts of the region outside the
    // picture are not drawn; the rest stays where it would be.
    void drawRegion(const PixelView& src, int sx, int sy, int width, int height,
                    Orientation orientation, int x, int y);
    // The source rectangle with corners (sx1, sy1), (sx2, sy2) into the destination rectangle
    // with corners (dx1, dy1), (dx2, dy2), scaled with nearest-neighbour sampling; corners
    // given in the opposite order on one side mirror the picture along that axis.
    void drawImage(const PixelView& src, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1,
                   int sx2, int sy2);
    // The whole picture scaled to width x height at (x, y).
    void drawImage(const PixelView& src, int x, int y, int width, int height);

private:
    Surface* m_target = nullptr;
    std::uint32_t m_color = 0xFF000000u;
    int m_translateX = 0;
    int m_translateY = 0;
    // Device-space clip, half open, always inside the target.
    int m_clipX0 = 0;
    int m_clipY0 = 0;
    int m_clipX1 = 0;
    int m_clipY1 = 0;
    // Scratch space for shapes, kept between calls so drawing does not allocate.
    ShapeRasterizer m_shapes;

    void fillDeviceRect(long long x0, long long y0, long long x1, long long y1);
    void drawScaled(const PixelView& src, long long dx1, long long dy1, long long dx2,
                    long long dy2, long long sx1, long long sy1, long long sx2, long long sy2);
    void drawOriented(const PixelView& src, long long sx, long long sy, long long width,
                      long long height, Orientation orientation, long long x, long long y,
                      AlphaMode mode);
    // Starts a closed outline through the `count` (at least one) points.
    void tracePolygon(const int* xs, const int* ys, int count,
                      ShapeRasterizer::Placement placement);
    void fillShape(ShapeRasterizer::FillRule rule);
    void strokeShape();
};

} // namespace kxemu::platform
