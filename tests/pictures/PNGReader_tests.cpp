/*
 * Checks that PNGReader decodes a PNG held in a ByteArray into ARGB pixels, and that a bad picture
 * fails with an exact message. Valid pictures come from PngBuilder by hand or from generate, which
 * fills them from a seeded random source and works out the expected pixels without the reader. The
 * decode helper uses a new reader and buffer per picture; tests that ask for the opacity or the
 * buffer position afterwards keep those objects themselves.
 */
#include "render2d/PNGReader.h"

#include "core/ByteArray.h"
#include "host/Emulator.h"
#include "pictures/support/PngFiles.h"

#include <gtest/gtest.h>
#include <random>

using kxemu::ByteArray;
using kxemu::PNGReader;
using pictures_test::Bytes;
using pictures_test::PngBuilder;

namespace {

std::shared_ptr<kxemu::platform::Surface> decode(const Bytes& png) {
    ByteArray buffer(pictures_test::toArray(png));
    return PNGReader().read(buffer);
}

// The IOException message of a failing decode.
std::string failure(const Bytes& png) {
    try {
        decode(png);
    } catch (const java::io::IOException& e) {
        return e.getMessage().toStdString();
    }
    // Decoding that succeeds gives a text that no test expects, so a missing exception shows up as
    // a mismatch.
    return "decoded without error";
}

std::vector<std::uint32_t> pixelsOf(const kxemu::platform::Surface& image) {
    return std::vector<std::uint32_t>(image.pixels(),
                                      image.pixels() + std::size_t(image.width()) * image.height());
}

// A colour type at eight bits per channel. The value of bytesPerPixel must fit the type, since it
// sets the row length and also how far back a filter looks for the left neighbour.
struct Format {
    std::uint8_t colorType;
    int bytesPerPixel;
};

// ARGB of one pixel's bytes, worked out from the PNG colour type's definition.
std::uint32_t expectedArgb(std::uint8_t colorType, const std::uint8_t* p,
                           const std::vector<std::uint32_t>& palette) {
    switch (colorType) {
    case 0:
        // Multiplying by 0x010101 copies a grey byte into all three channels: 0x42 becomes
        // 0x424242.
        return 0xFF000000u | p[0] * 0x010101u;
    case 2:
        return 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2];
    case 3:
        return palette[p[0]];
    case 4:
        return (std::uint32_t(p[1]) << 24) | p[0] * 0x010101u;
    default:
        return (std::uint32_t(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
    }
}

// A random picture of the given format whose rows use the filters of `filterOf(row)`.
struct Generated {
    Bytes png;
    std::vector<std::uint32_t> expected;
};

// The filtered rows go into the PNG and the unfiltered ones into the expected pixels, so an error
// in undoing a filter shows up as a pixel difference. The filterOf argument takes the row number
// and returns a filter type from 0 to 4.
template <class FilterOf>
Generated generate(Format format, int width, int height, FilterOf filterOf, unsigned seed) {
    // The sequence of mt19937 is fixed by the C++ standard, so a seed gives the same picture in
    // every run.
    std::mt19937 random(seed);
    std::vector<std::uint32_t> palette;
    Bytes plte, trns;
    if (format.colorType == 3) {
        // All 256 entries are filled because the random row bytes are used as indices and may take
        // any value.
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t rgb = random() & 0xFFFFFF;
            const std::uint8_t alpha = i % 3 == 0 ? 0xFF : static_cast<std::uint8_t>(random());
            palette.push_back((std::uint32_t(alpha) << 24) | rgb);
            plte.insert(plte.end(),
                        {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)});
            trns.push_back(alpha);
        }
    }
    const std::size_t rowBytes = std::size_t(width) * format.bytesPerPixel;
    Bytes above(rowBytes, 0), raw;
    Generated result;
    for (int y = 0; y < height; ++y) {
        Bytes row(rowBytes);
        // Smooth ramps plus noise, so every filter sees both small and wrapping differences.
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // The cast keeps the low eight bits: i = 80 and y = 4 give 260 before noise, which is
            // stored as 4.
            row[i] = static_cast<std::uint8_t>((i * 3 + y * 5) + (random() % 23));
        }
        const Bytes filtered =
            pictures_test::filterRow(filterOf(y), row, above, format.bytesPerPixel);
        raw.insert(raw.end(), filtered.begin(), filtered.end());
        for (int x = 0; x < width; ++x) {
            result.expected.push_back(expectedArgb(
                format.colorType, &row[std::size_t(x) * format.bytesPerPixel], palette));
        }
        // The next row is predicted from the unfiltered bytes, because a decoder has already
        // restored this row by then.
        above = row;
    }
    PngBuilder builder;
    builder.ihdr(width, height, 8, format.colorType);
    if (format.colorType == 3) {
        builder.chunk("PLTE", plte).chunk("tRNS", trns);
    }
    result.png = builder.idat(raw).iend().bytes();
    return result;
}

const Format FORMATS[] = {{0, 1}, {2, 3}, {3, 1}, {4, 2}, {6, 4}};

} // namespace

TEST(PNGReader, DecodesEveryColourTypeThroughEveryFilter) {
    for (const Format& format : FORMATS) {
        for (int filter = 0; filter <= 4; ++filter) {
            SCOPED_TRACE("color type " + std::to_string(format.colorType) + " filter " +
                         std::to_string(filter));
            const Generated picture = generate(
                format, 13, 6, [filter](int) { return filter; }, 17u * filter + format.colorType);
            const auto image = decode(picture.png);
            ASSERT_EQ(image->width(), 13);
            ASSERT_EQ(image->height(), 6);
            EXPECT_EQ(pixelsOf(*image), picture.expected);
        }
    }
}

TEST(PNGReader, DecodesLargePicturesWithMixedFiltersAcrossInternalStrips) {
    // Over a megabyte of filtered data: rows cross every internal buffer boundary.
    for (const Format& format : {Format{6, 4}, Format{2, 3}}) {
        // The filters cycle through 0, 2, 4, 1, 3. An RGBA row is 1 + 301 * 4 = 1205 bytes; being
        // odd, this length does not divide a power of two, so row starts drift through a buffer of
        // such a size.
        const Generated picture = generate(
            format, 301, 1000, [](int y) { return (y * 7) % 5; }, 99);
        const auto image = decode(picture.png);
        EXPECT_EQ(pixelsOf(*image), picture.expected);
    }
}

TEST(PNGReader, AgreesWithLibpngOnGeneratedPictures) {
    for (const Format& format : FORMATS) {
        const Generated picture = generate(
            format, 64, 40, [](int y) { return y % 5; }, 5);
        // libpng gives a second opinion that does not rest on expectedArgb, so a mistake shared by
        // the generator and the reader would show up.
        const pictures_test::Reference reference = pictures_test::decodeWithLibpng(picture.png);
        ASSERT_TRUE(reference.ok) << reference.error;
        EXPECT_EQ(pixelsOf(*decode(picture.png)), reference.argb);
    }
}

TEST(PNGReader, FourBitPaletteOfOddWidthTakesTheLastPixelFromAHighNibble) {
    const std::vector<std::uint32_t> colours = {0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333,
                                                0xFF444444, 0xFF555555, 0xFF666666};
    Bytes plte;
    for (std::uint32_t c : colours) {
        plte.insert(plte.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
    }
    // Width 5: bytes 0x12 0x34 0x56; the low nibble 6 of the last byte is padding.
    const Bytes png = PngBuilder()
                          .ihdr(5, 2, 4, 3)
                          .chunk("PLTE", plte)
                          .idat({0, 0x12, 0x34, 0x56, 2, 0x11, 0x11, 0x00})
                          .iend()
                          .bytes();
    const auto image = decode(png);
    // Row 1 uses filter 2, which adds the byte above: 0x11 + 0x12 = 0x23, 0x11 + 0x34 = 0x45 and
    // 0x00 + 0x56 = 0x56, hence indices 2, 3, 4, 5, 5. Filters work on whole bytes, so the nibbles
    // are split afterwards.
    EXPECT_EQ(pixelsOf(*image), (std::vector<std::uint32_t>{
                                    0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444, 0xFF555555,
                                    0xFF222222, 0xFF333333, 0xFF444444, 0xFF555555, 0xFF555555}));
}

TEST(PNGReader, TransparencyEntriesSetPaletteAlpha) {
    const Bytes png = PngBuilder()
                          .ihdr(4, 1, 8, 3)
                          .chunk("PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3})
                          .chunk("tRNS", {0, 128, 255})
                          .idat({0, 0, 1, 2, 3})
                          .iend()
                          .bytes();
    ByteArray buffer(pictures_test::toArray(png));
    PNGReader reader;
    const auto image = reader.read(buffer);
    // Entry 0 keeps its colour 0A141E although its alpha is 0. Entry 3 has no tRNS byte and
    // defaults to opaque.
    EXPECT_EQ(pixelsOf(*image),
              (std::vector<std::uint32_t>{0x000A141E, 0x8028323C, 0xFF46505A, 0xFF010203}));
    EXPECT_FALSE(reader.imgIsOpaque());

    const Bytes opaque = PngBuilder()
                             .ihdr(1, 1, 8, 3)
                             .chunk("PLTE", {1, 2, 3})
                             .chunk("tRNS", {255})
                             .idat({0, 0})
                             .iend()
                             .bytes();
    ByteArray opaqueBuffer(pictures_test::toArray(opaque));
    PNGReader opaqueReader;
    opaqueReader.read(opaqueBuffer);
    // A tRNS chunk alone does not make the picture count as translucent; its one value here is
    // 255.
    EXPECT_TRUE(opaqueReader.imgIsOpaque());
}

TEST(PNGReader, OpacityFollowsTheColourType) {
    for (const Format& format : FORMATS) {
        if (format.colorType == 3) {
            continue; // palette opacity comes from tRNS, tested above
        }
        const Generated picture = generate(
            format, 2, 2, [](int) { return 0; }, 1);
        ByteArray buffer(pictures_test::toArray(picture.png));
        PNGReader reader;
        reader.read(buffer);
        const bool alphaType = format.colorType == 4 || format.colorType == 6;
        EXPECT_EQ(reader.imgIsOpaque(), !alphaType) << int(format.colorType);
    }
}

TEST(PNGReader, HeaderChecksFailInOrderWithTheirMessages) {
    struct Case {
        std::uint8_t bitDepth, colorType, compression, filter, interlace;
        std::string message;
    };
    // Several rows also break a later rule, which pins the order: compression, filter, interlace,
    // bit depth, colour type. Depth and type are reported as signed bytes: 200 - 256 = -56, and
    // 0x86 is 134 - 256 = -122.
    const Case cases[] = {
        {8, 2, 1, 1, 1, "Invalid compression method: 1"},
        {8, 2, 0, 1, 1, "Invalid filter method: 1"},
        {16, 2, 0, 0, 1, "Unsupported interlace method: 1"},
        {16, 2, 0, 0, 0, "Unsupported bit depth: 16 (color type: 2)"},
        {2, 3, 0, 0, 0, "Unsupported bit depth: 2 (color type: 3)"},
        {4, 0, 0, 0, 0, "Unsupported bit depth: 4 (color type: 0)"},
        {4, 5, 0, 0, 0, "Unsupported bit depth: 4 (color type: 5)"},
        {200, 2, 0, 0, 0, "Unsupported bit depth: -56 (color type: 2)"},
        {8, 5, 0, 0, 0, "Invalid color type: 5"},
        {8, 1, 0, 0, 0, "Invalid color type: 1"},
        {8, 7, 0, 0, 0, "Invalid color type: 7"},
        {8, 0x86, 0, 0, 0, "Invalid color type: -122"},
    };
    for (const Case& c : cases) {
        const Bytes png = PngBuilder()
                              .chunk("IHDR", {0, 0, 0, 4, 0, 0, 0, 4, c.bitDepth, c.colorType,
                                              c.compression, c.filter, c.interlace})
                              .iend()
                              .bytes();
        EXPECT_EQ(failure(png), c.message);
    }
}

TEST(PNGReader, AbsurdPictureSizesAreRefusedBeforeAllocating) {
    struct Case {
        std::uint32_t width, height;
        std::string message;
    };
    // The limit is 8192 * 8192 = 67108864, and 8193 * 8193 = 67125249 is just over it. In 32 bits
    // 65536 squared would wrap to 0 and 0x7FFFFFFF squared to 1, so such a product would let both
    // through. A width of 0x80000000 reads as a negative number.
    const Case cases[] = {
        {8193, 8193, "Image too large: 8193x8193 exceeds the limit of 67108864 pixels"},
        {65536, 65536, "Image too large: 65536x65536 exceeds the limit of 67108864 pixels"},
        {0x7FFFFFFF, 0x7FFFFFFF,
         "Image too large: 2147483647x2147483647 exceeds the limit of 67108864 pixels"},
        {0x80000000, 1, "Invalid image size: -2147483648x1"},
        {5, 0, "Invalid image size: 5x0"},
    };
    for (const Case& c : cases) {
        const Bytes png = PngBuilder().ihdr(c.width, c.height, 8, 6).iend().bytes();
        EXPECT_EQ(failure(png), c.message);
    }
    // Exactly at the limit the header is accepted; the broken image data is what fails then.
    const Bytes atLimit = PngBuilder().ihdr(8192, 8192, 8, 0).chunk("IDAT", {0, 0}).iend().bytes();
    EXPECT_EQ(failure(atLimit), "Invalid ZLIB data");
}

TEST(PNGReader, BadSignaturePrintsItsValueAndFails) {
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it is removed below before that vector goes out of
    // scope.
    kxemu::Emulator::setOutputSink([&lines](bool toStandardError, const std::string& line) {
        if (!toStandardError) {
            lines.push_back(line);
        }
    });
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_EQ(failure(gif), "Error reading PNG file");
    Bytes negative = PngBuilder().bytes();
    negative[0] = 0x88;
    EXPECT_EQ(failure(negative), "Error reading PNG file");
    Bytes small = {0, 0, 0, 0, 0, 0, 0, 0x1F};
    EXPECT_EQ(failure(small), "Error reading PNG file");
    kxemu::Emulator::setOutputSink({});
    // The signature is shown as one signed 64-bit number: 0x88504E470D0A1A0A has its top bit set,
    // so it prints as minus 0x77afb1b8f2f5e5f6. Leading zeros are dropped, which leaves 0x1f.
    EXPECT_EQ(lines, (std::vector<std::string>{"Bad PNG signature: 0x4749463839610100",
                                               "Bad PNG signature: 0x-77afb1b8f2f5e5f6",
                                               "Bad PNG signature: 0x1f"}));
}

TEST(PNGReader, ImageDataMustBeOneCompleteZlibStream) {
    const Bytes rows = {0, 1, 2, 3, 0, 4, 5, 6};
    const Bytes compressed = pictures_test::zlibCompress(rows, 9);
    const Bytes first(compressed.begin(), compressed.begin() + 5);
    const Bytes second(compressed.begin() + 5, compressed.end());
    // Joined, the two chunks would form a valid stream, but the reader takes a single IDAT chunk
    // as the complete stream.
    const Bytes split =
        PngBuilder().ihdr(3, 2, 8, 0).chunk("IDAT", first).chunk("IDAT", second).iend().bytes();
    EXPECT_EQ(failure(split), "Invalid ZLIB data");

    // Three rows of four bytes need 12 bytes, and the stream unpacks to 8.
    const Bytes truncated = PngBuilder().ihdr(3, 3, 8, 0).chunk("IDAT", compressed).iend().bytes();
    EXPECT_EQ(failure(truncated), "Invalid ZLIB data");

    Bytes badHeader = compressed;
    // The two zlib header bytes, read as a big-endian number, must be divisible by 31; flipping
    // the lowest bit breaks that.
    badHeader[1] ^= 1;
    EXPECT_EQ(failure(PngBuilder().ihdr(3, 2, 8, 0).chunk("IDAT", badHeader).iend().bytes()),
              "Invalid ZLIB data");
    Bytes corrupt = compressed;
    corrupt[2] = 0xFF; // reserved block type 3
    EXPECT_EQ(failure(PngBuilder().ihdr(3, 2, 8, 0).chunk("IDAT", corrupt).iend().bytes()),
              "Invalid ZLIB data");
    EXPECT_EQ(failure(PngBuilder().ihdr(3, 2, 8, 0).chunk("IDAT", {}).iend().bytes()),
              "Invalid ZLIB data");

    // A stream that holds more than the picture needs is fine: the rest is never read.
    Bytes longer = rows;
    longer.insert(longer.end(), 50, 9);
    const auto image = decode(PngBuilder().ihdr(3, 2, 8, 0).idat(longer).iend().bytes());
    EXPECT_EQ(image->row(1)[2], 0xFF060606u);
}

TEST(PNGReader, IllegalFilterTypesAreReportedAsSignedBytes) {
    EXPECT_EQ(failure(PngBuilder().ihdr(1, 1, 8, 0).idat({5, 0}).iend().bytes()),
              "Illegal filter type: 5");
    EXPECT_EQ(failure(PngBuilder().ihdr(1, 1, 8, 0).idat({0xFF, 0}).iend().bytes()),
              "Illegal filter type: -1");
    // The bad filter of row 1 is met before the data breaks off in row 2.
    EXPECT_EQ(failure(PngBuilder().ihdr(1, 3, 8, 0).idat({0, 7, 9, 1}).iend().bytes()),
              "Illegal filter type: 9");
}

TEST(PNGReader, PaletteAndTransparencyChunksAreChecked) {
    // A palette has at most 256 entries of three bytes, so the 300 transparency values used with
    // it below cannot all belong to an entry.
    const Bytes palette256(768, 7);
    struct Case {
        Bytes png;
        std::string message;
    };
    const Case cases[] = {
        {PngBuilder().ihdr(1, 1, 8, 3).chunk("PLTE", {1, 2, 3, 4}).iend().bytes(),
         "Invalid palette length: 4"},
        {PngBuilder().ihdr(1, 1, 8, 3).chunk("tRNS", {0}).chunk("PLTE", {1, 2, 3}).iend().bytes(),
         "Transparency unsupported without a palette. Color type = 3"},
        {PngBuilder().ihdr(1, 1, 8, 2).chunk("tRNS", {0, 0, 0, 0, 0, 0}).iend().bytes(),
         "Transparency unsupported without a palette. Color type = 2"},
        {PngBuilder()
             .ihdr(1, 1, 8, 3)
             .chunk("PLTE", palette256)
             .chunk("tRNS", Bytes(300, 0))
             .iend()
             .bytes(),
         "Invalid transparency length: 300"},
        {PngBuilder().ihdr(2, 1, 8, 3).chunk("PLTE", {1, 2, 3}).idat({0, 0, 1}).iend().bytes(),
         "Palette index 1 outside a palette of 1 entries"},
        {PngBuilder()
             .ihdr(3, 1, 4, 3)
             .chunk("PLTE", {1, 2, 3, 4, 5, 6})
             .idat({0, 0x10, 0x20})
             .iend()
             .bytes(),
         "Palette index 2 outside a palette of 2 entries"},
        {PngBuilder().ihdr(1, 1, 8, 3).idat({0, 0}).iend().bytes(),
         "Missing PLTE chunk for a palette image"},
    };
    // In the four-bit case the bytes 0x10 0x20 hold the indices 1, 0, 2 and a padding nibble, so
    // the third pixel is the one outside the palette.
    for (const Case& c : cases) {
        EXPECT_EQ(failure(c.png), c.message);
    }
    // A tRNS chunk after a palette is accepted for any colour type and changes nothing there.
    const auto rgb = decode(PngBuilder()
                                .ihdr(1, 1, 8, 2)
                                .chunk("PLTE", {1, 2, 3})
                                .chunk("tRNS", {0})
                                .idat({0, 9, 8, 7})
                                .iend()
                                .bytes());
    EXPECT_EQ(rgb->row(0)[0], 0xFF090807u);
}

TEST(PNGReader, WrongCrcsAndUnknownChunksAreIgnored) {
    // The CRC is wrong on IHDR, IDAT and IEND, the chunks this picture cannot do without, so a
    // reader that checked it would fail here.
    const Bytes png = PngBuilder()
                          .chunkWithBadCrc("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0})
                          .chunk("gAMA", {0, 0, 0xB1, 0x8F})
                          .chunk("tEXt", {'a', 0, 'b'})
                          .chunk("foNt", {1, 2, 3})
                          .chunkWithBadCrc("IDAT", pictures_test::zlibCompress({0, 0x42}, 6))
                          .chunkWithBadCrc("IEND", {})
                          .bytes();
    EXPECT_EQ(decode(png)->row(0)[0], 0xFF424242u);
}

TEST(PNGReader, StructuralFaultsFailWithoutAPicture) {
    const Bytes idatFirst = PngBuilder().idat({0, 0}).ihdr(1, 1, 8, 0).iend().bytes();
    EXPECT_EQ(failure(idatFirst), "IDAT chunk before IHDR");
    EXPECT_EQ(failure(PngBuilder().chunk("tEXt", {}).iend().bytes()), "Missing IHDR chunk");

    // The image data is complete here; the failure comes from looking for a further chunk at the
    // end of the bytes.
    const Bytes noEnd = PngBuilder().ihdr(1, 1, 8, 0).idat({0, 0}).bytes();
    EXPECT_THROW(decode(noEnd), java::io::EOFException);
    Bytes longChunk = PngBuilder().ihdr(1, 1, 8, 0).chunk("tEXt", {1, 2}).iend().bytes();
    // The signature takes 8 bytes and the IHDR chunk 4 + 4 + 13 + 4 = 25, so the next chunk's
    // big-endian length starts at 33 and its lowest byte is at 36. The length goes from 2 to 200.
    longChunk[33 + 3] = 200; // the tEXt length now passes the end
    EXPECT_THROW(decode(longChunk), java::io::EOFException);
    // Setting the top bit makes the length negative as a signed 32-bit value; it must fail like an
    // overlong one and not move the position backwards.
    longChunk[33] = 0x80; // a negative length
    EXPECT_THROW(decode(longChunk), java::io::EOFException);
}

TEST(PNGReader, ReadsFromTheBufferPositionAndStopsAfterIend) {
    const Bytes png = PngBuilder().ihdr(1, 1, 8, 0).idat({0, 0x10}).iend().bytes();
    Bytes data = {1, 2, 3};
    data.insert(data.end(), png.begin(), png.end());
    data.insert(data.end(), {7, 7});
    ByteArray buffer(pictures_test::toArray(data));
    // Reading starts at the current position, not at index 0, so the caller steps over the three
    // bytes before the signature.
    buffer.setPosition(3);
    const auto image = PNGReader().read(buffer);
    EXPECT_EQ(image->row(0)[0], 0xFF101010u);
    // The position ends right after IEND, with the two trailing bytes still unread, so a caller
    // can go on from there.
    EXPECT_EQ(buffer.position(), static_cast<jint>(3 + png.size()));
}

TEST(PNGReader, ChunkTypesReadAsTheirLetters) {
    // The case of each letter must survive, because PNG uses it as a flag: the small t of tRNS
    // marks a chunk that is not critical.
    EXPECT_EQ(PNGReader::chunkTypeToString(PNGReader::CHUNK_IHDR), "IHDR");
    EXPECT_EQ(PNGReader::chunkTypeToString(PNGReader::CHUNK_TRNS), "tRNS");
    EXPECT_EQ(PNGReader::chunkTypeToString(PNGReader::CHUNK_FONT), "foNt");
    EXPECT_EQ(PNGReader::chunkTypeToString(PNGReader::CHUNK_HOTS), "hoTs");
    EXPECT_EQ(PNGReader::chunkTypeToString(PNGReader::CHUNK_ANIM), "anIm");
}
