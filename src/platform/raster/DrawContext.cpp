/*
 * Draws lines, rectangles, arcs, rounded rectangles, polygons and images into a Surface in
 * software. Coordinates are taken relative to a running translation, while the clip is a half-open
 * rectangle in device pixels that stays within the target; pixel writes rely on being cut to it
 * first. Rectangles and axis-parallel lines end in fillDeviceRect, and slanted lines are walked
 * pixel by pixel. Arcs, rounded rectangles and polygons share m_shapes, which needs begin, then
 * the outline, then fillShape or strokeShape. Images of unchanged size go through drawOriented and
 * the others through drawScaled.
 */
#include "platform/raster/DrawContext.h"

#include "platform/raster/private/Compositing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace kxemu::platform {

namespace {

// Integer division truncates towards zero, so an inexact quotient of operands with different signs
// is lowered by one: -7 / 2 gives -3 and becomes -4.
long long floorDiv(long long num, long long den) {
    const long long q = num / den;
    return (num % den != 0 && ((num < 0) != (den < 0))) ? q - 1 : q;
}

// Adds as unsigned because signed overflow is undefined; the sum wraps, so INT_MAX + 1 becomes
// INT_MIN.
int wrapAdd(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

// Control-point distance for a cubic curve approximating an arc of `increment` radians.
double arcControlFactor(double increment) {
    // sin(h) / (1 + cos(h)) equals tan(h / 2), so this is 4/3 * tan(increment / 4). A quarter turn
    // gives 4/3 * 0.4142 = 0.5523. The sign follows the increment, and zero gives zero.
    const double half = increment / 2.0;
    return 4.0 / 3.0 * std::sin(half) / (1.0 + std::cos(half));
}

// Nearest-neighbour source index for consecutive destination pixels: the source coordinate
// of the destination pixel centre, floor((2 * (d - d1) + 1) * s / (2 * dd)) from s1, stepped
// exactly with a quotient and a remainder.
class NearestStepper {
public:
    // destSpan must not be zero, as it becomes the divisor. Three source pixels over two
    // destination pixels: the numerator is 3 and m_den 4, so index 0 with remainder 3; the step of
    // 6 splits into 1 and 2, and next() reaches index 2 with remainder 1.
    NearestStepper(long long firstOffset, long long sourceSpan, long long destSpan) {
        // Offset and span can each need more than 32 bits, so their product may not fit in 64.
        __int128 num = (2 * static_cast<__int128>(firstOffset) + 1) * sourceSpan;
        long long step = 2 * sourceSpan;
        m_den = 2 * destSpan;
        // A mirrored destination has a negative span. Negating all three values keeps the fraction
        // and the step the same but makes the divisor positive, which the remainder logic needs.
        if (m_den < 0) {
            m_den = -m_den;
            num = -num;
            step = -step;
        }
        __int128 quotient = num / m_den;
        // Rounds down instead of towards zero, so that m_remainder starts in [0, m_den).
        if (num % m_den < 0) {
            --quotient;
        }
        m_quotient = static_cast<long long>(quotient);
        m_remainder = static_cast<long long>(num - quotient * m_den);
        m_stepQuotient = floorDiv(step, m_den);
        m_stepRemainder = step - m_stepQuotient * m_den;
    }
    long long index() const { return m_quotient; }
    void next() {
        m_quotient += m_stepQuotient;
        m_remainder += m_stepRemainder;
        // Both remainders are below m_den, so their sum is below twice that and one carry is
        // enough.
        if (m_remainder >= m_den) {
            m_remainder -= m_den;
            ++m_quotient;
        }
    }

private:
    long long m_den = 1;
    long long m_quotient = 0;
    long long m_remainder = 0;
    long long m_stepQuotient = 0;
    long long m_stepRemainder = 0;
};

} // namespace

DrawContext::DrawContext(Surface* target) : m_target(target) {
    if (m_target) {
        m_clipX1 = m_target->width();
        m_clipY1 = m_target->height();
    }
}

// The clip is held in device coordinates, so it stays where it is when the translation changes.
void DrawContext::translate(int dx, int dy) {
    m_translateX = wrapAdd(m_translateX, dx);
    m_translateY = wrapAdd(m_translateY, dy);
}

// Goes back to the whole target before intersecting, so unlike clipRect it can also enlarge the
// clip.
void DrawContext::setClip(int x, int y, int width, int height) {
    m_clipX0 = 0;
    m_clipY0 = 0;
    m_clipX1 = m_target ? m_target->width() : 0;
    m_clipY1 = m_target ? m_target->height() : 0;
    clipRect(x, y, width, height);
}

void DrawContext::clipRect(int x, int y, int width, int height) {
    const long long x0 = static_cast<long long>(x) + m_translateX;
    const long long y0 = static_cast<long long>(y) + m_translateY;
    if (width <= 0 || height <= 0) {
        // An empty rectangle collapses the clip to zero size at its own corner, which keeps the
        // lower edge from passing the upper one.
        m_clipX1 = m_clipX0;
        m_clipY1 = m_clipY0;
        return;
    }
    // The lower edges are clamped first and then bound the upper ones, so the clip never turns
    // inside out. With a clip of 0 to 100, a rectangle from 150 to 170 gives 100 to 100, which is
    // empty.
    m_clipX0 = static_cast<int>(std::clamp<long long>(x0, m_clipX0, m_clipX1));
    m_clipY0 = static_cast<int>(std::clamp<long long>(y0, m_clipY0, m_clipY1));
    m_clipX1 = static_cast<int>(std::clamp<long long>(x0 + width, m_clipX0, m_clipX1));
    m_clipY1 = static_cast<int>(std::clamp<long long>(y0 + height, m_clipY0, m_clipY1));
}

// Takes half-open device coordinates, with the translation already added. After the cut the values
// lie within the clip, so they fit an int again; an empty clip returns before m_target is touched.
void DrawContext::fillDeviceRect(long long x0, long long y0, long long x1, long long y1) {
    const long long left = std::max<long long>(x0, m_clipX0);
    const long long top = std::max<long long>(y0, m_clipY0);
    const long long right = std::min<long long>(x1, m_clipX1);
    const long long bottom = std::min<long long>(y1, m_clipY1);
    if (left >= right || top >= bottom) {
        return;
    }
    for (int row = static_cast<int>(top); row < bottom; ++row) {
        compositing::fillRow(m_target->row(row) + left, static_cast<int>(right - left), m_color);
    }
}

void DrawContext::fillRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // In 64 bits the translation and the size can be added without overflow.
    const long long x0 = static_cast<long long>(x) + m_translateX;
    const long long y0 = static_cast<long long>(y) + m_translateY;
    fillDeviceRect(x0, y0, x0 + width, y0 + height);
}

void DrawContext::drawRect(int x, int y, int width, int height) {
    if (width < 0 || height < 0) {
        return;
    }
    const long long x0 = static_cast<long long>(x) + m_translateX;
    const long long y0 = static_cast<long long>(y) + m_translateY;
    // A flat outline is a line one pixel thick: width 0 and height 5 fill 1 x 6 pixels, and 0 x 0
    // a single pixel. The four edges below need both sides to be at least 1 to stay apart.
    if (width == 0 || height == 0) {
        fillDeviceRect(x0, y0, x0 + width + 1, y0 + height + 1);
        return;
    }
    // Four edges that never overlap, so a translucent colour is applied once per pixel.
    fillDeviceRect(x0, y0, x0 + width, y0 + 1);
    // Each edge owns one corner and leaves the next to its neighbour. For width 3 and height 2 the
    // edges hold 3, 2, 3 and 2 pixels, the 10 border pixels of a 4 x 3 block.
    fillDeviceRect(x0 + width, y0, x0 + width + 1, y0 + height);
    fillDeviceRect(x0 + 1, y0 + height, x0 + width + 1, y0 + height + 1);
    fillDeviceRect(x0, y0 + 1, x0 + 1, y0 + height + 1);
}

void DrawContext::drawLine(int x1, int y1, int x2, int y2) {
    long long ax = static_cast<long long>(x1) + m_translateX;
    long long ay = static_cast<long long>(y1) + m_translateY;
    long long bx = static_cast<long long>(x2) + m_translateX;
    long long by = static_cast<long long>(y2) + m_translateY;
    // Both end points belong to the line, hence the + 1 on the half-open rectangle. Taking these
    // cases out here also leaves major and minor at least 1 below, where both are divisors.
    if (ay == by || ax == bx) {
        fillDeviceRect(std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1,
                       std::max(ay, by) + 1);
        return;
    }
    // Bresenham from the first point: after k steps along the major axis the minor axis has
    // moved round(k * minor / major), halves rounding towards the second point.
    const bool xMajor = std::llabs(bx - ax) >= std::llabs(by - ay);
    // From here on ax and bx are major coordinates and ay and by minor ones, whichever way the
    // line leans.
    if (!xMajor) {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    const long long major = std::llabs(bx - ax);
    const long long minor = std::llabs(by - ay);
    const long long majorStep = bx > ax ? 1 : -1;
    const long long minorStep = by > ay ? 1 : -1;
    // Only the steps whose pixels lie inside the clip are walked: the major coordinate bounds
    // the steps directly, the minor one through the inverse of the rounding above.
    const long long majorLo = xMajor ? m_clipX0 : m_clipY0;
    // The clip is half-open, while these bounds are the last pixels still inside.
    const long long majorHi = (xMajor ? m_clipX1 : m_clipY1) - 1;
    const long long minorLo = xMajor ? m_clipY0 : m_clipX0;
    const long long minorHi = (xMajor ? m_clipY1 : m_clipX1) - 1;
    // Steps count from the first point in the direction of travel. Going right from -10 with the
    // clip starting at 0, first is 10; going left from 120 with the last column at 99, it is 21.
    long long first = std::max<long long>(0, majorStep > 0 ? majorLo - ax : ax - majorHi);
    long long last = std::min(major, majorStep > 0 ? majorHi - ax : ax - majorLo);
    // The same conversion for the minor axis: the range of offsets from ay that stays inside the
    // clip.
    const long long offsetLo = minorStep > 0 ? minorLo - ay : ay - minorHi;
    const long long offsetHi = minorStep > 0 ? minorHi - ay : ay - minorLo;
    // offset(k) >= o  <=>  k >= ceil((2 * major * o - major) / (2 * minor)).
    auto firstStepReaching = [&](long long o) {
        // The product of two coordinate distances can exceed 64 bits.
        const __int128 num = 2 * static_cast<__int128>(major) * o - major;
        const __int128 den = 2 * static_cast<__int128>(minor);
        __int128 q = num / den;
        // Truncation already rounds a negative quotient up, so only a positive remainder needs the
        // increment. With major 10, minor 3 and o = 1, 10 / 6 becomes 2: step 1 still has offset 0
        // and step 2 has offset 1.
        if (num % den > 0) {
            ++q;
        }
        return q;
    };
    first = static_cast<long long>(std::max<__int128>(first, firstStepReaching(offsetLo)));
    // The last usable step is the one just before the offset goes past offsetHi.
    last = static_cast<long long>(std::min<__int128>(last, firstStepReaching(offsetHi + 1) - 1));
    if (first > last) {
        return;
    }
    // Enters the line at step first with the offset and error a walk from step 0 would have there,
    // so clipping does not shift any pixel. With major 10, minor 3 and first 5, start is 40,
    // giving offset 2 and error 0.
    const __int128 start = 2 * static_cast<__int128>(first) * minor + major;
    const long long offset = static_cast<long long>(start / (2 * major));
    long long error = static_cast<long long>(start - static_cast<__int128>(offset) * 2 * major);
    const long long m = ax + first * majorStep;
    const long long n = ay + offset * minorStep;
    const std::ptrdiff_t pitch = m_target->pitch();
    // Row and column swap back here: m is the column of a mostly horizontal line but the row of a
    // steep one. The range of steps found above keeps both inside the clip.
    std::uint32_t* pixel =
        xMajor ? m_target->row(static_cast<int>(n)) + m : m_target->row(static_cast<int>(m)) + n;
    const std::ptrdiff_t majorStride = xMajor ? majorStep : majorStep * pitch;
    const std::ptrdiff_t minorStride = xMajor ? minorStep * pitch : minorStep;
    const long long twiceMinor = 2 * minor;
    const long long twiceMajor = 2 * major;
    const std::uint32_t colour = m_color;
    const bool opaque = (colour >> 24) == 255;
    for (long long k = first;; ++k) {
        *pixel = opaque ? colour : compositing::sourceOver(colour, *pixel);
        // Leaving before the advance keeps the pointer from moving beyond the last pixel.
        if (k == last) {
            break;
        }
        pixel += majorStride;
        error += twiceMinor;
        // minor is at most major, so one step along the major axis moves the minor axis by one
        // pixel at most.
        if (error >= twiceMajor) {
            error -= twiceMajor;
            pixel += minorStride;
        }
    }
}

// Spans are written without a further bounds check, so they have to come back already cut to the
// clip passed in.
void DrawContext::fillShape(ShapeRasterizer::FillRule rule) {
    for (const ShapeRasterizer::Span& span :
         m_shapes.fill(rule, m_clipX0, m_clipY0, m_clipX1, m_clipY1)) {
        compositing::fillRow(m_target->row(span.y) + span.x0, span.x1 - span.x0, m_color);
    }
}

// Like the spans, these pixels must already lie inside the clip. Each listed pixel is blended
// once, so a translucent colour would darken a pixel that was listed twice.
void DrawContext::strokeShape() {
    for (const ShapeRasterizer::Pixel& pixel :
         m_shapes.stroke(m_clipX0, m_clipY0, m_clipX1, m_clipY1)) {
        std::uint32_t* p = m_target->row(pixel.y) + pixel.x;
        *p = compositing::sourceOver(m_color, *p);
    }
}

namespace {

// The outline of an arc of the ellipse in (x, y, w, h), as Java 2D's Arc2D describes it:
// up to four cubic curves of equal angle, then for a pie the two radii.
void appendArc(ShapeRasterizer& shape, double x, double y, double w, double h, double start,
               double extent, bool pie) {
    if (w < 0 || h < 0) {
        return;
    }
    const double halfW = w / 2.0;
    const double halfH = h / 2.0;
    const double centreX = x + halfW;
    const double centreY = y + halfH;
    // Angles count anticlockwise while y grows downwards, so both start and extent are negated. A
    // start of 90 becomes -pi / 2, whose sine of -1 gives the top of the ellipse.
    double angle = -start * std::numbers::pi / 180.0;
    const double sweep = -extent;
    int segments = 0;
    double increment = 0;
    double control = 0;
    // A full turn or more is drawn as one ellipse of four quarter curves; the constant is
    // arcControlFactor of a quarter turn, signed by direction.
    if (sweep >= 360.0 || sweep <= -360.0) {
        segments = 4;
        increment = sweep < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
        control = sweep < 0 ? -0.5522847498307933 : 0.5522847498307933;
    } else {
        // No curve spans more than 90 degrees: an extent of 200 gives 3 segments of 66.7 degrees
        // each.
        segments = static_cast<int>(std::ceil(std::abs(sweep) / 90.0));
        increment = (segments > 0 ? sweep / segments : 0) * std::numbers::pi / 180.0;
        control = arcControlFactor(increment);
        // A zero extent leaves no curves, just the start point and, for a pie, the line to the
        // centre.
        if (control == 0) {
            segments = 0;
        }
    }
    // Points are computed in float, like the shape classes of the desktop library.
    auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    shape.moveTo(f(centreX + std::cos(angle) * halfW), f(centreY + std::sin(angle) * halfH));
    for (int k = 0; k < segments; ++k) {
        double relX = std::cos(angle);
        double relY = std::sin(angle);
        // The tangent at an angle is (-relY, relX). The first control point lies control times the
        // tangent after the segment's start, the second the same distance before its end, so
        // neighbouring curves join smoothly.
        const double c1x = centreX + (relX - control * relY) * halfW;
        const double c1y = centreY + (relY + control * relX) * halfH;
        angle += increment;
        relX = std::cos(angle);
        relY = std::sin(angle);
        shape.cubicTo(f(c1x), f(c1y), f(centreX + (relX + control * relY) * halfW),
                      f(centreY + (relY - control * relX) * halfH), f(centreX + relX * halfW),
                      f(centreY + relY * halfH));
    }
    // Without the radii the outline stays open, as drawArc needs for stroking the curve alone.
    if (pie) {
        shape.lineTo(f(centreX), f(centreY));
        shape.closePath();
    }
}

// The outline of a rectangle with elliptic corners of arcW x arcH, clockwise from the top of
// the left edge, as Java 2D's RoundRectangle2D describes it.
void appendRoundRect(ShapeRasterizer& shape, double x, double y, double w, double h, double arcW,
                     double arcH) {
    // Corners are limited to the rectangle's size, so opposite ones can meet but not overlap: an
    // arcW of 30 on a width of 10 counts as 10. The sign of the arc size is ignored, while a
    // negative width or height makes aw or ah negative and adds no outline.
    const double aw = std::min(w, std::abs(arcW));
    const double ah = std::min(h, std::abs(arcH));
    if (aw < 0 || ah < 0) {
        return;
    }
    // (1 - kappa) / 2: where the curve's control points sit along the corner's box.
    constexpr double kAngle = std::numbers::pi / 4.0;
    // In numbers, a is 0.2929, b is 1 and c is 0.7071, which makes acv 0.2239.
    const double a = 1.0 - std::cos(kAngle);
    const double b = std::tan(kAngle);
    const double c = std::sqrt(1.0 + b * b) - 1 + a;
    const double acv = (1.0 - 4.0 / 3.0 * a * b / c) / 2.0;
    // Each point: x + fx * w + gx * aw, y + fy * h + gy * ah.
    auto px = [&](double fx, double gx) { return static_cast<float>(x + fx * w + gx * aw); };
    auto py = [&](double fy, double gy) { return static_cast<float>(y + fy * h + gy * ah); };
    // The first factor picks the near or far side and the second moves by a share of the corner
    // size, which is a full diameter, so 0.5 is one radius. With x 0, w 10 and aw 4, px(1, -0.5)
    // is 8, where the right corner begins.
    shape.moveTo(px(0, 0), py(0, 0.5));
    shape.lineTo(px(0, 0), py(1, -0.5));
    shape.cubicTo(px(0, 0), py(1, -acv), px(0, acv), py(1, 0), px(0, 0.5), py(1, 0));
    shape.lineTo(px(1, -0.5), py(1, 0));
    shape.cubicTo(px(1, -acv), py(1, 0), px(1, 0), py(1, -acv), px(1, 0), py(1, -0.5));
    shape.lineTo(px(1, 0), py(0, 0.5));
    shape.cubicTo(px(1, 0), py(0, acv), px(1, -acv), py(0, 0), px(1, -0.5), py(0, 0));
    shape.lineTo(px(0, 0.5), py(0, 0));
    shape.cubicTo(px(0, acv), py(0, 0), px(0, 0), py(0, acv), px(0, 0), py(0, 0.5));
    shape.closePath();
}

// Shapes are placed with integer points on pixel centres, polygons snapped a quarter into the
// pixel: the two rules the desktop library applies to its shape and polygon fills.
constexpr auto kShapeSnap = ShapeRasterizer::Placement::HalfShifted;
// Used for filling only; drawPolygon strokes its outline with kShapeSnap.
constexpr auto kPolygonSnap = ShapeRasterizer::Placement::QuarterSnapped;

} // namespace

void DrawContext::fillArc(int x, int y, int width, int height, int startAngle, int arcAngle) {
    if (!m_target) {
        return;
    }
    m_shapes.begin(m_translateX, m_translateY, kShapeSnap);
    appendArc(m_shapes, x, y, width, height, startAngle, arcAngle, true);
    fillShape(ShapeRasterizer::FillRule::NonZero);
}

void DrawContext::drawArc(int x, int y, int width, int height, int startAngle, int arcAngle) {
    if (!m_target) {
        return;
    }
    m_shapes.begin(m_translateX, m_translateY, kShapeSnap);
    appendArc(m_shapes, x, y, width, height, startAngle, arcAngle, false);
    strokeShape();
}

void DrawContext::fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
    if (!m_target) {
        return;
    }
    m_shapes.begin(m_translateX, m_translateY, kShapeSnap);
    appendRoundRect(m_shapes, x, y, width, height, arcWidth, arcHeight);
    fillShape(ShapeRasterizer::FillRule::NonZero);
}

void DrawContext::drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
    if (!m_target) {
        return;
    }
    m_shapes.begin(m_translateX, m_translateY, kShapeSnap);
    appendRoundRect(m_shapes, x, y, width, height, arcWidth, arcHeight);
    strokeShape();
}

// Reads the first point unconditionally, so callers must check count beforehand. closePath joins
// the last point to the first, which need not be repeated.
void DrawContext::tracePolygon(const int* xs, const int* ys, int count,
                               ShapeRasterizer::Placement placement) {
    m_shapes.begin(m_translateX, m_translateY, placement);
    m_shapes.moveTo(xs[0], ys[0]);
    for (int k = 1; k < count; ++k) {
        m_shapes.lineTo(xs[k], ys[k]);
    }
    m_shapes.closePath();
}

void DrawContext::fillPolygon(const int* xs, const int* ys, int count) {
    if (!m_target || count < 3) {
        return;
    }
    tracePolygon(xs, ys, count, kPolygonSnap);
    // With the even-odd rule, areas the outline encloses twice stay empty, such as the middle of a
    // five-pointed star drawn in one stroke.
    fillShape(ShapeRasterizer::FillRule::EvenOdd);
}

void DrawContext::drawPolygon(const int* xs, const int* ys, int count) {
    // Two points are enough here, since a line has pixels to stroke though no area to fill.
    if (!m_target || count < 2) {
        return;
    }
    tracePolygon(xs, ys, count, kShapeSnap);
    strokeShape();
}

void DrawContext::drawImage(const PixelView& src, int x, int y, AlphaMode mode) {
    drawOriented(src, 0, 0, src.width, src.height, Orientation{}, x, y, mode);
}

void DrawContext::drawRegion(const PixelView& src, int sx, int sy, int width, int height,
                             Orientation orientation, int x, int y) {
    drawOriented(src, sx, sy, width, height, orientation, x, y, AlphaMode::Blend);
}

// width and height measure the region in the source; with swapAxes it covers height x width pixels
// in the destination. The region may reach outside the picture, and the parts outside draw
// nothing.
void DrawContext::drawOriented(const PixelView& src, long long sx, long long sy, long long width,
                               long long height, Orientation o, long long x, long long y,
                               AlphaMode mode) {
    if (!m_target || src.empty() || width <= 0 || height <= 0) {
        return;
    }
    // The part of the region inside the picture, relative to the region: [i0, i1) x [j0, j1).
    const long long i0 = std::max<long long>(0, -sx);
    const long long i1 = std::min<long long>(width, src.width - sx);
    const long long j0 = std::max<long long>(0, -sy);
    const long long j1 = std::min<long long>(height, src.height - sy);
    if (i0 >= i1 || j0 >= j1) {
        return;
    }
    // Where that part lands, relative to the destination corner.
    const long long fi0 = o.flipX ? width - i1 : i0;
    // A flip mirrors the interval within the region: with width 5, the columns [2, 5) land on [0,
    // 3).
    const long long fi1 = o.flipX ? width - i0 : i1;
    const long long fj0 = o.flipY ? height - j1 : j0;
    const long long fj1 = o.flipY ? height - j0 : j1;
    // With swapped axes the source rows run down the destination, so its columns take their range
    // from the source's vertical one.
    const long long u0 = o.swapAxes ? fj0 : fi0;
    const long long u1 = o.swapAxes ? fj1 : fi1;
    const long long v0 = o.swapAxes ? fi0 : fj0;
    const long long v1 = o.swapAxes ? fi1 : fj1;
    const long long originX = x + m_translateX;
    const long long originY = y + m_translateY;
    const long long left = std::max<long long>(originX + u0, m_clipX0);
    const long long top = std::max<long long>(originY + v0, m_clipY0);
    const long long right = std::min<long long>(originX + u1, m_clipX1);
    const long long bottom = std::min<long long>(originY + v1, m_clipY1);
    if (left >= right || top >= bottom) {
        return;
    }
    // Source pixel of the first destination pixel, and how the source pointer moves per
    // destination column and row.
    const long long u = left - originX;
    const long long v = top - originY;
    const long long along = o.swapAxes ? v : u; // destination offset along source rows
    const long long across = o.swapAxes ? u : v;
    // Undoes the orientation in reverse order, first the swap and then the flips. In a flipped
    // region of width 5, offset 0 reads source column 4.
    const long long i = o.flipX ? width - 1 - along : along;
    const long long j = o.flipY ? height - 1 - across : across;
    const std::ptrdiff_t stepI = o.flipX ? -1 : 1;
    const std::ptrdiff_t stepJ = o.flipY ? -src.pitch : src.pitch;
    // With swapped axes, moving one destination column moves a whole source row, and moving one
    // destination row moves a single source pixel.
    const std::ptrdiff_t stepU = o.swapAxes ? stepJ : stepI;
    const std::ptrdiff_t stepV = o.swapAxes ? stepI : stepJ;
    const std::uint32_t* source = src.row(static_cast<int>(sy + j)) + (sx + i);
    const int count = static_cast<int>(right - left);
    for (long long row = top; row < bottom; ++row, source += stepV) {
        std::uint32_t* dst = m_target->row(static_cast<int>(row)) + left;
        // ForceOpaque ignores the source alpha, so even transparent pixels replace what was there.
        if (mode == AlphaMode::ForceOpaque) {
            compositing::copyRowOpaque(dst, source, stepU, count);
        } else {
            compositing::blendRow(dst, source, stepU, count);
        }
    }
}

void DrawContext::drawImage(const PixelView& src, int dx1, int dy1, int dx2, int dy2, int sx1,
                            int sy1, int sx2, int sy2) {
    const long long dw = static_cast<long long>(dx2) - dx1;
    const long long dh = static_cast<long long>(dy2) - dy1;
    const long long sw = static_cast<long long>(sx2) - sx1;
    const long long sh = static_cast<long long>(sy2) - sy1;
    // An empty span draws nothing, and stopping here keeps a zero divisor from reaching
    // NearestStepper.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) {
        return;
    }
    // At equal sizes no sampling is needed. An axis is mirrored when just one of its two spans
    // runs backwards: destination 10 to 0 from source 0 to 10 flips, while reversing both cancels
    // out.
    if (std::llabs(dw) == std::llabs(sw) && std::llabs(dh) == std::llabs(sh)) {
        const Orientation o{false, (dw < 0) != (sw < 0), (dh < 0) != (sh < 0)};
        drawOriented(src, std::min(sx1, sx2), std::min(sy1, sy2), std::llabs(sw), std::llabs(sh), o,
                     std::min(dx1, dx2), std::min(dy1, dy2), AlphaMode::Blend);
        return;
    }
    drawScaled(src, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2);
}

// A negative size mirrors the picture: x 20 with width -10 runs from 20 back to 10. The far corner
// wraps if it leaves the int range.
void DrawContext::drawImage(const PixelView& src, int x, int y, int width, int height) {
    drawImage(src, x, y, wrapAdd(x, width), wrapAdd(y, height), 0, 0, src.width, src.height);
}

void DrawContext::drawScaled(const PixelView& src, long long dx1, long long dy1, long long dx2,
                             long long dy2, long long sx1, long long sy1, long long sx2,
                             long long sy2) {
    if (!m_target || src.empty()) {
        return;
    }
    // Either corner may be the smaller one, so the covered area is ordered here, while the
    // steppers below keep the original direction.
    const long long left = std::max<long long>(std::min(dx1, dx2) + m_translateX, m_clipX0);
    const long long top = std::max<long long>(std::min(dy1, dy2) + m_translateY, m_clipY0);
    const long long right = std::min<long long>(std::max(dx1, dx2) + m_translateX, m_clipX1);
    const long long bottom = std::min<long long>(std::max(dy1, dy2) + m_translateY, m_clipY1);
    if (left >= right || top >= bottom) {
        return;
    }
    // Counted from dx1 even when the destination runs backwards, so it can be negative. For dx1 4,
    // dx2 0 and a source of 0 to 4, the leftmost pixel has offset -4 and reads source column 3.
    const long long firstX = left - m_translateX - dx1;
    NearestStepper rows(top - m_translateY - dy1, sy2 - sy1, dy2 - dy1);
    for (long long row = top; row < bottom; ++row, rows.next()) {
        const long long sourceY = sy1 + rows.index();
        // Rows sampled outside the picture leave the destination as it was; continue still runs
        // rows.next(), so later rows keep their place.
        if (sourceY < 0 || sourceY >= src.height) {
            continue;
        }
        const std::uint32_t* source = src.row(static_cast<int>(sourceY));
        std::uint32_t* dst = m_target->row(static_cast<int>(row));
        // Every row restarts from the same first column, so all rows sample the same source
        // columns.
        NearestStepper columns(firstX, sx2 - sx1, dx2 - dx1);
        for (long long column = left; column < right; ++column, columns.next()) {
            const long long sourceX = sx1 + columns.index();
            // The source rectangle is not cut to the picture beforehand, so each sample is checked
            // before it is read.
            if (sourceX >= 0 && sourceX < src.width) {
                dst[column] = compositing::sourceOver(source[sourceX], dst[column]);
            }
        }
    }
}

} // namespace kxemu::platform
