/*
 * Checks how Emulator::loadImage turns encoded picture bytes into a surface of ARGB pixels. The
 * two trailing arguments are optional lists of old and new colours applied to a PNG palette; with
 * null for both, the picture is decoded as it stands. A picture that cannot be loaded comes back
 * as null instead of raising an exception, and the tests read the logged line through HostOutput.
 */
#include "host/Emulator.h"

#include "pictures/support/HostOutput.h"
#include "pictures/support/PngFiles.h"

#include <gtest/gtest.h>

using java::lang::Array;
using kxemu::Emulator;
using pictures_test::Bytes;
using pictures_test::PngBuilder;

namespace {

// Two pixels: a near-black palette entry (each channel below 16) and a grey one.
Bytes fontLikePng() {
    return PngBuilder()
        .ihdr(2, 1, 8, 3)
        .chunk("PLTE", {0x05, 0x0F, 0x00, 0x10, 0x10, 0x10})
        .idat({0, 0, 1})
        .iend()
        .bytes();
}

std::vector<std::uint32_t> pixelsOf(const kxemu::platform::Surface& picture) {
    return std::vector<std::uint32_t>(picture.pixels(),
                                      picture.pixels() + picture.width() * picture.height());
}

} // namespace

TEST(EmulatorLoadImage, RecoloursThePaletteBeforeDecoding) {
    const auto plain = Emulator::loadImage(pictures_test::toArray(fontLikePng()), nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(pixelsOf(*plain), (std::vector<std::uint32_t>{0xFF050F00, 0xFF101010}));

    const Array<jbyte> data = pictures_test::toArray(fontLikePng());
    // The match with an old colour is not exact: entry 050F00 counts as 000000 and turns into
    // FF8000, while 101010 stays as it is.
    const auto recoloured = Emulator::loadImage(data, Array<jint>{0x000000}, Array<jint>{0xFF8000});
    ASSERT_NE(recoloured, nullptr);
    EXPECT_EQ(pixelsOf(*recoloured), (std::vector<std::uint32_t>{0xFFFF8000, 0xFF101010}));
}

TEST(EmulatorLoadImage, OtherFormatsUseThePlatformDecoder) {
    // Palette entry 0 is 00 00 FF, so the single pixel must come out as opaque blue.
    const Bytes gif = {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0,    0, 0xFF, 0,   0,
                       0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1, 0,    0x3B};
    pictures_test::HostOutput quiet;
    const auto picture = Emulator::loadImage(pictures_test::toArray(gif), nullptr, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(pixelsOf(*picture), std::vector<std::uint32_t>{0xFF0000FF});
}

TEST(EmulatorLoadImage, FailuresGiveNullAfterTheirLine) {
    pictures_test::HostOutput output;
    const Array<jbyte> junk{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(Emulator::loadImage(junk, nullptr, nullptr), nullptr);
    EXPECT_EQ(output.lines.back(), "Error leyendo data Imagen");
    output.lines.clear();
    // Recolouring data without a palette chunk fails before any decoding.
    EXPECT_EQ(Emulator::loadImage(junk, Array<jint>{0}, Array<jint>{0xFFFFFF}), nullptr);
    // The whole list is compared, so the recolouring path must log this one line and nothing
    // before it.
    EXPECT_EQ(output.lines, std::vector<std::string>{"Error leyendo data Imagen"});
    EXPECT_EQ(Emulator::loadImage(nullptr, nullptr, nullptr), nullptr);
}
