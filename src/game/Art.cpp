/*
 * Loads the fixed pictures when an Art is constructed, and builds plain see-through cards pixel by
 * pixel on request.
 */
#include "game/Art.h"

using java::lang::Array;
using javax::microedition::lcdui::Image;

std::shared_ptr<Image> Art::translucentCard(jint width, jint height, jint argb) {
    Array<jint> pixels(width * height);
    for (jint y = 0; y < height; ++y) {
        for (jint x = 0; x < width; ++x) {
            // True for the four corner pixels alone, which become fully transparent: in a 10 x 5
            // card they are indexes 0, 9, 40 and 49.
            const bool corner = (x == 0 || x == width - 1) && (y == 0 || y == height - 1);
            pixels[y * width + x] = corner ? 0 : argb;
        }
    }
    // The last argument makes the alpha byte count; without it the card would be opaque.
    return Image::createRGBImage(pixels, width, height, true);
}

Art::Art()
    : fish(Image::createImage("/img/fish.png")), coral(Image::createImage("/img/coral.png")),
      bubble(Image::createImage("/img/bubble.png")), pearl(Image::createImage("/img/pearl.png")),
      water(Image::createImage("/img/water.png")), kelp(Image::createImage("/img/kelp.png")),
      seabed(Image::createImage("/img/seabed.png")), icon(Image::createImage("/icon.png")) {}
