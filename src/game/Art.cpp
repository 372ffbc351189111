#include "game/Art.h"

using java::lang::Array;
using javax::microedition::lcdui::Image;

namespace {

// A width x height image of one ARGB colour with soft one-pixel corners.
std::shared_ptr<Image> translucentCard(jint width, jint height, jint argb) {
    Array<jint> pixels(width * height);
    for (jint y = 0; y < height; ++y) {
        for (jint x = 0; x < width; ++x) {
            const bool corner = (x == 0 || x == width - 1) && (y == 0 || y == height - 1);
            pixels[y * width + x] = corner ? 0 : argb;
        }
    }
    return Image::createRGBImage(pixels, width, height, true);
}

} // namespace

Art::Art(jint screenWidth)
    : fish(Image::createImage("/img/fish.png")), coral(Image::createImage("/img/coral.png")),
      bubble(Image::createImage("/img/bubble.png")), pearl(Image::createImage("/img/pearl.png")),
      water(Image::createImage("/img/water.png")), kelp(Image::createImage("/img/kelp.png")),
      seabed(Image::createImage("/img/seabed.png")), icon(Image::createImage("/icon.png")),
      panel(translucentCard(PANEL_WIDTH, PANEL_HEIGHT, static_cast<jint>(0xC0081C3Cu))),
      menuCard(translucentCard(MENU_CARD_WIDTH, MENU_CARD_HEIGHT, static_cast<jint>(0xA0081C3Cu))),
      strip(translucentCard(screenWidth, STRIP_HEIGHT, static_cast<jint>(0x90041428u))) {}
