// ImageConverter: the raster holds exactly what Image::getRGB reads back, for rasters with
// partial alpha and for decoded pictures alike.
#include "vendor/kxemu/ImageConverter.h"

#include "midp/lcdui/Image.h"

#include <gtest/gtest.h>

#include <vector>

using java::lang::Array;
using javax::microedition::lcdui::Image;
using kxemu::ImageConverter;

namespace {

// Flattens a raster into one row-after-row list so that a whole picture is compared in a single
// check. It reads width times height pixels in one run, which relies on rows lying back to back.
// The tests feed it one image built from raw ARGB values and one from a surface.
std::vector<std::uint32_t> pixelsOf(const kxemu::platform::Surface& raster) {
    return std::vector<std::uint32_t>(raster.pixels(),
                                      raster.pixels() + raster.width() * raster.height());
}

TEST(ImageConverter, CopiesAnRGBImageRowByRow) {
    // Values above 0x7FFFFFFF do not fit a jint, and braces forbid the narrowing, hence the casts.
    // The third pixel has zero alpha but must keep its colour 708090.
    const Array<jint> argb{
        static_cast<jint>(0xFF102030u), static_cast<jint>(0x80405060u), 0x00708090,
        static_cast<jint>(0xFFA0B0C0u), static_cast<jint>(0x01D0E0F0u), 0x7F000000};
    auto raster = ImageConverter::convertImage(Image::createRGBImage(argb, 3, 2, true));
    // Sizes are asserted first, so a wrong raster stops the test before its pixels are compared.
    ASSERT_EQ(raster->width(), 3);
    ASSERT_EQ(raster->height(), 2);
    EXPECT_EQ(pixelsOf(*raster),
              (std::vector<std::uint32_t>{0xFF102030u, 0x80405060u, 0x00708090u, 0xFFA0B0C0u,
                                          0x01D0E0F0u, 0x7F000000u}));
}

TEST(ImageConverter, DecodedPicturesComeAsGetRGBReadsThem) {
    // Fully transparent pixels of a decoded picture read back without their colour.
    auto picture = std::make_shared<kxemu::platform::Surface>(2, 1);
    // Zero alpha here loses the colour 123456 and reads back as 0, while the neighbour with alpha
    // C0 is unchanged.
    picture->row(0)[0] = 0x00123456u;
    picture->row(0)[1] = 0xC0654321u;
    auto raster = ImageConverter::convertImage(Image::createImage(picture));
    EXPECT_EQ(pixelsOf(*raster), (std::vector<std::uint32_t>{0x00000000u, 0xC0654321u}));
}

TEST(ImageConverter, EmptyAndNullImages) {
    auto raster = ImageConverter::convertImage(std::make_shared<Image>());
    EXPECT_EQ(raster->width(), 0);
    EXPECT_EQ(raster->height(), 0);
    EXPECT_THROW(ImageConverter::convertImage(nullptr), java::lang::NullPointerException);
}

} // namespace
