// Graphics and Image calls the complete toolkit adds: copyArea with overlapping rectangles,
// colour components and grey levels, dotted strokes, the character drawing calls and turned
// image regions.
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/Sprite.h"
#include "raster/support/PixelArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::game::Sprite;
using kxtest::Legend;
using kxtest::surfaceMatches;

namespace {

// White is also the colour of a fresh mutable image, so '.' stands for pixels that nothing has
// drawn on.
const Legend kLegend{{'.', 0xFFFFFFFFu}, {'#', 0xFF000000u}, {'r', 0xFFFF0000u},
                     {'g', 0xFF00FF00u}, {'b', 0xFF0000FFu}, {'y', 0xFFFFFF00u}};

// Writes the pixels straight into the raster, so the starting picture does not depend on the
// drawing calls under test. Both rasters have the same size and are copied as one run of width *
// height pixels.
std::shared_ptr<Image> imageFromArt(const std::vector<std::string>& rows) {
    const kxemu::platform::Surface art = kxtest::surfaceFromArt(rows, kLegend);
    auto image = Image::createImage(art.width(), art.height());
    std::copy(art.pixels(), art.pixels() + art.width() * art.height(),
              image->emuRaster()->pixels());
    return image;
}

// An expected picture with a single row means that the second row stays blank; the test loop adds
// it.
struct CopyCase {
    const char* what;
    jint xSrc, ySrc, width, height, xDest, yDest, anchor;
    std::vector<std::string> expected;
};

// The row "rgby.." copied within itself: the overlapping copies must read the pixels as they
// were before the copy, in either direction.
TEST(GraphicsCopyArea, OverlappingCopiesReadTheOldPixels) {
    // "Right by one" moves columns 0-3 to 1-4 and leaves the old 'r' in column 0. Copying in place
    // from left to right would smear that 'r' along the row, while "left by one" would suffer from
    // the opposite direction. In "anchored right" the x of 6 is the right edge, so two pixels land
    // in columns 4 and 5.
    const CopyCase cases[] = {
        {"right by one", 0, 0, 4, 1, 1, 0, Graphics::TOP | Graphics::LEFT, {"rrgby."}},
        {"right by two", 0, 0, 4, 1, 2, 0, Graphics::TOP | Graphics::LEFT, {"rgrgby"}},
        {"left by one", 1, 0, 4, 1, 0, 0, Graphics::TOP | Graphics::LEFT, {"gby..."}},
        {"anchored right", 0, 0, 2, 1, 6, 0, Graphics::TOP | Graphics::RIGHT, {"rgbyrg"}},
        {"down a row", 0, 0, 3, 1, 0, 1, Graphics::TOP | Graphics::LEFT, {"rgby..", "rgb..."}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh picture for each case, since copyArea changes its own source.
        const auto image = imageFromArt({"rgby..", "......"});
        const auto g = image->getGraphics();
        g->copyArea(c.xSrc, c.ySrc, c.width, c.height, c.xDest, c.yDest, c.anchor);
        std::vector<std::string> expected = c.expected;
        if (expected.size() == 1) {
            expected.push_back("......");
        }
        EXPECT_TRUE(surfaceMatches(*image->emuRaster(), expected, kLegend));
    }
}

TEST(GraphicsCopyArea, TranslatedAndOutOfBounds) {
    const auto image = imageFromArt({"rg..", "...."});
    const auto g = image->getGraphics();
    g->translate(1, 1);
    // Source and destination both follow the translation: (-1, -1) is image pixel (0, 0) and (1,
    // -1) is (2, 0).
    g->copyArea(-1, -1, 2, 1, 1, -1, Graphics::TOP | Graphics::LEFT);
    EXPECT_TRUE(surfaceMatches(*image->emuRaster(), {"rgrg", "...."}, kLegend));
    // The source may not leave the image after translation. Here it starts at column 1 and four
    // columns would end past the width of 4; in the next call it starts at column -1.
    EXPECT_THROW(g->copyArea(0, 0, 4, 1, 0, 0, 0), java::lang::IllegalArgumentException);
    EXPECT_THROW(g->copyArea(-2, 0, 1, 1, 0, 0, 0), java::lang::IllegalArgumentException);
}

TEST(GraphicsColour, ComponentsGreyLevelsAndDisplayColour) {
    const auto g = Image::createImage(1, 1)->getGraphics();
    // The top byte, 0x12, is dropped and the other three are red, green and blue.
    g->setColor(0x12345678);
    EXPECT_EQ(g->getRedComponent(), 0x34);
    EXPECT_EQ(g->getGreenComponent(), 0x56);
    EXPECT_EQ(g->getBlueComponent(), 0x78);
    g->setGrayScale(200);
    EXPECT_EQ(g->getColor(), 0xC8C8C8);
    EXPECT_EQ(g->getGrayScale(), 200);
    g->setColor(255, 0, 0);
    // A plain average of 255, 0 and 0 would be 85, so the components must be weighted.
    EXPECT_EQ(g->getGrayScale(), 76); // red is dark to the eye
    EXPECT_THROW(g->setGrayScale(256), java::lang::IllegalArgumentException);
    EXPECT_EQ(g->getDisplayColor(static_cast<jint>(0xFF123456)), 0x123456);
}

TEST(GraphicsStroke, DottedLinesAndRectanglesSkipEveryOtherPair) {
    const auto image = Image::createImage(7, 4);
    const auto g = image->getGraphics();
    EXPECT_EQ(g->getStrokeStyle(), Graphics::SOLID);
    g->setStrokeStyle(Graphics::DOTTED);
    EXPECT_EQ(g->getStrokeStyle(), Graphics::DOTTED);
    g->setColor(0);
    // Two pixels on, two off, with both ends included: columns 0, 1, 4 and 5 of 0 to 6 are drawn.
    g->drawLine(0, 0, 6, 0);
    // drawRect covers one pixel more than its width and height, here columns 0 to 4 of rows 2 and
    // 3.
    g->drawRect(0, 2, 4, 1);
    // Each side of the rectangle starts its pattern at its own corner, clockwise from the
    // top left: the bottom side runs right to left.
    EXPECT_TRUE(
        surfaceMatches(*image->emuRaster(), {"##..##.", ".......", "##..#..", "#..##.."}, kLegend));
    EXPECT_THROW(g->setStrokeStyle(2), java::lang::IllegalArgumentException);
}

// Text calls are checked against drawString of the same characters.
TEST(GraphicsText, CharactersDrawLikeTheirString) {
    // Returns a copy of the pixels, as the image is gone once the lambda returns. The parameter is
    // a plain function pointer, so the lambdas passed in cannot capture anything.
    const auto drawn = [](void (*draw)(Graphics&)) {
        const auto image = Image::createImage(40, 20);
        const auto g = image->getGraphics();
        draw(*g);
        return std::vector<std::uint32_t>(image->emuRaster()->pixels(),
                                          image->emuRaster()->pixels() + 40 * 20);
    };
    const auto reference = drawn([](Graphics& g) { g.drawString("Ab", 2, 2, 20); });
    const auto blank = drawn([](Graphics&) {});
    // If the text drew nothing, the comparisons below would pass without proving anything.
    ASSERT_NE(reference, blank);
    // The 'x' on either side of "Ab" would appear in the picture if the offset or length were
    // taken wrongly.
    EXPECT_EQ(drawn([](Graphics& g) { g.drawSubstring("xAbx", 1, 2, 2, 2, 20); }), reference);
    EXPECT_EQ(drawn([](Graphics& g) {
                  g.drawChars(java::lang::Array<jchar>{u'x', u'A', u'b'}, 1, 2, 2, 2, 20);
              }),
              reference);
    const auto letter = drawn([](Graphics& g) { g.drawString("A", 2, 2, 20); });
    EXPECT_EQ(drawn([](Graphics& g) { g.drawChar(u'A', 2, 2, 20); }), letter);
    const auto g = Image::createImage(1, 1)->getGraphics();
    // Offset 2 plus length 2 is 4, past the 3 characters.
    EXPECT_THROW(g->drawSubstring("abc", 2, 2, 0, 0, 20),
                 java::lang::StringIndexOutOfBoundsException);
    // A default-made Array plays the part of Java's null, so even a length of 0 throws.
    EXPECT_THROW(g->drawChars(java::lang::Array<jchar>(), 0, 0, 0, 0, 20),
                 java::lang::NullPointerException);
}

struct RegionCase {
    jint transform;
    std::vector<std::string> expected;
};

// The region "rg/by" of a larger picture, turned each way.
TEST(ImageRegion, EachTransformTurnsTheRegion) {
    // A quarter turn clockwise makes the left column, read upwards, the top row: "rg/by" gives
    // "br/yg". The combined transforms mirror first and then turn, so TRANS_MIRROR_ROT90 turns
    // "gr/yb" into "yg/br".
    const RegionCase cases[] = {
        {Sprite::TRANS_NONE, {"rg", "by"}},          {Sprite::TRANS_MIRROR, {"gr", "yb"}},
        {Sprite::TRANS_MIRROR_ROT180, {"by", "rg"}}, {Sprite::TRANS_ROT180, {"yb", "gr"}},
        {Sprite::TRANS_ROT90, {"br", "yg"}},         {Sprite::TRANS_ROT270, {"gy", "rb"}},
        {Sprite::TRANS_MIRROR_ROT90, {"yg", "br"}},  {Sprite::TRANS_MIRROR_ROT270, {"rb", "gy"}},
    };
    // The region starts at (1, 1) with blank pixels to its left, right and top, so a misplaced
    // read there would bring in a '.'.
    const auto source = imageFromArt({"....", ".rg.", ".by."});
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.transform);
        const auto turned = Image::createImage(source, 1, 1, 2, 2, c.transform);
        ASSERT_TRUE(turned);
        EXPECT_FALSE(turned->isMutable());
        EXPECT_TRUE(surfaceMatches(*turned->emuRaster(), c.expected, kLegend));
    }
}

TEST(ImageRegion, NonSquareRegionsSwapTheirSizeAndBadRegionsThrow) {
    const auto source = imageFromArt({"rgb", "..."});
    const auto turned = Image::createImage(source, 0, 0, 3, 1, Sprite::TRANS_ROT90);
    EXPECT_EQ(turned->getWidth(), 1);
    EXPECT_EQ(turned->getHeight(), 3);
    EXPECT_TRUE(surfaceMatches(*turned->emuRaster(), {"r", "g", "b"}, kLegend));
    using java::lang::IllegalArgumentException;
    // Three bad regions in turn: columns 1 to 3 of a picture 3 wide, a width of zero, and a
    // transform one past the highest constant, 7.
    EXPECT_THROW(Image::createImage(source, 1, 0, 3, 1, 0), IllegalArgumentException);
    EXPECT_THROW(Image::createImage(source, 0, 0, 0, 1, 0), IllegalArgumentException);
    EXPECT_THROW(Image::createImage(source, 0, 0, 1, 1, 8), IllegalArgumentException);
    EXPECT_THROW(Image::createImage(nullptr, 0, 0, 1, 1, 0), java::lang::NullPointerException);
}

} // namespace
