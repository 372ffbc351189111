/*
 * Draws strings several times at small offsets to give them an edge, and builds enlarged lettering
 * from the same outlined drawing. bigText() renders in key colours, reads the pixels back and
 * replaces the keys with the wanted colours while scaling.
 */
#include "game/Lettering.h"

#include <array>

using java::lang::Array;
using java::lang::String;
using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;

namespace {

// The eight neighbours of a pixel; the centre is left out because the letter itself goes there.
constexpr std::array<std::array<jint, 2>, 8> kAround{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
// Colours the scratch image uses for "no ink", "outline" and "letter".
constexpr jint kPaper = 0x000000;
constexpr jint kInkOutline = 0x0000FF;
constexpr jint kInkLetter = 0xFFFFFF;

} // namespace

std::shared_ptr<Font> Lettering::small() {
    return Font::getFont(Font::FACE_PROPORTIONAL, Font::STYLE_BOLD, Font::SIZE_SMALL);
}

std::shared_ptr<Font> Lettering::medium() {
    return Font::getFont(Font::FACE_PROPORTIONAL, Font::STYLE_BOLD, Font::SIZE_MEDIUM);
}

std::shared_ptr<Font> Lettering::large() {
    return Font::getFont(Font::FACE_PROPORTIONAL, Font::STYLE_BOLD, Font::SIZE_LARGE);
}

void Lettering::outlined(Graphics& g, const String& text, jint x, jint y, jint anchor, jint colour,
                         jint outline) {
    // The outline copies go first, or they would cover the edges of the letter. The Graphics is
    // left set to the letter colour.
    g.setColor(outline);
    for (const auto& [dx, dy] : kAround) {
        g.drawString(text, x + dx, y + dy, anchor);
    }
    g.setColor(colour);
    g.drawString(text, x, y, anchor);
}

void Lettering::shadowed(Graphics& g, const String& text, jint x, jint y, jint anchor, jint colour,
                         jint shadow) {
    g.setColor(shadow);
    g.drawString(text, x + 1, y + 1, anchor);
    g.setColor(colour);
    g.drawString(text, x, y, anchor);
}

std::shared_ptr<Image> Lettering::bigText(const String& text, jint colour, jint outline,
                                          jint scale) {
    const std::shared_ptr<Font> font = large();
    // One extra pixel on either side for the outline, which is why the text is drawn at (1, 1).
    const jint width = font->stringWidth(text) + 2;
    const jint height = font->getHeight() + 2;
    // Draw the letters and their outline in key colours on black, then read them back.
    std::shared_ptr<Image> scratch = Image::createImage(width, height, kPaper);
    std::shared_ptr<Graphics> g = scratch->getGraphics();
    g->setFont(font);
    outlined(*g, text, 1, 1, Graphics::TOP | Graphics::LEFT, kInkLetter, kInkOutline);
    Array<jint> ink(width * height);
    scratch->getRGB(ink, 0, width, 0, 0, width, height);

    const jint bigWidth = width * scale;
    const jint bigHeight = height * scale;
    Array<jint> pixels(bigWidth * bigHeight);
    for (jint y = 0; y < bigHeight; ++y) {
        for (jint x = 0; x < bigWidth; ++x) {
            // Integer division repeats a source pixel: at scale 3, x 0 to 2 read column 0. The
            // mask drops the alpha byte so that the key colours compare equal.
            const jint key = ink[(y / scale) * width + x / scale] & 0xFFFFFF;
            // A pixel matching neither key exactly stays transparent.
            jint argb = 0;
            if (key == kInkLetter) {
                // A little shading: the lower half of each letter is darker.
                const bool lower = (y % (height * scale)) > bigHeight * 11 / 20;
                // Half plus a quarter darkens to about three quarters: 0x80 becomes 0x40 + 0x20 =
                // 0x60. The masks stop bits from sliding into the neighbouring channel.
                argb = static_cast<jint>(0xFF000000u) |
                       (lower ? (colour >> 1 & 0x7F7F7F) + (colour >> 2 & 0x3F3F3F) : colour);
            } else if (key == kInkOutline) {
                argb = static_cast<jint>(0xFF000000u) | outline;
            }
            pixels[y * bigWidth + x] = argb;
        }
    }
    // The last argument keeps the alpha; without it the background would be opaque.
    return Image::createRGBImage(pixels, bigWidth, bigHeight, true);
}
