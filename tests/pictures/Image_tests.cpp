/*
 * Checks how Image objects are created, drawn into and read back. An image made by size or from
 * RGB values has a raster and a Graphics of its own, while one decoded from bytes or wrapped
 * around a host surface borrows the screen's Graphics from Emulator::doubleBufferGfx. The helpers
 * build small pictures in memory and read images back as plain ARGB lists. HostOutput collects the
 * logged lines, so a test creates it before the calls whose lines it checks.
 */
#include "midp/lcdui/Image.h"

#include "core/MidpConfig.h"
#include "core/Resources.h"
#include "midp/lcdui/Graphics.h"
#include "pictures/support/HostOutput.h"
#include "pictures/support/PngFiles.h"
#include "platform/picture/private/PictureDecoder.h"

#include <gtest/gtest.h>

using java::lang::Array;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using kxemu::platform::Surface;
using pictures_test::Bytes;
using pictures_test::HostOutput;
using pictures_test::PngBuilder;

namespace {

// A 1x1 GIF whose only pixel is palette entry 0, red.
const Bytes RED_GIF = {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0,   0,
                       0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1, 0, 0x3B};

// A 2x1 24-bit BMP: blue, then green.
const Bytes BLUE_GREEN_BMP = {
    'B',  'M', 62, 0, 0,    0, 0, 0, 0, 0, 54, 0, 0, 0,                    // file header
    40,   0,   0,  0, 2,    0, 0, 0, 1, 0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0, // info header ...
    8,    0,   0,  0, 0,    0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, // ... sizes, colours
    0xFF, 0,   0,  0, 0xFF, 0, 0, 0};                                      // B G R, B G R, padding

// An 8x8 palette picture: pixel (x, y) is entry (x + 8y) % 4; entry 0 is transparent.
Bytes checkerPng() {
    Bytes rows;
    for (int y = 0; y < 8; ++y) {
        rows.push_back(0);
        for (int x = 0; x < 8; ++x) {
            rows.push_back(static_cast<std::uint8_t>((x + 8 * y) % 4));
        }
    }
    // The tRNS chunk has a single byte, so entry 0 gets alpha 0 and entries 1 to 3, which it does
    // not cover, stay opaque.
    return PngBuilder()
        .ihdr(8, 8, 8, 3)
        .chunk("PLTE", {0x10, 0x20, 0x30, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF})
        .chunk("tRNS", {0})
        .idat(rows)
        .iend()
        .bytes();
}

std::uint32_t checkerPixel(int x, int y) {
    // These are the PLTE and tRNS values of checkerPng joined as ARGB, so both must change
    // together. Since 8y is a multiple of 4, the index depends on the column: pixel (5, 3) gives
    // 29 % 4 = 1, which is red.
    static const std::uint32_t palette[] = {0x00102030, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    return palette[(x + 8 * y) % 4];
}

// A decoded pixel as getRGB reads it back: as if drawn onto a transparent raster.
std::uint32_t checkerReadBack(int x, int y) {
    // A fully transparent pixel leaves the cleared raster as it was, so 0x00102030 reads back as 0
    // and its colour is lost.
    const std::uint32_t pixel = checkerPixel(x, y);
    return (pixel >> 24) == 0 ? 0 : pixel;
}

// The scan length equals the width, so the rows follow each other without gaps. The values are
// viewed as unsigned to compare with literals such as 0xFFFFFFFF.
std::vector<std::uint32_t> allPixels(const Image& image) {
    const jint w = image.getWidth();
    const jint h = image.getHeight();
    Array<jint> rgb(w * h);
    image.getRGB(rgb, 0, w, 0, 0, w, h);
    return std::vector<std::uint32_t>(reinterpret_cast<std::uint32_t*>(rgb.begin()),
                                      reinterpret_cast<std::uint32_t*>(rgb.end()));
}

Array<jbyte> arrayOf(const Bytes& bytes) {
    return pictures_test::toArray(bytes);
}

// A stream that never reports anything available.
class SilentStream : public java::io::InputStream {
public:
    explicit SilentStream(Bytes bytes) : m_bytes(std::move(bytes)) {}
    // The byte is unsigned before it widens to jint, so 0xFF is returned as 255 and cannot be
    // taken for the -1 that marks the end.
    jint read() override { return m_pos < m_bytes.size() ? m_bytes[m_pos++] : -1; }

private:
    Bytes m_bytes;
    std::size_t m_pos = 0;
};

} // namespace

TEST(Image, MutableImagesStartFilledAndDrawIntoTheirRaster) {
    const auto white = Image::createImage(10, 5);
    EXPECT_TRUE(white->isMutable());
    EXPECT_EQ(white->getWidth(), 10);
    EXPECT_EQ(white->getHeight(), 5);
    EXPECT_EQ(allPixels(*white), std::vector<std::uint32_t>(50, 0xFFFFFFFF));
    // The colour goes through Graphics.setColor, which takes it as an opaque RGB value.
    const auto coloured = Image::createImage(3, 2, 0x12345678);
    EXPECT_EQ(allPixels(*coloured), std::vector<std::uint32_t>(6, 0xFF345678));
    // For a mutable image the pixels and the raster are one surface, so drawing shows up in both
    // at once.
    EXPECT_EQ(white->emuPixels(), white->emuRaster());

    const std::shared_ptr<Graphics> g = white->getGraphics();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(white->getGraphics(), g);
    g->setColor(0x000000);
    g->fillRect(1, 1, 2, 1);
    EXPECT_EQ(white->emuRaster()->row(1)[1], 0xFF000000u);
    EXPECT_EQ(white->emuRaster()->row(1)[3], 0xFFFFFFFFu);

    EXPECT_THROW(Image::createImage(0, 5), java::lang::IllegalArgumentException);
    EXPECT_THROW(Image::createImage(5, -1), java::lang::IllegalArgumentException);
    // The product is 10,000,000,000, which a 32-bit int cannot hold; wrapped, it would be
    // 1,410,065,408 and still look positive.
    EXPECT_THROW(Image::createImage(100000, 100000), java::lang::IllegalArgumentException);
}

TEST(Image, GetGraphicsGivesAFreshContextButKeepsTheRecordedState) {
    if (kxemu::MidpConfig::KXCompleteMidp) {
        GTEST_SKIP() << "the complete MIDP toolkit replaces the minimal form (tests/midp2)";
    }
    const auto image = Image::createImage(4, 4);
    const std::shared_ptr<Graphics> g = image->getGraphics();
    g->setClip(0, 0, 1, 1);
    const auto contextBefore = g->getGraphics();
    EXPECT_EQ(image->getGraphics(), g);
    EXPECT_NE(g->getGraphics(), contextBefore);
    EXPECT_EQ(g->getClipWidth(), 1); // recorded, though the new context does not clip
    g->getGraphics()->setColor(0xFF000000u);
    g->getGraphics()->fillRect(0, 0, 4, 4);
    // Pixel (3, 3) lies outside the 1x1 clip set on g. Finding it painted shows that the context
    // put in place by the second image->getGraphics() call started without that clip.
    EXPECT_EQ(image->emuRaster()->row(3)[3], 0xFF000000u);
}

TEST(Image, RgbImagesForceOpaquenessUnlessAlphaIsProcessed) {
    // A 2x2 image takes four of these five values. A longer array is accepted, and the 99 must not
    // show up in the result.
    const Array<jint> rgb{0x00AABBCC, 0x7F112233, static_cast<jint>(0xFF445566), 0x01020304, 99};
    const auto opaque = Image::createRGBImage(rgb, 2, 2, false);
    EXPECT_FALSE(opaque->isMutable());
    EXPECT_EQ(allPixels(*opaque),
              (std::vector<std::uint32_t>{0xFFAABBCC, 0xFF112233, 0xFF445566, 0xFF020304}));
    const auto blended = Image::createRGBImage(rgb, 2, 2, true);
    // With alpha kept, 0x00AABBCC comes back whole. This differs from a decoded picture, whose
    // fully transparent pixels read as 0.
    EXPECT_EQ(allPixels(*blended),
              (std::vector<std::uint32_t>{0x00AABBCC, 0x7F112233, 0xFF445566, 0x01020304}));
    // RGB images have a raster and a Graphics of their own.
    EXPECT_NE(blended->getGraphics(), nullptr);
    EXPECT_NE(blended->emuRaster(), nullptr);

    EXPECT_THROW(Image::createRGBImage(rgb, 3, 2, true),
                 java::lang::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(Image::createRGBImage(rgb, 0, 2, true), java::lang::IllegalArgumentException);
    EXPECT_THROW(Image::createRGBImage(nullptr, 1, 1, true), java::lang::NullPointerException);
}

TEST(Image, DecodesARangeOfBytesFromACopy) {
    const Bytes png = checkerPng();
    Bytes data(png.size() + 3, 7);
    std::copy(png.begin(), png.end(), data.begin() + 2);
    Array<jbyte> array = arrayOf(data);
    const auto image = Image::createImage(array, 2, static_cast<jint>(png.size()));
    // Wiping the array after creation shows that the image no longer depends on the caller's
    // bytes.
    std::fill(array.begin(), array.end(), 0);
    EXPECT_FALSE(image->isMutable());
    EXPECT_EQ(image->getWidth(), 8);
    EXPECT_EQ(image->emuRaster(), nullptr);
    ASSERT_NE(image->emuPixels(), nullptr);
    EXPECT_EQ(image->emuPixels()->row(0)[1], checkerPixel(1, 0));

    // Offset 2 plus the full array length ends two bytes past the array. The exception type tells
    // a bad range apart from undecodable data.
    EXPECT_THROW(Image::createImage(array, 2, static_cast<jint>(data.size())),
                 java::lang::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(Image::createImage(array, -1, 1), java::lang::ArrayIndexOutOfBoundsException);
}

TEST(Image, GetRgbReadsARectangleAndChecksItsBounds) {
    const auto image =
        Image::createImage(arrayOf(checkerPng()), 0, static_cast<jint>(checkerPng().size()));
    Array<jint> rgb(3 + 4 * 5);
    image->getRGB(rgb, 3, 5, 2, 3, 4, 4);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(static_cast<std::uint32_t>(rgb[3 + j * 5 + i]), checkerReadBack(2 + i, 3 + j))
                << i << "," << j;
        }
    }
    // Row 0 fills indices 3 to 6 and row 1 starts at 3 + 5 = 8, which leaves index 7 with its
    // initial 0.
    EXPECT_EQ(rgb[3 + 4], 0); // the gap between rows is untouched

    EXPECT_THROW(image->getRGB(rgb, 0, 5, 5, 0, 4, 4), java::lang::IllegalArgumentException);
    EXPECT_THROW(image->getRGB(rgb, 0, 5, -1, 0, 4, 4), java::lang::IllegalArgumentException);
    EXPECT_THROW(image->getRGB(rgb, 0, 3, 0, 0, 4, 4), java::lang::IllegalArgumentException);
    // From offset 10 the last value would land at 10 + 15 + 3 = 28, past the final index 22.
    EXPECT_THROW(image->getRGB(rgb, 10, 5, 0, 0, 4, 4), java::lang::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(image->getRGB(rgb, -1, 5, 0, 0, 4, 4), java::lang::ArrayIndexOutOfBoundsException);
    // A negative scan length fills the rows upwards.
    Array<jint> upward(8);
    // Row 0 goes to indices 4 to 7 and row 1 to 0 to 3, so a negative scan length needs an offset
    // that leaves room below it.
    image->getRGB(upward, 4, -4, 4, 0, 4, 2);
    EXPECT_EQ(static_cast<std::uint32_t>(upward[0]), checkerReadBack(4, 1));
    EXPECT_EQ(static_cast<std::uint32_t>(upward[5]), checkerReadBack(5, 0));
    EXPECT_EQ(static_cast<std::uint32_t>(upward[1]), checkerReadBack(5, 1));
}

TEST(Image, OtherFormatsDecodeThroughThePlatformDecoder) {
    HostOutput output;
    const auto gif = Image::createImage(arrayOf(RED_GIF), 0, static_cast<jint>(RED_GIF.size()));
    EXPECT_EQ(allPixels(*gif), std::vector<std::uint32_t>{0xFFFF0000});
    // A row is six bytes of colour plus two of padding, as BMP rows are filled up to a multiple of
    // four. Blue is stored first, so FF 00 00 is a blue pixel.
    const auto bmp =
        Image::createImage(arrayOf(BLUE_GREEN_BMP), 0, static_cast<jint>(BLUE_GREEN_BMP.size()));
    EXPECT_EQ(allPixels(*bmp), (std::vector<std::uint32_t>{0xFF0000FF, 0xFF00FF00}));
    // The host's PNG decoder saw them first and said so.
    ASSERT_GE(output.lines.size(), 2u);
    // Index 0 is the line of createImage itself. The value is the first eight bytes of the GIF in
    // hex: the letters GIF89a, then 01 00 from the width.
    EXPECT_EQ(output.lines[1], "Bad PNG signature: 0x4749463839610100");
}

TEST(Image, PngFilesTheHostDecoderRefusesStillLoad) {
    // Interlaced and 16-bit: the platform decoder reads them.
    const std::string dir = pictures_test::corpusDir("pngsuite");
    if (dir.empty()) {
        GTEST_SKIP() << "corpus folder pngsuite is absent";
    }
    for (const char* name : {"basi2c08.png", "basn2c16.png", "basn0g01.png", "tbrn2c08.png"}) {
        const Bytes png = pictures_test::readFile(dir + "/" + name);
        const auto image = Image::createImage(arrayOf(png), 0, static_cast<jint>(png.size()));
        const auto reference = pictures_test::decodeWithLibpng(png);
        ASSERT_TRUE(reference.ok);
        ASSERT_NE(image->emuPixels(), nullptr) << name;
        const Surface& pixels = *image->emuPixels();
        EXPECT_EQ(std::vector<std::uint32_t>(pixels.pixels(), pixels.pixels() + 32 * 32),
                  reference.argb)
            << name;
    }
}

TEST(Image, UndecodableBytesFailAfterTheNullLine) {
    HostOutput output;
    const Bytes junk = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_THROW(Image::createImage(arrayOf(junk), 0, 9), java::lang::IllegalArgumentException);
    EXPECT_EQ(output.lines.back(), "[EMU --- Image is null!!!]");
    // The same bytes fail differently by entry point: the byte-array form throws
    // IllegalArgumentException, the internal form returns null, and the stream form throws
    // IOException.
    EXPECT_EQ(Image::internalCreateImage(arrayOf(junk), 0, 9), nullptr);
    EXPECT_THROW(
        Image::createImage(std::make_shared<java::io::ByteArrayInputStream>(arrayOf(junk))),
        java::io::IOException);
}

TEST(Image, ResourcesAreFoundWithOrWithoutALeadingSlash) {
    // Resources::add is given a pointer and a size. Static storage keeps both pictures in place
    // after this test ends.
    static const Bytes png = checkerPng();
    static const Bytes junk = {'n', 'o', 'p', 'e'};
    kxemu::Resources::add("pictures_test/checker.png", png.data(), png.size());
    kxemu::Resources::add("pictures_test/junk.png", junk.data(), junk.size());
    HostOutput output;
    const auto absolute = Image::createImage("/pictures_test/checker.png");
    const auto relative = Image::createImage("pictures_test/checker.png");
    EXPECT_EQ(allPixels(*absolute), allPixels(*relative));
    EXPECT_EQ(output.lines.front(), "[EMU Image.createImage(/pictures_test/checker.png)]");

    try {
        Image::createImage("/pictures_test/missing.png");
        FAIL() << "a missing resource must fail";
    } catch (const java::io::IOException& e) {
        EXPECT_EQ(e.getMessage().toStdString(),
                  "Couldn't find file pictures_test/missing.png from filesystem or classpath.");
    }
    output.lines.clear();
    EXPECT_THROW(Image::createImage("/pictures_test/junk.png"), java::io::IOException);
    EXPECT_EQ(output.lines.back(), "[EMU --- Image is null!!!]");
}

TEST(Image, StreamsAreReadToTheirEnd) {
    const Bytes png = checkerPng();
    const auto fromArrayStream =
        Image::createImage(std::make_shared<java::io::ByteArrayInputStream>(arrayOf(png)));
    EXPECT_EQ(fromArrayStream->getWidth(), 8);
    // The available() count cannot be used to size the read here; the whole PNG arrives only if
    // the reader goes on until -1.
    const auto fromSilentStream = Image::createImage(std::make_shared<SilentStream>(png));
    EXPECT_EQ(allPixels(*fromSilentStream), allPixels(*fromArrayStream));
    // The typed empty pointer picks the stream overload; a bare nullptr would fit several
    // overloads.
    EXPECT_THROW(Image::createImage(std::shared_ptr<java::io::InputStream>()),
                 java::lang::NullPointerException);
}

TEST(Image, CopiesAreImmutableRgbImagesOfTheSourcePixels) {
    const auto source = Image::createImage(4, 3, 0x00FF00);
    source->getGraphics()->setColor(0x0000FF);
    source->getGraphics()->fillRect(0, 0, 1, 1);
    HostOutput output;
    const auto copy = Image::createImage(source);
    EXPECT_FALSE(copy->isMutable());
    EXPECT_EQ(allPixels(*copy), allPixels(*source));
    // The source turns wholly blue after the copy was taken. Pixel 1 of the copy must stay green,
    // which shows that the two share no pixels.
    source->getGraphics()->fillRect(0, 0, 4, 3);
    EXPECT_EQ(allPixels(*copy)[1], 0xFF00FF00u);
    // The three lines show the route: the copy reads the source with getRGB and passes the values
    // to createRGBImage.
    EXPECT_EQ(output.lines[0], "[EMU Image.createImage(Image)]");
    EXPECT_EQ(output.lines[1], "[EMU Image.getRGB]");
    EXPECT_EQ(output.lines[2], "[EMU Image.createRGBImage(4x3)]");
}

TEST(Image, RegionCopiesAreNotSupported) {
    if (kxemu::MidpConfig::KXCompleteMidp) {
        GTEST_SKIP() << "the complete MIDP toolkit replaces the minimal form (tests/midp2)";
    }
    HostOutput output;
    // The inner 8x8 image is created first, as an argument, so its line leads the list. The region
    // form then gives null without throwing.
    EXPECT_EQ(Image::createImage(Image::createImage(8, 8), 0, 0, 4, 4, 0), nullptr);
    EXPECT_EQ(output.lines,
              (std::vector<std::string>{"[EMU createImage(8x8)]",
                                        "[EMU Image.createImage(Image,i,i,i,i,i) TBD!!!]",
                                        "[EMU --- Image is null!!!]"}));
}

TEST(Image, CreationFormsLogWhatTheyDo) {
    HostOutput output;
    const Bytes png = checkerPng();
    Image::createImage(5, 6);
    Image::createImage(arrayOf(png), 0, static_cast<jint>(png.size()));
    Image::createImage(std::make_shared<java::io::ByteArrayInputStream>(arrayOf(png)));
    Image::createRGBImage(Array<jint>(6), 2, 3, false);
    Image::createImage(std::make_shared<Surface>(1, 1));
    Image::internalCreateImage(arrayOf(png), 0, static_cast<jint>(png.size()));
    // Six calls leave five lines. The RGB line directly follows the stream line, so decoding a
    // stream does not log the byte-array form as well.
    EXPECT_EQ(output.lines, (std::vector<std::string>{
                                "[EMU createImage(5x6)]",
                                "[EMU Image.createImage(byte[], offset, length)]",
                                "[EMU Image.createImage(InputStream inputstream)]",
                                "[EMU Image.createRGBImage(2x3)]",
                                "[EMU Image.createImage(byte[], offset, length)]",
                            }));
}

TEST(Image, DecodedAndHostPicturesDrawWithTheScreenGraphics) {
    // Graphics receives a raw pointer, so screenRaster must live as long as screen is in use.
    auto screenRaster = std::make_unique<Surface>(2, 2);
    auto screen = std::make_shared<Graphics>(screenRaster.get());
    kxemu::Emulator::doubleBufferGfx.set(screen);
    const Bytes png = checkerPng();
    const auto decoded = Image::createImage(arrayOf(png), 0, static_cast<jint>(png.size()));
    EXPECT_EQ(decoded->getGraphics(), screen);

    auto picture = std::make_shared<Surface>(3, 1, 0x00ABCDEFu);
    picture->row(0)[1] = 0x80FF0000u;
    const auto host = Image::createImage(picture);
    EXPECT_EQ(host->getGraphics(), screen);
    EXPECT_EQ(host->emuPixels(), picture.get());
    // The pixels with alpha 0 read as 0, and 0x80FF0000 keeps both its alpha and its full red.
    EXPECT_EQ(allPixels(*host), (std::vector<std::uint32_t>{0, 0x80FF0000u, 0}));
    // The shared pointer outlives the test, so it is reset before the raster behind it is
    // destroyed.
    kxemu::Emulator::doubleBufferGfx.set(nullptr);

    const auto empty = Image::createImage(std::shared_ptr<Surface>());
    EXPECT_EQ(empty->getWidth(), 0);
    EXPECT_EQ(empty->emuPixels(), nullptr);
}

TEST(Image, EveryPngSuiteFileAnyDecoderReadsBecomesAnImage) {
    const std::string dir = pictures_test::corpusDir("pngsuite");
    if (dir.empty()) {
        GTEST_SKIP() << "corpus folder pngsuite is absent";
    }
    HostOutput quiet;
    int images = 0;
    const std::string folder = dir + "/";
    for (const std::string& name : pictures_test::pngFilesIn(dir)) {
        SCOPED_TRACE(name);
        const Bytes png = pictures_test::readFile(folder + name);
        // The platform decoder is asked separately, so a refusal by createImage is accepted only
        // for files that this decoder cannot read either.
        const bool platformReads =
            kxemu::platform::PictureDecoder::decode(png.data(), png.size()) != nullptr;
        std::shared_ptr<Image> image;
        try {
            image = Image::createImage(arrayOf(png), 0, static_cast<jint>(png.size()));
        } catch (const java::lang::IllegalArgumentException&) {
            EXPECT_FALSE(platformReads) << "the fallback decoder reads it, so must createImage";
            continue;
        }
        ++images;
        const auto reference = pictures_test::decodeWithLibpng(png);
        if (reference.ok) {
            const Surface& pixels = *image->emuPixels();
            EXPECT_EQ(std::vector<std::uint32_t>(pixels.pixels(),
                                                 pixels.pixels() +
                                                     std::size_t(pixels.width()) * pixels.height()),
                      reference.argb);
        }
    }
    // The lower bound stops the test from passing on an empty or mostly unread folder.
    EXPECT_GE(images, 150);
}
