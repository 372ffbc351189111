// Nokia's DirectGraphics in software: manipulated image blits and ARGB shapes on the drawing
// context of the Graphics it was made for.
#include "vendor/kxemu/private/DirectGraphicsImpl.h"

#include "core/Log.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "vendor/kxemu/private/ClassOpenTrace.h"

#include <algorithm>
#include <cstdint>

namespace kxemu {

using com::nokia::mid::ui::DirectGraphics;
using java::lang::Array;
using java::lang::String;
using platform::Orientation;

namespace {

// constinit has this built at compile time, so touch() works even when called during another
// file's static initialisation.
constinit ClassOpenTrace g_classOpen{"com.nokia.mid.ui.DirectGraphics"};

// Mask of both flip bits; clearing it from a manipulation leaves the rotation alone.
constexpr jint kFlips = DirectGraphics::FLIP_HORIZONTAL | DirectGraphics::FLIP_VERTICAL;

// Where each destination pixel of the manipulated picture reads the source. The flips mirror
// the source picture first; the rotation then turns the result counter-clockwise, so a quarter
// turn swaps the axes and mirrors the source column (90) or row (270). A rotation that is not
// a multiple of a quarter turn leaves the picture as it is.
Orientation orientationOf(jint manipulation) {
    const bool flipX = (manipulation & DirectGraphics::FLIP_HORIZONTAL) != 0;
    const bool flipY = (manipulation & DirectGraphics::FLIP_VERTICAL) != 0;
    switch (manipulation & ~kFlips) {
    case 0:
        return Orientation{false, flipX, flipY};
    case DirectGraphics::ROTATE_90:
        return Orientation{true, !flipX, flipY};
    // A half turn mirrors both axes, so a requested flip cancels one of them: FLIP_HORIZONTAL with
    // ROTATE_180 gives {false, false, true}, a vertical mirror only.
    case DirectGraphics::ROTATE_180:
        return Orientation{false, !flipX, !flipY};
    case DirectGraphics::ROTATE_270:
        return Orientation{true, flipX, !flipY};
    // The flips are dropped here too: FLIP_HORIZONTAL combined with 45 draws the plain picture.
    default:
        return Orientation{};
    }
}

// The nPoints values from `offset` must lie inside the array.
void requirePoints(const Array<jint>& points, jint offset, jint nPoints, const char* name) {
    if (points.isNull()) {
        throw java::lang::NullPointerException(String("DirectGraphics: ") + name + " is null");
    }
    // Subtracting nPoints from the length avoids the overflow that offset + nPoints could have,
    // and the sign tests come first so that the subtraction itself cannot overflow. With length 6
    // and 3 points, offsets 0 to 3 pass; zero points may start at the very end.
    if (offset < 0 || nPoints < 0 || offset > points.length() - nPoints) {
        throw java::lang::ArrayIndexOutOfBoundsException(
            String("DirectGraphics: ") + String::valueOf(nPoints) + " points from " + name + "[" +
            String::valueOf(offset) + "] outside its length " + String::valueOf(points.length()));
    }
}

} // namespace

DirectGraphicsImpl::DirectGraphicsImpl(std::shared_ptr<javax::microedition::lcdui::Graphics> g)
    : gfx(std::move(g)) {
    // Runs before the null test, so the class trace is logged even when the constructor then
    // throws. The parameter g has been moved from by now; only gfx may be used.
    g_classOpen.touch();
    if (!gfx) {
        throw java::lang::NullPointerException("DirectUtils.getDirectGraphics: graphics is null");
    }
    // The shared pointer is kept because sg may point inside the renderer, as
    // SoftwareRenderer2D::raster() does. Both are taken once, so a renderer the Graphics switches
    // to later is not picked up.
    m_renderer = gfx->getGraphics();
    sg = m_renderer ? m_renderer->raster() : nullptr;
}

void DirectGraphicsImpl::drawImage(const std::shared_ptr<javax::microedition::lcdui::Image>& img,
                                   jint x, jint y, jint, jint manipulation) {
    if (!img) {
        throw java::lang::NullPointerException("DirectGraphics.drawImage: image is null");
    }
    // Only the exact quarter turns are logged; one combined with a flip is drawn without a log
    // line.
    if (manipulation == ROTATE_90) {
        Log::println("DirectGraphics - drawImage(ROTATE_90)");
    } else if (manipulation == ROTATE_270) {
        Log::println("DirectGraphics - drawImage(ROTATE_270)");
    }
    const platform::Surface* pixels = img->emuPixels();
    if (!pixels) {
        return;
    }
    // A quarter turn swaps width and height; the larger side bounds both.
    const long long side = std::max(pixels->width(), pixels->height());
    // The sum is done in long long, so an x near the int limit does not overflow. A 20 x 30
    // picture at (5, 5) gets the bounds (5, 5)-(35, 35), which hold it both upright and turned.
    drawOnTarget(x, y, x + side, y + side, [&](platform::DrawContext& context) {
        context.drawRegion(pixels->view(), 0, 0, pixels->width(), pixels->height(),
                           orientationOf(manipulation), x, y);
    });
}

void DirectGraphicsImpl::drawPixels(const Array<jbyte>&, const Array<jbyte>&, jint, jint, jint,
                                    jint, jint, jint, jint, jint) {
    Log::println("DirectGraphics - drawPixels");
}

void DirectGraphicsImpl::drawPixels(const Array<jint>&, bool, jint, jint, jint, jint, jint, jint,
                                    jint, jint) {
    Log::println("DirectGraphics - drawPixels");
}

void DirectGraphicsImpl::drawPixels(const Array<jshort>&, bool, jint, jint, jint, jint, jint, jint,
                                    jint, jint) {
    Log::println("DirectGraphics - drawPixels");
}

void DirectGraphicsImpl::drawPolygon(const Array<jint>& xPoints, jint xOffset,
                                     const Array<jint>& yPoints, jint yOffset, jint nPoints,
                                     jint argbColor) {
    drawPolygonPoints(xPoints, xOffset, yPoints, yOffset, nPoints, argbColor, Shape::Outline);
}

void DirectGraphicsImpl::fillPolygon(const Array<jint>& xPoints, jint xOffset,
                                     const Array<jint>& yPoints, jint yOffset, jint nPoints,
                                     jint argbColor) {
    drawPolygonPoints(xPoints, xOffset, yPoints, yOffset, nPoints, argbColor, Shape::Filled);
}

void DirectGraphicsImpl::drawTriangle(jint x1, jint y1, jint x2, jint y2, jint x3, jint y3,
                                      jint argbColor) {
    // The three corners sit in local arrays of known length, so the triangle forms go straight to
    // drawPoints without the array checks.
    const jint xs[] = {x1, x2, x3};
    const jint ys[] = {y1, y2, y3};
    drawPoints(xs, ys, 3, argbColor, Shape::Outline);
}

void DirectGraphicsImpl::fillTriangle(jint x1, jint y1, jint x2, jint y2, jint x3, jint y3,
                                      jint argbColor) {
    const jint xs[] = {x1, x2, x3};
    const jint ys[] = {y1, y2, y3};
    drawPoints(xs, ys, 3, argbColor, Shape::Filled);
}

void DirectGraphicsImpl::drawPolygonPoints(const Array<jint>& xPoints, jint xOffset,
                                           const Array<jint>& yPoints, jint yOffset, jint nPoints,
                                           jint argbColor, Shape shape) {
    // Both arrays are checked before anything is drawn, and before drawPoints returns early for no
    // points, so a null array throws even when nPoints is 0.
    requirePoints(xPoints, xOffset, nPoints, "xPoints");
    requirePoints(yPoints, yOffset, nPoints, "yPoints");
    drawPoints(xPoints.data() + xOffset, yPoints.data() + yOffset, nPoints, argbColor, shape);
}

void DirectGraphicsImpl::drawPoints(const jint* xs, const jint* ys, jint count, jint argbColor,
                                    Shape shape) {
    // minmax_element on an empty range returns its end, which must not be dereferenced below.
    if (count <= 0) {
        return;
    }
    const auto [left, right] = std::minmax_element(xs, xs + count);
    const auto [top, bottom] = std::minmax_element(ys, ys + count);
    // The right and bottom bounds are exclusive, hence the 1: x values from 2 to 9 give 2 and 10.
    // 1LL widens the sum, so a point at the int maximum does not overflow. The lambda holds locals
    // by reference and must therefore run before this call ends.
    drawOnTarget(*left, *top, *right + 1LL, *bottom + 1LL, [&](platform::DrawContext& context) {
        // The context is shared with the Graphics' own drawing, so its colour is saved here and
        // restored after the shape.
        const std::uint32_t previous = context.color();
        context.setColor(static_cast<std::uint32_t>(argbColor));
        if (shape == Shape::Filled) {
            context.fillPolygon(xs, ys, count);
        } else {
            context.drawPolygon(xs, ys, count);
        }
        context.setColor(previous);
    });
}

void DirectGraphicsImpl::drawOnTarget(long long left, long long top, long long right,
                                      long long bottom,
                                      const std::function<void(platform::DrawContext&)>& draw) {
    // With a raster context the bounds are not needed; drawing happens on it at once.
    if (sg) {
        draw(*sg);
        return;
    }
    // Bounds outside the int range are clamped rather than wrapped, so a right edge of 2147483648
    // becomes 2147483647. Without a renderer nothing is drawn.
    if (m_renderer) {
        auto clamp = [](long long v) {
            return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
        };
        m_renderer->drawWithRaster(clamp(left), clamp(top), clamp(right), clamp(bottom), draw);
    }
}

jint DirectGraphicsImpl::getAlphaComponent() {
    // The colour is unsigned, so the shift brings in zeros: 0x80FF0000 gives 128. Without a raster
    // context the answer is 0.
    return sg ? static_cast<jint>(sg->color() >> 24) : 0;
}

jint DirectGraphicsImpl::getNativePixelFormat() {
    Log::println("DirectGraphics - getNativePixelFormat");
    return 0;
}

void DirectGraphicsImpl::getPixels(const Array<jbyte>&, const Array<jbyte>&, jint, jint, jint, jint,
                                   jint, jint, jint) {
    Log::println("DirectGraphics - getPixels");
}

void DirectGraphicsImpl::getPixels(const Array<jint>&, jint, jint, jint, jint, jint, jint, jint) {
    Log::println("DirectGraphics - getPixels");
}

void DirectGraphicsImpl::getPixels(const Array<jshort>&, jint, jint, jint, jint, jint, jint, jint) {
    Log::println("DirectGraphics - getPixels");
}

void DirectGraphicsImpl::setARGBColor(jint argbColor) {
    // Unlike the colour of a shape call, this one stays in the context and is what
    // getAlphaComponent reads. Without a raster context the call has no effect.
    if (sg) {
        sg->setColor(static_cast<std::uint32_t>(argbColor));
    }
}

} // namespace kxemu
