/*
 * Checks PngEncoder from its chunk bytes up to full round trips: pictures are encoded across
 * alpha, filter and level settings, then decoded by the host's PNGReader and by libpng and
 * compared pixel by pixel. Noisy pictures come from a seeded generator, so a failure can be
 * repeated. Other tests pin how the setters treat values out of range, what happens without an
 * image, and how many rows are encoded at a time.
 */
#include "render2d/PngEncoder.h"

#include "core/ByteArray.h"
#include "host/Emulator.h"
#include "pictures/support/PngFiles.h"
#include "render2d/PNGReader.h"

#include <gtest/gtest.h>
#include <random>

using kxemu::PngEncoder;
using kxemu::platform::Surface;
using pictures_test::Bytes;

namespace {

// mt19937 gives the same sequence for a given seed on all platforms, so a size and a seed name one
// fixed picture.
std::shared_ptr<Surface> randomPicture(int width, int height, unsigned seed) {
    auto image = std::make_shared<Surface>(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Gradients with noise and every kind of alpha.
            const std::uint32_t alpha = (x + y) % 3 == 0 ? 0xFF : random() & 0xFF;
            const std::uint32_t rgb = ((x * 4) << 16) | ((y * 3) << 8) | (random() & 0x3F);
            // x * 4 passes 255 from x = 64 on and would spill into the alpha byte, so the mask
            // cuts it off; in a 7000-pixel row red simply wraps.
            image->row(y)[x] = (alpha << 24) | (rgb & 0xFFFFFF);
        }
    }
    return image;
}

// Gives the pixels a decoder should return: without an alpha channel in the file they come back
// opaque, so 0x40123456 is expected as 0xFF123456.
std::vector<std::uint32_t> expectedPixels(const Surface& image, bool alpha) {
    std::vector<std::uint32_t> pixels(image.pixels(),
                                      image.pixels() + std::size_t(image.width()) * image.height());
    if (!alpha) {
        for (std::uint32_t& p : pixels) {
            p |= 0xFF000000u;
        }
    }
    return pixels;
}

std::vector<std::uint32_t> decodeWithHost(const Bytes& png) {
    kxemu::ByteArray buffer(pictures_test::toArray(png));
    const auto image = kxemu::PNGReader().read(buffer);
    return std::vector<std::uint32_t>(
        image->pixels(), image->pixels() + std::size_t(image->width()) * image->height());
}

struct RowsPerBand : PngEncoder {
    using PngEncoder::rowsPerBand;
};

} // namespace

TEST(PngEncoder, OnePixelWithAlphaAtLevelZero) {
    auto red = std::make_shared<Surface>(1, 1, 0xFFFF0000u);
    PngEncoder encoder(red, PngEncoder::ENCODE_ALPHA, PngEncoder::FILTER_NONE, 0);
    const Bytes png = pictures_test::toBytes(encoder.pngEncode(true));
    ASSERT_EQ(Bytes(png.begin(), png.begin() + 8),
              (Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}));
    const auto chunks = pictures_test::chunksOf(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[0].data, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0}));
    EXPECT_EQ(chunks[1].type, "IDAT");
    // One row: filter byte 0, then the ARGB word 0xFFFF0000 reordered to R, G, B, A.
    EXPECT_EQ(pictures_test::zlibInflate(chunks[1].data), (Bytes{0x00, 0xFF, 0x00, 0x00, 0xFF}));
    // Level 0: the deflate stream after the two header bytes starts with a stored block.
    EXPECT_EQ(chunks[1].data[2] & 0x06, 0);
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_TRUE(chunks[2].data.empty());
    for (const auto& chunk : chunks) {
        EXPECT_TRUE(chunk.crcOk) << chunk.type;
    }
    // Nothing but those chunks: the length is exactly the bytes written.
    EXPECT_EQ(png.size(), 8 + (12 + 13) + (12 + chunks[1].data.size()) + 12);
}

TEST(PngEncoder, SettersKeepTheirRanges) {
    PngEncoder encoder;
    EXPECT_FALSE(encoder.getEncodeAlpha());
    EXPECT_EQ(encoder.getFilter(), PngEncoder::FILTER_NONE);
    EXPECT_EQ(encoder.getCompressionLevel(), 0);
    encoder.setCompressionLevel(7);
    // Levels outside 0 to 9 are ignored and 7 stays, whereas a filter out of range below resets to
    // FILTER_NONE.
    encoder.setCompressionLevel(12);
    encoder.setCompressionLevel(-1);
    EXPECT_EQ(encoder.getCompressionLevel(), 7);
    encoder.setFilter(PngEncoder::FILTER_UP);
    EXPECT_EQ(encoder.getFilter(), PngEncoder::FILTER_UP);
    encoder.setFilter(5);
    EXPECT_EQ(encoder.getFilter(), PngEncoder::FILTER_NONE);
    encoder.setFilter(PngEncoder::FILTER_SUB);
    encoder.setFilter(-1);
    EXPECT_EQ(encoder.getFilter(), PngEncoder::FILTER_NONE);
    encoder.setEncodeAlpha(true);
    EXPECT_TRUE(encoder.getEncodeAlpha());

    PngEncoder badLevel(nullptr, false, 9, 10);
    EXPECT_EQ(badLevel.getCompressionLevel(), 0);
    EXPECT_EQ(badLevel.getFilter(), PngEncoder::FILTER_NONE);
}

TEST(PngEncoder, WithoutAPictureThereIsNothingAndNothingIsPrinted) {
    std::vector<std::string> lines;
    kxemu::Emulator::setOutputSink(
        [&lines](bool, const std::string& line) { lines.push_back(line); });
    PngEncoder encoder;
    EXPECT_TRUE(encoder.pngEncode().isNull());
    encoder.setImage(std::make_shared<Surface>(2, 2));
    EXPECT_FALSE(encoder.pngEncode().isNull());
    encoder.setImage(nullptr);
    EXPECT_TRUE(encoder.pngEncode(true).isNull());
    // The sink refers to the local vector, so it is removed before the vector goes away.
    kxemu::Emulator::setOutputSink({});
    EXPECT_TRUE(lines.empty());
}

TEST(PngEncoder, RoundTripsThroughBothDecodersAtEveryFilterAndLevel) {
    const auto picture = randomPicture(37, 29, 3);
    for (bool alpha : {false, true}) {
        for (int filter :
             {PngEncoder::FILTER_NONE, PngEncoder::FILTER_SUB, PngEncoder::FILTER_UP}) {
            for (int level : {0, 9}) {
                SCOPED_TRACE("alpha " + std::to_string(alpha) + " filter " +
                             std::to_string(filter) + " level " + std::to_string(level));
                PngEncoder encoder(picture, alpha, filter, level);
                const Bytes png = pictures_test::toBytes(encoder.pngEncode(alpha));
                const auto chunks = pictures_test::chunksOf(png);
                ASSERT_EQ(chunks.size(), 3u);
                EXPECT_EQ(chunks[0].data[9], alpha ? 6 : 2);
                // Bits 1 and 2 of the first deflate byte give the block type: 0 is stored, and
                // type 2, dynamic Huffman, shows as 0x04.
                EXPECT_EQ(chunks[1].data[2] & 0x06, level == 0 ? 0 : 0x04); // stored vs dynamic
                const Bytes rows = pictures_test::zlibInflate(chunks[1].data);
                const std::size_t stride = 1 + 37 * (alpha ? 4 : 3);
                // Each row starts with its filter byte, 112 bytes apart without alpha (1 + 37 * 3)
                // and 149 with it.
                for (std::size_t r = 0; r < 29; ++r) {
                    EXPECT_EQ(rows[r * stride], filter);
                }
                const auto expected = expectedPixels(*picture, alpha);
                EXPECT_EQ(decodeWithHost(png), expected);
                const auto reference = pictures_test::decodeWithLibpng(png);
                ASSERT_TRUE(reference.ok) << reference.error;
                EXPECT_EQ(reference.argb, expected);
            }
        }
    }
}

TEST(PngEncoder, TheArgumentDecidesTheAlphaChannel) {
    const auto picture = randomPicture(4, 4, 8);
    PngEncoder encoder(picture, PngEncoder::NO_ALPHA);
    // The constructor asked for no alpha; the argument overrides it and is kept in the encoder.
    const Bytes png = pictures_test::toBytes(encoder.pngEncode(PngEncoder::ENCODE_ALPHA));
    EXPECT_EQ(pictures_test::chunksOf(png)[0].data[9], 6);
    EXPECT_TRUE(encoder.getEncodeAlpha());
    EXPECT_EQ(decodeWithHost(png), expectedPixels(*picture, true));
}

TEST(PngEncoder, WidePicturesAreEncodedInBandsOfRows) {
    // The third argument caps the band, so 34 falls to 5; a very wide row still gets a band of one
    // row, without which encoding could not advance.
    EXPECT_EQ(RowsPerBand::rowsPerBand(240, 3, 100), 34);
    EXPECT_EQ(RowsPerBand::rowsPerBand(240, 3, 5), 5);
    EXPECT_EQ(RowsPerBand::rowsPerBand(6554, 4, 10), 1);
    const auto wide = randomPicture(7000, 3, 11);
    // The up filter predicts from the row above, so the first row of a band depends on the last
    // row of the previous band.
    PngEncoder encoder(wide, true, PngEncoder::FILTER_UP, 6);
    const Bytes png = pictures_test::toBytes(encoder.pngEncode(true));
    EXPECT_EQ(decodeWithHost(png), expectedPixels(*wide, true));
}
