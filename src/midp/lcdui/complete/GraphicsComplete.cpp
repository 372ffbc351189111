// The parts of Graphics that only the complete MIDP 2.0 toolkit has: colour components and
// grey levels, dotted strokes, copyArea and the character drawing calls. Built only with
// KX_COMPLETE_MIDP.
#include "midp/lcdui/Graphics.h"

#include "midp/lcdui/Font.h"

#include <cstdlib>
#include <vector>

namespace javax::microedition::lcdui {

using java::lang::String;

namespace {

// Dotted strokes: two pixels on, two off, counted from the first end point.
constexpr int kDashPixels = 2;

} // namespace

// Adds colour queries, dotted lines, area copying and character drawing on top of the basic
// Graphics calls. The component getters unpack emuColorRGB, while setGrayScale goes through
// setColor. Dotted lines and copied areas go to `sg` directly, and both calls do nothing when it
// is null. The character calls build a String and leave placement to drawString.
jint Graphics::getRedComponent() const {
    return (emuColorRGB >> 16) & 0xFF;
}

jint Graphics::getGreenComponent() const {
    return (emuColorRGB >> 8) & 0xFF;
}

jint Graphics::getBlueComponent() const {
    return emuColorRGB & 0xFF;
}

// The weights add up to 1000, so the result stays within 0..255. Pure red gives 255 * 299 / 1000 =
// 76, as the division drops the remainder.
jint Graphics::getGrayScale() const {
    // Rec. 601 luma weights; equal components give that same value back.
    return (getRedComponent() * 299 + getGreenComponent() * 587 + getBlueComponent() * 114) / 1000;
}

// Only the top eight bits are dropped; the colour is not reduced to fewer levels.
jint Graphics::getDisplayColor(jint color) const {
    return color & 0xFFFFFF;
}

void Graphics::setGrayScale(jint value) {
    // Checked before setColor, so a rejected value leaves the current colour as it was.
    if (value < 0 || value > 255) {
        throw java::lang::IllegalArgumentException(
            "Graphics.setGrayScale: " + String::valueOf(value) + " outside 0..255");
    }
    setColor(value, value, value);
}

void Graphics::setStrokeStyle(jint style) {
    if (style != SOLID && style != DOTTED) {
        throw java::lang::IllegalArgumentException(
            "Graphics.setStrokeStyle: " + String::valueOf(style) + " is neither SOLID nor DOTTED");
    }
    m_strokeStyle = style;
}

void Graphics::drawDottedLine(jint x1, jint y1, jint x2, jint y2) {
    if (!sg) {
        return;
    }
    // Bresenham's walk from (x1, y1) to (x2, y2), both ends included like a solid line.
    const long long dx = std::llabs(static_cast<long long>(x2) - x1);
    // Kept negative so that one error term serves both axes. The 64-bit type matters because the
    // difference of two jint values may not fit in 32 bits.
    const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    long long error = dx + dy;
    long long x = x1;
    long long y = y1;
    // From (0, 0) to (3, 1), dx = 3, dy = -1 and the error starts at 2. The walk visits (0, 0),
    // (1, 0), (2, 1) and (3, 1); the first two are drawn and the last two fall in the gap. k
    // counts visited pixels, so the pattern restarts with every call.
    for (long long k = 0;; ++k) {
        if ((k / kDashPixels) % 2 == 0) {
            sg->fillRect(static_cast<int>(x), static_cast<int>(y), 1, 1);
        }
        // Tested after drawing, so a line whose ends coincide still gets its one pixel.
        if (x == x2 && y == y2) {
            return;
        }
        // Saved before either step, because both tests must see the same error; a diagonal move
        // takes both branches.
        const long long doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void Graphics::copyArea(jint xSrc, jint ySrc, jint width, jint height, jint xDest, jint yDest,
                        jint anchor) {
    kxemu::platform::DrawContext* context = sg ? sg->raster() : nullptr;
    kxemu::platform::Surface* target = context ? context->target() : nullptr;
    if (!target) {
        return;
    }
    // The pixels are read straight from the surface, so the translation has to be added by hand.
    // Working in 64 bits keeps the sums from overflowing before the bounds test.
    const long long left = static_cast<long long>(xSrc) + emuTranslateX;
    const long long top = static_cast<long long>(ySrc) + emuTranslateY;
    if (width < 0 || height < 0 || left < 0 || top < 0 || left + width > target->width() ||
        top + height > target->height()) {
        throw java::lang::IllegalArgumentException(
            "Graphics.copyArea: (" + String::valueOf(xSrc) + ", " + String::valueOf(ySrc) + ", " +
            String::valueOf(width) + "x" + String::valueOf(height) + ") leaves the " +
            String::valueOf(target->width()) + "x" + String::valueOf(target->height()) +
            " picture");
    }
    // Comes after the bounds test, so an empty area outside the picture still throws.
    if (width == 0 || height == 0) {
        return;
    }
    // Copied out first, so that overlapping source and destination read the old pixels.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    const kxemu::platform::PixelView source = target->view();
    for (jint row = 0; row < height; ++row) {
        const std::uint32_t* from = source.row(static_cast<int>(top) + row) + left;
        std::copy(from, from + width, pixels.begin() + static_cast<std::ptrdiff_t>(row) * width);
    }
    // The last value is the row stride: the temporary rows are packed without gaps.
    const kxemu::platform::PixelView copy{pixels.data(), width, height, width};
    sg->drawImage(copy, xDest + getHorizontalAnchor(width, anchor),
                  yDest + getVerticalAnchor(height, anchor),
                  kxemu::platform::AlphaMode::ForceOpaque);
}

void Graphics::drawSubstring(const String& str, jint offset, jint length, jint x, jint y,
                             jint anchor) {
    if (str.isNull()) {
        throw java::lang::NullPointerException("Graphics.drawSubstring: string is null");
    }
    // Subtracting avoids the overflow that offset + length could cause. For a string of 5, offset
    // 3 with length 2 passes (3 > 3 is false), while length 3 throws (3 > 2).
    if (offset < 0 || length < 0 || offset > str.length() - length) {
        throw java::lang::StringIndexOutOfBoundsException(
            "Graphics.drawSubstring: offset " + String::valueOf(offset) + ", length " +
            String::valueOf(length) + " of " + String::valueOf(str.length()));
    }
    drawString(str.substring(offset, offset + length), x, y, anchor);
}

void Graphics::drawChar(jchar character, jint x, jint y, jint anchor) {
    drawString(String(std::u16string(1, character)), x, y, anchor);
}

void Graphics::drawChars(const java::lang::Array<jchar>& data, jint offset, jint length, jint x,
                         jint y, jint anchor) {
    if (data.isNull()) {
        throw java::lang::NullPointerException("Graphics.drawChars: array is null");
    }
    // The range is handed to the String constructor as it is; only a null array is refused here.
    drawString(String(data, offset, length), x, y, anchor);
}

} // namespace javax::microedition::lcdui
