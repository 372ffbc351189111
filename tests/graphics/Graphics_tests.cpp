// Graphics in software mode: anchors, recorded state versus the drawing context, and the
// picture operations, checked on whole small images reasoned out by hand.
#include "midp/lcdui/Graphics.h"

#include "core/MidpConfig.h"
#include "host/Emulator.h"
#include "midp/lcdui/Font.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/Sprite.h"
#include "raster/support/PixelArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::game::Sprite;
using kxemu::Emulator;
using kxtest::Legend;
using kxtest::surfaceMatches;

namespace {

// The bits join with |, one for the horizontal and one for the vertical axis. An anchor of 0
// shifts nothing, so it places a picture like TOP | LEFT.
constexpr jint HCENTER = Graphics::HCENTER, VCENTER = Graphics::VCENTER;
constexpr jint LEFT = Graphics::LEFT, RIGHT = Graphics::RIGHT, TOP = Graphics::TOP;
constexpr jint BOTTOM = Graphics::BOTTOM, BASELINE = Graphics::BASELINE;

// An image to draw into, white, and its Graphics.
struct Target {
    // Must stay declared before g: members are initialised in declaration order, and g comes from
    // image->getGraphics(), which needs an image that already exists.
    std::shared_ptr<Image> image;
    std::shared_ptr<Graphics> g;
    Target(int width, int height)
        : image(Image::createImage(width, height)), g(image->getGraphics()) {}
    // The reference points into the image's own raster, so it sees later drawing and is valid as
    // long as the image lives.
    const kxemu::platform::Surface& pixels() const { return *image->emuRaster(); }
};

// A mutable image holding the given picture.
std::shared_ptr<Image> imageFromArt(const std::vector<std::string>& rows, const Legend& legend) {
    // The pixels are copied straight into the raster instead of being drawn, so partial alpha
    // arrives unchanged and is not blended over the new image's white. The copy runs over width
    // times height pixels in one go, which relies on both surfaces having the same size and no
    // gaps between rows.
    const kxemu::platform::Surface art = kxtest::surfaceFromArt(rows, legend);
    auto image = Image::createImage(art.width(), art.height());
    std::copy(art.pixels(), art.pixels() + art.width() * art.height(),
              image->emuRaster()->pixels());
    return image;
}

// Captures what the debug log prints while it lives (the log speaks only once the MIDlet has
// started with -debug).
class LogCapture {
public:
    // Both flags have to be set for the log to print. The sink holds this object's address, so a
    // LogCapture must stay where it was built, and it must exist before the call whose output is
    // wanted.
    LogCapture() {
        Emulator::emuMIDletStarted = true;
        Emulator::emuShowDebugInfo = true;
        Emulator::setOutputSink([this](bool, const std::string& line) { lines.push_back(line); });
    }
    // The sink goes first, because it writes to a vector that is about to be destroyed. Both flags
    // end up false whatever they were before, so two captures must not overlap.
    ~LogCapture() {
        Emulator::setOutputSink({});
        Emulator::emuMIDletStarted = false;
        Emulator::emuShowDebugInfo = false;
    }
    // Lines in the order they were printed; the sink's bool argument is not kept.
    std::vector<std::string> lines;
};

// Values are ARGB. The dot is the opaque white of a fresh Target, so in an expected picture it
// marks a pixel that drawing left alone.
const Legend kLegend{
    {'.', 0xFFFFFFFFu}, {'#', 0xFF000000u}, {'r', 0xFFFF0000u}, {'g', 0xFF00FF00u}};

// The result is an offset to add to the given position: a size of 5 centred gives -(5 / 2) = -2,
// and right or bottom gives the full -5. For -5 the division truncates towards zero, so the offset
// is 2; rounding down would give 3. With both HCENTER and RIGHT set, 7 gives -3 and not -7.
TEST(GraphicsAnchor, OffsetsFollowTheAnchorBits) {
    struct Case {
        jint size, anchor, horizontal, vertical;
    };
    const Case cases[] = {
        {5, HCENTER | VCENTER, -2, -2},
        {5, RIGHT | BOTTOM, -5, -5},
        {5, LEFT | TOP, 0, 0},
        {5, LEFT | BASELINE, 0, 0},
        {-5, HCENTER | VCENTER, 2, 2}, // halves truncate
        {7, HCENTER | RIGHT, -3, 0},
        {7, VCENTER | BOTTOM, 0, -3}, // centre wins
        {4, 0, 0, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Graphics::getHorizontalAnchor(k.size, k.anchor), k.horizontal)
            << k.size << " " << k.anchor;
        EXPECT_EQ(Graphics::getVerticalAnchor(k.size, k.anchor), k.vertical)
            << k.size << " " << k.anchor;
    }
}

// The three squares land apart, so each anchor can be read off by itself. Were the baseline taken
// as the bottom edge, the last square would start in row 2 instead of row 4.
TEST(GraphicsImage, AnchorsPlaceTheImage) {
    const auto dot = imageFromArt({"##", "##"}, kLegend);
    Target t(8, 6);
    t.g->drawImage(dot, 2, 2, HCENTER | VCENTER); // 2 x 2 centred: top-left (1, 1)
    t.g->drawImage(dot, 8, 6, RIGHT | BOTTOM);    // (6, 4)
    t.g->drawImage(dot, 3, 4, LEFT | BASELINE);   // baseline acts as top: (3, 4)
    EXPECT_TRUE(surfaceMatches(
        t.pixels(), {"........", ".##.....", ".##.....", "........", "...##.##", "...##.##"},
        kLegend));
}

// The odd size shows the rounding: 10 - 5 / 2 = 8, so the image covers 8 to 12 on both axes. The
// checks take its first and last corner and the pixels just outside them.
TEST(GraphicsImage, FiveByFiveCentredAtTenTenStartsAtEightEight) {
    auto image = Image::createImage(5, 5, static_cast<jint>(0xFF000000));
    Target t(16, 16);
    t.g->drawImage(image, 10, 10, HCENTER | VCENTER);
    const auto& p = t.pixels();
    EXPECT_EQ(p.row(8)[8], 0xFF000000u);
    EXPECT_EQ(p.row(12)[12], 0xFF000000u);
    EXPECT_EQ(p.row(7)[8], 0xFFFFFFFFu);
    EXPECT_EQ(p.row(8)[7], 0xFFFFFFFFu);
    EXPECT_EQ(p.row(13)[12], 0xFFFFFFFFu);
}

// The other arguments are ordinary values, which leaves the null image as the reason for the
// exception. It has to be raised even though the region call gives a size of its own.
TEST(GraphicsImage, NullImagesAreRejected) {
    Target t(2, 2);
    EXPECT_THROW(t.g->drawImage(nullptr, 0, 0, 0), java::lang::NullPointerException);
    EXPECT_THROW(t.g->drawRegion(nullptr, 0, 0, 1, 1, 0, 0, 0, 0),
                 java::lang::NullPointerException);
}

// The two moves add up to (3, 1), so the square at (0, 0) covers columns 3 and 4 of rows 1 and 2.
// The negative move leads back to the origin, and the line then includes both its end points,
// columns 0 and 1.
TEST(GraphicsState, TranslationAccumulatesAndMovesDrawing) {
    Target t(6, 4);
    t.g->setColor(0x000000);
    t.g->translate(2, 0);
    t.g->translate(1, 1);
    EXPECT_EQ(t.g->getTranslateX(), 3);
    EXPECT_EQ(t.g->getTranslateY(), 1);
    t.g->fillRect(0, 0, 2, 2);
    t.g->translate(-3, -1);
    t.g->drawLine(0, 3, 1, 3);
    EXPECT_TRUE(surfaceMatches(t.pixels(), {"......", "...##.", "...##.", "##...."}, kLegend));
}

TEST(GraphicsState, ClipIsRecordedAsGivenAndClipRectOnlyNarrowsDrawing) {
    if (kxemu::MidpConfig::KXCompleteMidp) {
        GTEST_SKIP() << "the complete MIDP toolkit replaces the minimal form (tests/midp2)";
    }
    Target t(6, 4);
    EXPECT_EQ(t.g->getClipWidth(), 6);
    EXPECT_EQ(t.g->getClipHeight(), 4);
    t.g->translate(1, 0);
    t.g->setClip(0, 0, 4, 3); // device (1, 0) .. (5, 3)
    // In device coordinates this is (3, 1) to (13, 11). Cut with the clip above it leaves (3, 1)
    // to (5, 3), while the getters go on answering what setClip was given.
    t.g->clipRect(2, 1, 10, 10);
    EXPECT_EQ(t.g->getClipX(), 0);
    EXPECT_EQ(t.g->getClipY(), 0);
    EXPECT_EQ(t.g->getClipWidth(), 4);
    EXPECT_EQ(t.g->getClipHeight(), 3);
    t.g->setColor(0);
    // The translation of 1 makes this start at device column 0 and cover the whole 6 x 4 image, so
    // the black pixels that remain show exactly the effective clip.
    t.g->fillRect(-1, 0, 6, 4);
    EXPECT_TRUE(surfaceMatches(t.pixels(), {"......", "...##.", "...##.", "......"}, kLegend));
}

// getColor gives back all 32 bits, including the top byte, but drawing ignores that byte:
// 0x4000FF00 comes out as solid green, not as green blended over white.
TEST(GraphicsColor, ColourIsRecordedAsGivenAndDrawnOpaque) {
    Target t(2, 1);
    t.g->setColor(static_cast<jint>(0x00FF0000));
    EXPECT_EQ(t.g->getColor(), 0x00FF0000);
    t.g->fillRect(0, 0, 1, 1);
    t.g->setColor(static_cast<jint>(0x4000FF00));
    EXPECT_EQ(t.g->getColor(), 0x4000FF00);
    t.g->fillRect(1, 0, 1, 1);
    EXPECT_TRUE(surfaceMatches(t.pixels(), {"rg"}, kLegend));
}

TEST(GraphicsColor, ComponentsOutsideTheByteRangeThrowAfterRecording) {
    Target t(2, 1);
    t.g->setColor(255, 0, 0);
    EXPECT_EQ(t.g->getColor(), 0xFF0000);
    t.g->fillRect(0, 0, 1, 1);
    // The masked components are recorded before the range check throws, and the drawing colour is
    // left as it was. Code that catches the exception therefore sees getColor and the colour of
    // later fills disagree.
    EXPECT_THROW(t.g->setColor(0x12, 300, 0x56), java::lang::IllegalArgumentException);
    EXPECT_EQ(t.g->getColor(), 0x122C56); // 300 & 0xFF = 0x2C
    t.g->fillRect(1, 0, 1, 1);            // the drawing colour did not change
    EXPECT_TRUE(surfaceMatches(t.pixels(), {"rr"}, kLegend));
    // The values just outside 0 to 255, one below and one above, in the two components not yet
    // tried.
    EXPECT_THROW(t.g->setColor(-1, 0, 0), java::lang::IllegalArgumentException);
    EXPECT_THROW(t.g->setColor(0, 0, 256), java::lang::IllegalArgumentException);
}

// Non-zero inputs make ignored calls visible: the components of 0x123456 still read 0, and a grey
// of 100, which would be 0x646464, leaves the recorded colour alone.
TEST(GraphicsStubs, AnswerZeroAndDoNothing) {
    if (kxemu::MidpConfig::KXCompleteMidp) {
        GTEST_SKIP() << "the complete MIDP toolkit replaces the minimal form (tests/midp2)";
    }
    Target t(2, 2);
    t.g->setColor(0x123456);
    t.g->setGrayScale(100);
    t.g->setStrokeStyle(Graphics::DOTTED);
    t.g->copyArea(0, 0, 1, 1, 1, 1, 0);
    EXPECT_EQ(t.g->getRedComponent(), 0);
    EXPECT_EQ(t.g->getGreenComponent(), 0);
    EXPECT_EQ(t.g->getBlueComponent(), 0);
    EXPECT_EQ(t.g->getGrayScale(), 0);
    EXPECT_EQ(t.g->getStrokeStyle(), 0);
    EXPECT_EQ(t.g->getDisplayColor(0xFFFFFF), 0);
    EXPECT_EQ(t.g->getColor(), 0x123456);
    EXPECT_TRUE(surfaceMatches(t.pixels(), {"..", ".."}, kLegend));
}

// A default-constructed Graphics has no image behind it. Drawing calls must return quietly,
// including a turned region from a real image, while colour, translation and clip are still stored
// and readable.
TEST(GraphicsState, WithoutDrawingContextOnlyRecords) {
    Graphics g;
    g.setColor(0x123456);
    g.translate(4, 5);
    g.setClip(1, 2, 3, 4);
    g.fillRect(0, 0, 10, 10);
    g.drawRegion(Image::createImage(2, 2), 0, 0, 2, 2, Sprite::TRANS_ROT90, 0, 0, 0);
    EXPECT_EQ(g.getColor(), 0x123456);
    EXPECT_EQ(g.getTranslateX(), 4);
    EXPECT_EQ(g.getClipHeight(), 4);
    EXPECT_EQ(g.getGraphics(), nullptr);
}

// A 3 x 2 picture with partial alpha: every pixel different, C half transparent red, E fully
// transparent.
//   A B C
//   D E F
constexpr std::uint32_t A = 0xFF100000u, B = 0xFF200000u, C = 0x80FF0000u;
constexpr std::uint32_t D = 0xFF000010u, E = 0x00000020u, F = 0xFF000030u;
// Source and result letters share one legend. C has alpha 0x80 = 128, so over white its green and
// blue become 255 - 128 = 127 = 0x7F, shown as 'c'. E has alpha 0 and leaves the white dot,
// although its colour bits are not zero.
const Legend kPicture{{'A', A},          {'B', B},           {'C', C},           {'D', D}, {'E', E},
                      {'F', F},          {'.', 0xFFFFFFFFu}, {'c', 0xFFFF7F7Fu}, // C over white
                      {'r', 0xFFFF0000u}};

// For TRANS_ROT90 the left column, read upwards, becomes the top row: A over D gives D A, then E
// B, then F C. With E invisible and C blended that reads "DA", ".B", "Fc". Quarter turns swap the
// size to 2 x 3, and the white border around each result would reveal a picture that is off by
// one.
TEST(GraphicsRegion, AllEightTransformsTurnAndMirrorTheRegion) {
    const auto picture = imageFromArt({"ABC", "DEF"}, kPicture);
    struct Case {
        jint transform;
        std::vector<std::string> expected;
    };
    // The region is drawn at (1, 1) with the top-left anchor; partial alpha is kept.
    const Case cases[] = {
        {Sprite::TRANS_NONE, {".....", ".ABc.", ".D.F.", ".....", "....."}},
        {Sprite::TRANS_MIRROR, {".....", ".cBA.", ".F.D.", ".....", "....."}},
        {Sprite::TRANS_MIRROR_ROT180, {".....", ".D.F.", ".ABc.", ".....", "....."}},
        {Sprite::TRANS_ROT180, {".....", ".F.D.", ".cBA.", ".....", "....."}},
        {Sprite::TRANS_ROT90, {".....", ".DA..", "..B..", ".Fc..", "....."}},
        {Sprite::TRANS_ROT270, {".....", ".cF..", ".B...", ".AD..", "....."}},
        {Sprite::TRANS_MIRROR_ROT90, {".....", ".Fc..", "..B..", ".DA..", "....."}},
        {Sprite::TRANS_MIRROR_ROT270, {".....", ".AD..", ".B...", ".cF..", "....."}},
    };
    for (const Case& k : cases) {
        // A new image for each transform, so that pixels left by one case cannot hide an error in
        // the next.
        Target t(5, 5);
        t.g->drawRegion(picture, 0, 0, 3, 2, k.transform, 1, 1, TOP | LEFT);
        EXPECT_TRUE(surfaceMatches(t.pixels(), k.expected, kPicture))
            << "transform " << k.transform;
    }
}

TEST(GraphicsRegion, TurnedRegionsAnchorOnTheTurnedSize) {
    const auto picture = imageFromArt({"ABC", "DEF"}, kPicture);
    Target t(6, 5);
    // Turned, the 3 x 2 region is 2 x 3: bottom-right anchored at (5, 4) it starts at (3, 1).
    t.g->drawRegion(picture, 0, 0, 3, 2, Sprite::TRANS_ROT270, 5, 4, RIGHT | BOTTOM);
    // Centred at (1, 1): top-left (0, 0) (offsets -1 and -1 of the 2 x 3 size).
    t.g->drawRegion(picture, 1, 0, 2, 2, Sprite::TRANS_ROT90, 1, 1, HCENTER | VCENTER);
    // The unturned 3 x 2 size would have put the first region at (2, 2) instead of (3, 1). The
    // second region keeps its size when turned, and its rows become E B and F C.
    EXPECT_TRUE(surfaceMatches(t.pixels(),
                               {".B....", // region (1,0)-(3,2) = B C / E F, turned clockwise
                                "Fc.cF.", "...B..", "...AD.", "......"},
                               kPicture));
}

// TRANS_ROT270 is a quarter turn anticlockwise, so the right column becomes the top row. The
// source's bottom-left D ends at the bottom right, column 1 of row 2.
TEST(GraphicsRegion, Rot270TopLeftIsTheSourceTopRight) {
    const auto picture = imageFromArt({"ABC", "DEF"}, kPicture);
    Target t(2, 3);
    t.g->drawRegion(picture, 0, 0, 3, 2, Sprite::TRANS_ROT270, 0, 0, 0);
    EXPECT_EQ(t.pixels().row(0)[0], 0xFFFF7F7Fu); // C, still half transparent over white
    EXPECT_EQ(t.pixels().row(2)[1], D);
}

TEST(GraphicsRegion, SubRegionsClipAndTranslationCombine) {
    const auto picture = imageFromArt({"ABC", "DEF"}, kPicture);
    Target t(5, 4);
    t.g->translate(1, 1);
    t.g->setClip(0, 0, 2, 3);                                            // device (1, 1) .. (3, 4)
    t.g->drawRegion(picture, 1, 0, 2, 2, Sprite::TRANS_MIRROR, 0, 0, 0); // c B / F .
    // The source row D E F becomes a column reading F, E, D downwards from device (1, 3). F is the
    // last pixel above the clip's lower edge at 4, so E and D are cut off.
    t.g->drawRegion(picture, 0, 1, 3, 1, Sprite::TRANS_MIRROR_ROT90, 0, 2, 0); // 1 x 3 column
    EXPECT_TRUE(surfaceMatches(t.pixels(), {".....", ".cB..", ".F...", ".F..."}, kPicture));
}

// A zero width or height draws nothing under all eight transforms and throws nothing. Negative
// sizes depend on the transform: the quarter turns draw nothing, while TRANS_NONE still shows the
// region.
TEST(GraphicsRegion, EmptyAndNegativeSizes) {
    const auto picture = imageFromArt({"ABC", "DEF"}, kPicture);
    Target t(4, 3);
    for (jint transform = 0; transform < 8; ++transform) {
        t.g->drawRegion(picture, 0, 0, 0, 2, transform, 0, 0, 0);
        t.g->drawRegion(picture, 0, 0, 3, 0, transform, 0, 0, 0);
    }
    for (jint transform : {Sprite::TRANS_ROT90, Sprite::TRANS_ROT270, Sprite::TRANS_MIRROR_ROT90,
                           Sprite::TRANS_MIRROR_ROT270}) {
        t.g->drawRegion(picture, 2, 1, -2, -1, transform, 2, 1, 0);
    }
    EXPECT_TRUE(surfaceMatches(t.pixels(), {"....", "....", "...."}, kPicture));
    // An unturned region with negative sizes gives both rectangles' corners in reverse
    // order: the region (1,0)-(3,1) lands unmirrored at (1,0)-(3,1).
    t.g->drawRegion(picture, 3, 1, -2, -1, Sprite::TRANS_NONE, 3, 1, 0);
    EXPECT_TRUE(surfaceMatches(t.pixels(), {".Bc.", "....", "...."}, kPicture));
}

// An unknown transform is reported but does not throw. A 3 x 2 frame has no inside, so it covers
// the whole region and the expected picture shows red alone.
TEST(GraphicsRegion, UnknownTransformDrawsUnturnedInARedFrameAndLogs) {
    const auto picture = imageFromArt({"ABC", "DEF"}, kPicture);
    Target t(5, 4);
    LogCapture log;
    t.g->setColor(0x000000);
    t.g->drawRegion(picture, 0, 0, 3, 2, 9, 1, 1, 0);
    // Stops the test here if the count is wrong, since indexing an empty vector below would be
    // undefined behaviour.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "[EMU Graphics.drawRegion(transformation not emulated: 9)]");
    EXPECT_TRUE(surfaceMatches(t.pixels(), {".....", ".rrr.", ".rrr.", "....."}, kPicture));
    // The drawing context stays red; the recorded colour does not change.
    EXPECT_EQ(t.g->getColor(), 0);
    // Black was the last colour set, so a red pixel here shows that the frame changed the drawing
    // colour and did not put it back.
    t.g->fillRect(0, 3, 1, 1);
    EXPECT_EQ(t.pixels().row(3)[0], 0xFFFF0000u);
}

TEST(GraphicsRGB, ReadsRowsAtOffsetAndScanlength) {
    java::lang::Array<jint> rgb(20);
    // Each value carries its own index in the blue byte, so a drawn pixel tells which element it
    // was read from. Full alpha keeps the value exact after blending.
    for (jint i = 0; i < 20; ++i) {
        rgb[i] = static_cast<jint>(0xFF000000u | static_cast<std::uint32_t>(i));
    }
    Target t(4, 3);
    LogCapture log;
    t.g->translate(1, 0);
    // Pixel (i, j) comes from element 4 + 10 * j + i: 4 to 6 for the first row, 14 to 16 for the
    // second. The translation of 1 puts the first of them at device (1, 1).
    t.g->drawRGB(rgb, 4, 10, 0, 1, 3, 2, true);
    ASSERT_EQ(log.lines.size(), 1u);
    // The logged line shows that drawRGB goes through an RGB image of the requested size.
    EXPECT_EQ(log.lines[0], "[EMU Image.createRGBImage(3x2)]");
    const auto& p = t.pixels();
    const std::uint32_t expected[2][3] = {{4, 5, 6}, {14, 15, 16}};
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p.row(1 + j)[1 + i], 0xFF000000u | expected[j][i]) << i << "," << j;
        }
    }
    EXPECT_EQ(p.row(0)[1], 0xFFFFFFFFu);
    EXPECT_EQ(p.row(1)[0], 0xFFFFFFFFu);
}

TEST(GraphicsRGB, AlphaCountsOnlyWhenAskedAndRowsMayRunBackwards) {
    const java::lang::Array<jint> rgb{static_cast<jint>(0x00FF0000), static_cast<jint>(0x8000FF00),
                                      static_cast<jint>(0x00000000), static_cast<jint>(0xFF0000FF)};
    Target opaque(2, 2);
    // Without alpha processing the top byte is ignored: 0x00FF0000 is solid red and 0x00000000
    // solid black.
    opaque.g->drawRGB(rgb, 0, 2, 0, 0, 2, 2, false);
    const Legend legend{{'r', 0xFFFF0000u}, {'g', 0xFF00FF00u}, {'k', 0xFF000000u},
                        {'b', 0xFF0000FFu}, {'.', 0xFFFFFFFFu}, {'h', 0xFF7FFF7Fu}};
    EXPECT_TRUE(surfaceMatches(opaque.pixels(), {"rg", "kb"}, legend));
    Target blended(2, 2);
    // The first row starts at element 2 and the second at 2 - 2 = 0. With alpha on, elements 2 and
    // 0 are invisible, blue is solid, and the half transparent green turns white into 0xFF7FFF7F.
    blended.g->drawRGB(rgb, 2, -2, 0, 0, 2, 2, true); // bottom row first
    EXPECT_TRUE(surfaceMatches(blended.pixels(), {".b", ".h"}, legend));
}

TEST(GraphicsRGB, BadArgumentsThrowAndEmptySizesDrawNothing) {
    Target t(2, 2);
    const java::lang::Array<jint> rgb(6);
    // A default-constructed array plays the part of a Java null, unlike an array that merely has
    // no matching elements.
    EXPECT_THROW(t.g->drawRGB(java::lang::Array<jint>(), 0, 2, 0, 0, 2, 2, true),
                 java::lang::NullPointerException);
    EXPECT_THROW(t.g->drawRGB(rgb, 1, 3, 0, 0, 3, 2, true),
                 java::lang::ArrayIndexOutOfBoundsException); // last row ends at 7
    EXPECT_THROW(t.g->drawRGB(rgb, -1, 3, 0, 0, 2, 2, true),
                 java::lang::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(t.g->drawRGB(rgb, 2, -3, 0, 0, 2, 2, true),
                 java::lang::ArrayIndexOutOfBoundsException); // second row starts at -1
    // A zero width or negative height passes without an exception and leaves the image white.
    t.g->drawRGB(rgb, 0, 2, 0, 0, 0, 2, false);
    t.g->drawRGB(rgb, 0, 2, 0, 0, 2, -1, false);
    EXPECT_TRUE(surfaceMatches(t.pixels(), {"..", ".."}, kLegend));
}

// The shapes lie apart in one picture. drawRect covers one pixel more than its size, so 2 x 2
// gives a 3 x 3 outline, whereas a fill of 3 x 3 covers exactly 3 x 3. The triangle's rows shrink
// from 4 pixels to 1.
TEST(GraphicsShapes, ForwardToTheDrawingContext) {
    Target t(9, 7);
    t.g->setColor(0);
    t.g->drawRect(0, 0, 2, 2);
    t.g->fillTriangle(4, 0, 8, 0, 4, 4);  // covers the pixel centres inside, shifted a quarter
    t.g->fillRoundRect(0, 4, 3, 3, 0, 0); // no rounding: a plain 3 x 3 fill
    t.g->drawArc(5, 5, 0, 0, 0, 360);     // a point-sized ellipse: its single pixel
    EXPECT_TRUE(surfaceMatches(
        t.pixels(),
        {"###.####.", "#.#.###..", "###.##...", "....#....", "###......", "###..#...", "###......"},
        kLegend));
}

TEST(GraphicsText, FontDefaultsAndNullSelectsTheDefault) {
    Target t(4, 4);
    EXPECT_EQ(t.g->getFont(), Font::getDefaultFont());
    const auto large = Font::getFont(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_LARGE);
    // Another font is put in first, so the last check shows that null brings the default back and
    // is not simply ignored.
    t.g->setFont(large);
    EXPECT_EQ(t.g->getFont(), large);
    t.g->setFont(nullptr);
    EXPECT_EQ(t.g->getFont(), Font::getDefaultFont());
}

// Every pixel that changed lies inside [x0, x1) x [y0, y1), and at least one changed.
::testing::AssertionResult drawnOnlyInside(const kxemu::platform::Surface& s, int x0, int y0,
                                           int x1, int y1) {
    int drawn = 0;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            // Whatever is not opaque white counts as drawn, so the surface must start white and
            // the drawing must use another colour.
            if (s.row(y)[x] != 0xFFFFFFFFu) {
                if (x < x0 || x >= x1 || y < y0 || y >= y1) {
                    return ::testing::AssertionFailure() << "pixel drawn at " << x << "," << y;
                }
                ++drawn;
            }
        }
    }
    // Without this an empty picture would pass, since it has no pixel outside the rectangle.
    if (drawn == 0) {
        return ::testing::AssertionFailure() << "nothing drawn";
    }
    return ::testing::AssertionSuccess();
}

TEST(GraphicsText, StringsAreAnchoredOnTheirMeasuredSize) {
    const java::lang::String text("Hi!");
    Target probe(1, 1);
    // Sizes are measured and not written down, so the test does not depend on a particular font's
    // metrics. Each Target below starts with the same default font as the probe.
    const jint width = probe.g->getFont()->stringWidth(text);
    const jint height = probe.g->getFont()->getHeight();
    // With a width of 0 the expected rectangle would be empty and no drawn pixel could lie inside
    // it.
    ASSERT_GT(width, 0);
    struct Case {
        jint anchor;
        jint left, top; // expected top-left corner for a string drawn at (30, 20)
    };
    // Halves truncate as for images: a width of 15 would start at 30 - 7 = 23. BASELINE expects
    // the same top as TOP, so the text hangs below the given y.
    const Case cases[] = {
        {TOP | LEFT, 30, 20},
        {BOTTOM | RIGHT, 30 - width, 20 - height},
        {HCENTER | VCENTER, 30 - width / 2, 20 - height / 2},
        {BASELINE | LEFT, 30, 20},
    };
    for (const Case& k : cases) {
        Target t(60, 40);
        t.g->setColor(0x000000);
        t.g->drawString(text, 30, 20, k.anchor);
        EXPECT_TRUE(drawnOnlyInside(t.pixels(), k.left, k.top, k.left + width, k.top + height))
            << "anchor " << k.anchor;
    }
}

TEST(GraphicsText, NullStringsDrawNothingAndOtherTextCallsAreStubs) {
    if (kxemu::MidpConfig::KXCompleteMidp) {
        GTEST_SKIP() << "the complete MIDP toolkit replaces the minimal form (tests/midp2)";
    }
    Target t(20, 20);
    t.g->setColor(0x000000);
    // A default-constructed String is the null string here. The calls after it pass real
    // characters in black, so drawing them would leave marks on the white image.
    t.g->drawString(java::lang::String(), 0, 0, 0);
    t.g->drawSubstring("abc", 0, 2, 0, 0, 0);
    t.g->drawChar(u'x', 0, 0, 0);
    t.g->drawChars(java::lang::Array<jchar>{u'a', u'b'}, 0, 2, 0, 0, 0);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // ASSERT ends the test at the first wrong pixel instead of reporting up to 400 of
            // them.
            ASSERT_EQ(t.pixels().row(y)[x], 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

} // namespace
