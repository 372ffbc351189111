/*
 * Forwards drawing calls to the renderer in sg and keeps a second record of colour, translation
 * and clip, which is what the getters read. State changes go to both places, but a renderer
 * attached later is not told what was recorded before it, because setGraphics only stores the
 * pointer. Without a renderer the picture and solid shape calls draw nothing, though their
 * argument checks still throw. Anchors are turned into top-left offsets before a picture reaches
 * the renderer, and regions pass through drawTransformed, which picks a renderer call for the
 * requested turn. Text is handed to the current font together with this Graphics.
 */
#include "midp/lcdui/Graphics.h"

#include "core/Log.h"
#include "core/MidpConfig.h"
#include "midp/lcdui/Font.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/Sprite.h"
#include "render2d/private/SoftwareRenderer2D.h"

#include <algorithm>

namespace javax::microedition::lcdui {

using game::Sprite;
using kxemu::platform::Orientation;
using kxemu::platform::PixelView;

namespace {

// Java int arithmetic: wraps instead of overflowing.
jint add(jint a, jint b) {
    // Signed overflow is undefined in C++, so the sum is formed in unsigned arithmetic and cast
    // back: 2147483647 + 1 gives -2147483648, as in Java.
    return static_cast<jint>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Exact inverse of add, even after a wrap: subtract(add(v, t), t) is v again. The clip getters
// rely on this to undo the translation added in setClip.
jint subtract(jint a, jint b) {
    return static_cast<jint>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::uint32_t kUnemulatedOutline = 0xFFFF0000u;

// The quarter-turn transforms, as a mapping of destination pixels onto the source region.
bool quarterTurn(jint transform, Orientation& orientation) {
    // Writes orientation and returns true just for the four quarter turns. For other values
    // orientation is left untouched and false sends drawTransformed down its corner-swapping path.
    // The first flag is set in all four cases, and the other two tell the cases apart.
    switch (transform) {
    case Sprite::TRANS_ROT90:
        orientation = Orientation{true, false, true};
        return true;
    case Sprite::TRANS_ROT270:
        orientation = Orientation{true, true, false};
        return true;
    case Sprite::TRANS_MIRROR_ROT90:
        orientation = Orientation{true, true, true};
        return true;
    case Sprite::TRANS_MIRROR_ROT270:
        orientation = Orientation{true, false, false};
        return true;
    default:
        return false;
    }
}

} // namespace

Graphics::Graphics() = default;

// The renderer is shared and its state is neither read nor changed here, so the recorded clip
// reads 0 x 0 until setClip is called.
Graphics::Graphics(std::shared_ptr<kxemu::render2d::Renderer2D> renderer)
    : sg(std::move(renderer)) {}

// A null target gives a 0 x 0 clip. The surface is passed on as a plain pointer, so its owner, for
// example an Image, has to keep it alive while this Graphics draws.
Graphics::Graphics(kxemu::platform::Surface* target)
    : clipWidth(target ? target->width() : 0), clipHeight(target ? target->height() : 0),
      sg(std::make_shared<kxemu::render2d::SoftwareRenderer2D>(target)) {
    // Gives the renderer the same rectangle that was just recorded, so both start in agreement.
    sg->setClip(0, 0, clipWidth, clipHeight);
}

// HCENTER is tested first and wins over RIGHT when both bits are set; with neither bit the offset
// is 0. Halving truncates, so a width of 7 gives -3 for HCENTER and -7 for RIGHT.
jint Graphics::getHorizontalAnchor(jint width, jint anchor) {
    if ((anchor & HCENTER) != 0) {
        return -(width / 2);
    }
    if ((anchor & RIGHT) != 0) {
        // Negated in unsigned arithmetic because the smallest jint has no positive counterpart; it
        // wraps to itself. The centred case needs no such care, since the value is halved first.
        return static_cast<jint>(0u - static_cast<std::uint32_t>(width));
    }
    return 0;
}

// Same scheme as the horizontal anchor, with VCENTER ahead of BOTTOM: a height of 16 gives -8 or
// -16.
jint Graphics::getVerticalAnchor(jint height, jint anchor) {
    if ((anchor & VCENTER) != 0) {
        return -(height / 2);
    }
    if ((anchor & BOTTOM) != 0) {
        return static_cast<jint>(0u - static_cast<std::uint32_t>(height));
    }
    return 0;
}

void Graphics::setColor(jint rgb) {
    emuColorRGB = rgb;
    if (sg) {
        sg->setGameColor(static_cast<std::uint32_t>(rgb));
    }
}

void Graphics::setColor(jint red, jint green, jint blue) {
    // The components are masked to a byte before the range check, so setColor(256, 0, 16) records
    // 0x000010 and then throws. The throw comes ahead of setGameColor, so the renderer keeps its
    // earlier colour.
    emuColorRGB = (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
    std::string bad;
    // Gathers the names of all bad components before throwing, so (300, -1, 0) reports " Red
    // Green" in one message.
    for (auto [value, name] : {std::pair{red, " Red"}, {green, " Green"}, {blue, " Blue"}}) {
        if (value < 0 || value > 255) {
            bad += name;
        }
    }
    if (!bad.empty()) {
        throw java::lang::IllegalArgumentException("Color parameter outside of expected range:" +
                                                   bad);
    }
    if (sg) {
        sg->setGameColor(static_cast<std::uint32_t>(emuColorRGB));
    }
}

std::shared_ptr<Font> Graphics::getFont() const {
    return currentFont ? currentFont : Font::getDefaultFont();
}

void Graphics::drawString(const java::lang::String& str, jint x, jint y, jint anchor) {
    if (str.isNull()) {
        return;
    }
    getFont()->emuDrawString(*this, str, x, y, anchor);
}

void Graphics::translate(jint x, jint y) {
    // Translations accumulate: 10 followed by 5 records 15. The renderer receives just the step,
    // because it adds up its own translation.
    emuTranslateX = add(emuTranslateX, x);
    emuTranslateY = add(emuTranslateY, y);
    if (sg) {
        sg->translate(x, y);
    }
}

void Graphics::setClip(jint x, jint y, jint width, jint height) {
    clipX = x;
    clipY = y;
    clipWidth = width;
    clipHeight = height;
    // In this build the clip is stored with the translation added. With a translation of 10,
    // setClip(5, ...) stores 15 and getClipX returns 5; after a further translate(3, 0) it returns
    // 15 - 13 = 2, while the clip itself has not moved.
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        // Kept untranslated, so that later translations move the reported clip.
        clipX = add(x, emuTranslateX);
        clipY = add(y, emuTranslateY);
    }
    if (sg) {
        // The renderer gets the caller's coordinates, not the stored ones, since it has been told
        // of the translation separately and would otherwise count it twice.
        sg->setClip(x, y, width, height);
    }
}

jint Graphics::getClipX() const {
    return kxemu::MidpConfig::KXCompleteMidp ? subtract(clipX, emuTranslateX) : clipX;
}

jint Graphics::getClipY() const {
    return kxemu::MidpConfig::KXCompleteMidp ? subtract(clipY, emuTranslateY) : clipY;
}

void Graphics::clipRect(jint x, jint y, jint width, jint height) {
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        // The rectangle is moved into the frame of the stored clip first, because
        // narrowRecordedClip compares the two directly.
        narrowRecordedClip(add(x, emuTranslateX), add(y, emuTranslateY), width, height);
    }
    if (sg) {
        sg->clipRect(x, y, width, height);
    }
}

void Graphics::narrowRecordedClip(jint x, jint y, jint width, jint height) {
    // Edges are computed in 64 bits so that position plus size cannot wrap. A clip of x 0, width
    // 100 narrowed by x 80, width 50 gives left 80, right min(100, 130) = 100 and width 20.
    const long long left = std::max<long long>(clipX, x);
    const long long top = std::max<long long>(clipY, y);
    const long long right =
        std::min(static_cast<long long>(clipX) + clipWidth, static_cast<long long>(x) + width);
    const long long bottom =
        std::min(static_cast<long long>(clipY) + clipHeight, static_cast<long long>(y) + height);
    clipX = static_cast<jint>(left);
    clipY = static_cast<jint>(top);
    // Rectangles that do not meet give a negative difference, which becomes an empty clip of size
    // 0. The casts lose nothing, because the result is never larger than a non-negative recorded
    // size.
    clipWidth = static_cast<jint>(std::max<long long>(0, right - left));
    clipHeight = static_cast<jint>(std::max<long long>(0, bottom - top));
}

void Graphics::fillRect(jint x, jint y, jint width, jint height) {
    if (sg) {
        sg->fillRect(x, y, width, height);
    }
}

void Graphics::drawLine(jint x1, jint y1, jint x2, jint y2) {
#ifdef KX_COMPLETE_MIDP
    if (m_strokeStyle == DOTTED) {
        drawDottedLine(x1, y1, x2, y2);
        return;
    }
#endif
    if (sg) {
        sg->drawLine(x1, y1, x2, y2);
    }
}

void Graphics::drawRect(jint x, jint y, jint width, jint height) {
#ifdef KX_COMPLETE_MIDP
    if (m_strokeStyle == DOTTED) {
        // The far corner lies at x + width, y + height, as for a solid outline in MIDP. The four
        // sides run round the rectangle, each starting where the last one ended.
        const jint right = add(x, width);
        const jint bottom = add(y, height);
        drawDottedLine(x, y, right, y);
        drawDottedLine(right, y, right, bottom);
        drawDottedLine(right, bottom, x, bottom);
        drawDottedLine(x, bottom, x, y);
        return;
    }
#endif
    if (sg) {
        sg->drawRect(x, y, width, height);
    }
}

void Graphics::drawArc(jint x, jint y, jint width, jint height, jint startAngle, jint arcAngle) {
    if (sg) {
        sg->drawArc(x, y, width, height, startAngle, arcAngle);
    }
}

void Graphics::fillArc(jint x, jint y, jint width, jint height, jint startAngle, jint arcAngle) {
    if (sg) {
        sg->fillArc(x, y, width, height, startAngle, arcAngle);
    }
}

void Graphics::drawRoundRect(jint x, jint y, jint width, jint height, jint arcWidth,
                             jint arcHeight) {
    if (sg) {
        sg->drawRoundRect(x, y, width, height, arcWidth, arcHeight);
    }
}

void Graphics::fillRoundRect(jint x, jint y, jint width, jint height, jint arcWidth,
                             jint arcHeight) {
    if (sg) {
        sg->fillRoundRect(x, y, width, height, arcWidth, arcHeight);
    }
}

void Graphics::fillTriangle(jint x1, jint y1, jint x2, jint y2, jint x3, jint y3) {
    if (sg) {
        const int xs[] = {x1, x2, x3};
        const int ys[] = {y1, y2, y3};
        sg->fillPolygon(xs, ys, 3);
    }
}

void Graphics::drawImage(const std::shared_ptr<Image>& img, jint x, jint y, jint anchor) {
    // Tested ahead of the renderer, so a null image throws even when nothing could be drawn.
    if (!img) {
        throw java::lang::NullPointerException("Graphics.drawImage: image is null");
    }
    const kxemu::platform::Surface* pixels = img->emuPixels();
    if (!sg || !pixels) {
        return;
    }
    // The anchor offset moves the point to the picture's top-left corner: a 20 x 10 image at (100,
    // 50) with HCENTER and BOTTOM lands at (90, 40).
    sg->drawImage(pixels->view(), add(x, getHorizontalAnchor(img->getWidth(), anchor)),
                  add(y, getVerticalAnchor(img->getHeight(), anchor)),
                  kxemu::platform::AlphaMode::Blend);
}

void Graphics::drawRegion(const std::shared_ptr<Image>& img, jint xSrc, jint ySrc, jint width,
                          jint height, jint transform, jint xDest, jint yDest, jint anchor) {
    if (!img) {
        throw java::lang::NullPointerException("Graphics.drawRegion: image is null");
    }
    const kxemu::platform::Surface* pixels = img->emuPixels();
    if (!sg || !pixels) {
        return;
    }
    drawTransformed(pixels->view(), xSrc, ySrc, width, height, transform, xDest, yDest, anchor);
}

void Graphics::drawTransformed(const PixelView& pixels, jint xSrc, jint ySrc, jint width,
                               jint height, jint transform, jint xDest, jint yDest, jint anchor) {
    // Uses sg without testing it, so callers must have checked it, as drawRegion does.
    Orientation turn;
    if (quarterTurn(transform, turn)) {
        // The turned picture is height x width, and the anchor applies to that size.
        if (width <= 0 || height <= 0) {
            return;
        }
        // Width and height swap roles in the anchor: a 30 x 10 region at (100, 50) with HCENTER
        // and BOTTOM is drawn 10 wide and 30 high, from (95, 20).
        sg->drawRegion(pixels, xSrc, ySrc, width, height, turn,
                       add(xDest, getHorizontalAnchor(height, anchor)),
                       add(yDest, getVerticalAnchor(width, anchor)));
        return;
    }
    const jint left = add(xDest, getHorizontalAnchor(width, anchor));
    const jint top = add(yDest, getVerticalAnchor(height, anchor));
    const jint right = add(left, width);
    const jint bottom = add(top, height);
    const jint srcRight = add(xSrc, width);
    const jint srcBottom = add(ySrc, height);
    // The mirroring transforms give the destination corners in the opposite order.
    switch (transform) {
    case Sprite::TRANS_NONE:
        sg->drawImage(pixels, left, top, right, bottom, xSrc, ySrc, srcRight, srcBottom);
        return;
    case Sprite::TRANS_MIRROR:
        // For a 16-wide region with left at 100, the first x is 116 and the second 100 while the
        // source corners keep their order, which flips the picture horizontally. Swapping top and
        // bottom flips it vertically, and swapping both turns it by 180 degrees.
        sg->drawImage(pixels, right, top, left, bottom, xSrc, ySrc, srcRight, srcBottom);
        return;
    case Sprite::TRANS_MIRROR_ROT180:
        sg->drawImage(pixels, left, bottom, right, top, xSrc, ySrc, srcRight, srcBottom);
        return;
    case Sprite::TRANS_ROT180:
        sg->drawImage(pixels, right, bottom, left, top, xSrc, ySrc, srcRight, srcBottom);
        return;
    default:
        drawUnemulated(pixels, xSrc, ySrc, width, height, transform, left, top, anchor);
        return;
    }
}

// An unknown transform: the region is drawn untransformed and framed in red so that the
// fault shows on screen, and the debug log names the value. The drawing context keeps the
// red colour until the next setColor.
void Graphics::drawUnemulated(const PixelView& pixels, jint xSrc, jint ySrc, jint width,
                              jint height, jint transform, jint left, jint top, jint) {
    sg->drawImage(pixels, left, top, add(left, width), add(top, height), xSrc, ySrc,
                  add(xSrc, width), add(ySrc, height));
    sg->setColor(kUnemulatedOutline);
    // A MIDP outline covers one pixel more than its width and height, so one is taken off each to
    // keep the frame on the region's own edge pixels.
    sg->drawRect(left, top, add(width, -1), add(height, -1));
    kxemu::Log::println("Graphics.drawRegion(transformation not emulated: " +
                        java::lang::String::valueOf(transform) + ")");
}

void Graphics::drawRGB(const java::lang::Array<jint>& rgb, jint offset, jint scanlength, jint x,
                       jint y, jint width, jint height, bool processAlpha) {
    if (rgb.isNull()) {
        throw java::lang::NullPointerException("Graphics.drawRGB: rgb is null");
    }
    if (width <= 0 || height <= 0) {
        return;
    }
    // Rows start at offset + j * scanlength: the first and the last row bound all others.
    const long long length = rgb.length();
    for (long long row : {0LL, static_cast<long long>(height) - 1}) {
        // row is 64 bits wide, so the product cannot wrap. A negative scanlength is accepted if
        // both end rows fit: offset 20, scanlength -10, width 10 and height 3 start at 20 and 0,
        // and need 30 elements.
        const long long start = offset + row * scanlength;
        if (start < 0 || start + width > length) {
            throw java::lang::ArrayIndexOutOfBoundsException(
                "Graphics.drawRGB: row " + java::lang::String::valueOf(static_cast<jint>(row)) +
                " outside the array of " + java::lang::String::valueOf(rgb.length()));
        }
    }
    kxemu::Log::println("Image.createRGBImage(" + java::lang::String::valueOf(width) + "x" +
                        java::lang::String::valueOf(height) + ")");
    // Comes after the checks, so bad arguments throw with or without a renderer.
    if (!sg) {
        return;
    }
    // The pixels are drawn straight from the array: the same result as a temporary RGB image
    // without allocating one per call.
    const PixelView view{reinterpret_cast<const std::uint32_t*>(rgb.data()) + offset, width, height,
                         scanlength};
    // The view borrows the array's storage and owns nothing, so it must not be kept beyond this
    // call.
    sg->drawImage(view, x, y,
                  processAlpha ? kxemu::platform::AlphaMode::Blend
                               : kxemu::platform::AlphaMode::ForceOpaque);
}

} // namespace javax::microedition::lcdui
