/*
 * Encodes pictures with PngEncoderB and checks the result at two depths: the raw chunks for exact
 * bytes, and the pixels after decoding with the host's PNGReader and, in two tests, libpng. Input
 * comes either as a Surface or as a Raster that carries raw storage with its transfer type and
 * element count. Failures are observed as a null array plus lines on the host's standard error,
 * which ErrorLines collects while it lives.
 */
#include "render2d/PngEncoderB.h"

#include "core/ByteArray.h"
#include "host/Emulator.h"
#include "pictures/support/PngFiles.h"
#include "render2d/PNGReader.h"

#include <gtest/gtest.h>

using kxemu::PngEncoder;
using kxemu::PngEncoderB;
using kxemu::platform::Surface;
using pictures_test::Bytes;

namespace {

std::vector<std::uint32_t> decodeWithHost(const Bytes& png) {
    kxemu::ByteArray buffer(pictures_test::toArray(png));
    const auto image = kxemu::PNGReader().read(buffer);
    return std::vector<std::uint32_t>(
        image->pixels(), image->pixels() + std::size_t(image->width()) * image->height());
}

// Captures the host's standard-error lines while alive.
class ErrorLines {
public:
    // The sink stores this, so the object must not be copied or moved while installed; lines for
    // standard output are dropped.
    ErrorLines() {
        kxemu::Emulator::setOutputSink([this](bool toStandardError, const std::string& line) {
            if (toStandardError) {
                lines.push_back(line);
            }
        });
    }
    ~ErrorLines() { kxemu::Emulator::setOutputSink({}); }
    std::vector<std::string> lines;
};

// The sizes are taken as given and not checked against bytes, which lets the failure tests build
// rasters that do not fit.
std::shared_ptr<PngEncoderB::Raster> byteRaster(int width, int height, int elements, Bytes bytes) {
    auto raster = std::make_shared<PngEncoderB::Raster>();
    raster->width = width;
    raster->height = height;
    raster->transferType = PngEncoderB::TYPE_BYTE;
    raster->numDataElements = elements;
    raster->bytes = std::move(bytes);
    return raster;
}

} // namespace

TEST(PngEncoderB, PackedRasterWithoutAlphaGivesRgb) {
    auto red = std::make_shared<Surface>(1, 1, 0xFFFF0000u);
    PngEncoderB encoder(red, false, PngEncoder::FILTER_NONE, 9);
    const Bytes png = pictures_test::toBytes(encoder.pngEncode(false));
    const auto chunks = pictures_test::chunksOf(png);
    ASSERT_EQ(chunks.size(), 3u);
    // IHDR holds the width and height as four bytes each, then depth 8 and colour type 2, plain
    // RGB.
    EXPECT_EQ(chunks[0].data, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0}));
    EXPECT_EQ(pictures_test::zlibInflate(chunks[1].data), (Bytes{0x00, 0xFF, 0x00, 0x00}));
}

TEST(PngEncoderB, IndexedRastersWriteAFullPaletteAndOptionalTransparency) {
    auto raster = byteRaster(3, 2, 1, {0, 1, 2, 2, 1, 0});
    raster->palette = {0x102030, 0x405060, 0x708090};
    for (bool alpha : {false, true}) {
        PngEncoderB encoder(raster, alpha);
        const Bytes png = pictures_test::toBytes(encoder.pngEncode(alpha));
        const auto chunks = pictures_test::chunksOf(png);
        ASSERT_EQ(chunks.size(), alpha ? 5u : 4u);
        EXPECT_EQ(chunks[0].data[9], 3);
        EXPECT_EQ(chunks[1].type, "PLTE");
        // The palette is padded from three entries to 256, and 256 * 3 = 768 bytes.
        ASSERT_EQ(chunks[1].data.size(), 768u);
        EXPECT_EQ(Bytes(chunks[1].data.begin(), chunks[1].data.begin() + 12),
                  (Bytes{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0, 0, 0}));
        // The first 9 bytes are the three real entries; the count proves that the remaining 759
        // are all zero.
        EXPECT_EQ(std::count(chunks[1].data.begin() + 9, chunks[1].data.end(), 0), 768 - 9);
        if (alpha) {
            EXPECT_EQ(chunks[2].type, "tRNS");
            EXPECT_EQ(chunks[2].data, Bytes{0});
        }
        // tRNS has one byte, for entry 0, and entries past its end are opaque by the PNG rules, so
        // index 0 alone loses its alpha.
        const std::uint32_t first = alpha ? 0x00102030u : 0xFF102030u;
        EXPECT_EQ(decodeWithHost(png), (std::vector<std::uint32_t>{first, 0xFF405060, 0xFF708090,
                                                                   0xFF708090, 0xFF405060, first}));
        const auto reference = pictures_test::decodeWithLibpng(png);
        ASSERT_TRUE(reference.ok) << reference.error;
        EXPECT_EQ(reference.argb, decodeWithHost(png));
    }
}

TEST(PngEncoderB, FourByteRastersKeepTheFourthSampleOnlyWithAlpha) {
    auto raster = byteRaster(2, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8});
    PngEncoderB encoder(raster);
    EXPECT_EQ(decodeWithHost(pictures_test::toBytes(encoder.pngEncode(false))),
              (std::vector<std::uint32_t>{0xFF010203, 0xFF050607}));
    // The fourth sample becomes the alpha byte: {1, 2, 3, 4} reads back as 0x04010203.
    EXPECT_EQ(decodeWithHost(pictures_test::toBytes(encoder.pngEncode(true))),
              (std::vector<std::uint32_t>{0x04010203, 0x08050607}));
}

TEST(PngEncoderB, SixteenBitRastersAreReadAs565) {
    auto raster = std::make_shared<PngEncoderB::Raster>();
    raster->width = 4;
    raster->height = 1;
    raster->transferType = PngEncoderB::TYPE_USHORT;
    // Each field is widened by repeating its top bits. 0x8410 splits into 16, 32, 16: five-bit 16
    // gives 128 + 4 = 0x84, six-bit 32 gives 128 + 2 = 0x82.
    raster->shorts = {0xF800, 0x07E0, 0x001F, 0x8410};
    PngEncoderB encoder(raster);
    EXPECT_EQ(decodeWithHost(pictures_test::toBytes(encoder.pngEncode(true))),
              (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284}));
}

TEST(PngEncoderB, StorageItCannotReadIsReportedAndGivesNothing) {
    ErrorLines errors;
    // Twelve bytes do fit 2 x 2 x 3, so the refusal comes from the three-element layout and not
    // from the size.
    PngEncoderB encoder(byteRaster(2, 2, 3, Bytes(12, 0)));
    EXPECT_TRUE(encoder.pngEncode(false).isNull());
    EXPECT_EQ(errors.lines,
              (std::vector<std::string>{
                  "PNG encoder cannot establish storage info:", "  TransferType == 0",
                  "  NumDataElements == 3", "pngEncode: cannot establish storage info"}));
    errors.lines.clear();
    // Storage shorter than the picture is refused the same way instead of being over-read.
    PngEncoderB shortStorage(byteRaster(4, 4, 1, Bytes(15, 0)));
    EXPECT_TRUE(shortStorage.pngEncode(false).isNull());
    EXPECT_EQ(errors.lines.size(), 4u);
}

TEST(PngEncoderB, MissingImageIsReported) {
    ErrorLines errors;
    PngEncoderB encoder;
    EXPECT_TRUE(encoder.pngEncode().isNull());
    EXPECT_EQ(errors.lines, std::vector<std::string>{"pngEncode: image is null; returning null"});
}

TEST(PngEncoderB, ScreenshotsRoundTripAtLevelsZeroAndNine) {
    auto screen = std::make_shared<Surface>(240, 320);
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            // x ^ y needs nine bits once y passes 255, but the extra bit falls into the alpha
            // byte, which is already 0xFF. With every pixel opaque, encoding without alpha loses
            // nothing.
            screen->row(y)[x] = 0xFF000000u | ((x ^ y) << 16) | (x * y & 0xFF00) | (y & 0xFF);
        }
    }
    for (int level : {0, 9}) {
        PngEncoderB encoder(screen, false, PngEncoder::FILTER_NONE, level);
        const Bytes png = pictures_test::toBytes(encoder.pngEncode(false));
        const std::vector<std::uint32_t> expected(screen->pixels(), screen->pixels() + 240 * 320);
        EXPECT_EQ(decodeWithHost(png), expected);
        const auto reference = pictures_test::decodeWithLibpng(png);
        ASSERT_TRUE(reference.ok) << reference.error;
        EXPECT_EQ(reference.argb, expected);
    }
}
