// Nokia's DirectGraphics in software: manipulated images, ARGB shapes and the colour they
// leave behind, checked on whole small pictures worked out by hand; the logged stubs.
#include "vendor/kxemu/private/DirectGraphicsImpl.h"

#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "raster/support/PixelArt.h"
#include "vendor/nokia/ui.h"
#include "vendor/support/DebugLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using com::nokia::mid::ui::DirectGraphics;
using com::nokia::mid::ui::DirectUtils;
using java::lang::Array;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using kxtest::Legend;
using kxtest::surfaceMatches;
using vendor_test::DebugLog;

namespace {

constexpr jint FLIP_H = DirectGraphics::FLIP_HORIZONTAL;
constexpr jint FLIP_V = DirectGraphics::FLIP_VERTICAL;
constexpr jint ROT_90 = DirectGraphics::ROTATE_90;
constexpr jint ROT_180 = DirectGraphics::ROTATE_180;
constexpr jint ROT_270 = DirectGraphics::ROTATE_270;

// '.' white; 'r', 'g', 'b', 'y' opaque colours; 'h' black at half alpha and 't' fully
// transparent in sources; 'H' is 'h' over white (white at 127/255), 'p' is red at alpha 128
// over white.
const Legend kLegend{{'.', 0xFFFFFFFFu}, {'r', 0xFFFF0000u}, {'g', 0xFF00FF00u}, {'b', 0xFF0000FFu},
                     {'y', 0xFFFFFF00u}, {'h', 0x80000000u}, {'t', 0x00000000u}, {'H', 0xFF7F7F7Fu},
                     {'p', 0xFFFF7F7Fu}, {'#', 0xFF000000u}};

// A white image to draw into, its Graphics and a DirectGraphics for it.
struct Target {
    // The order of these three members matters: the Graphics is made from the image and the
    // DirectGraphics from the Graphics, and members are initialised in the order they are
    // declared.
    std::shared_ptr<Image> image;
    std::shared_ptr<Graphics> g;
    std::shared_ptr<DirectGraphics> dg;
    Target(int width, int height)
        : image(Image::createImage(width, height)), g(image->getGraphics()),
          dg(DirectUtils::getDirectGraphics(g)) {}
    // Refers to the image's own raster and not to a copy, so it shows whatever has been drawn up
    // to the moment of the check.
    const kxemu::platform::Surface& pixels() const { return *image->emuRaster(); }
};

// An immutable picture, 3 x 2, different in every direction and with partial alpha.
std::shared_ptr<Image> asymmetricPicture() {
    const kxemu::platform::Surface art = kxtest::surfaceFromArt({"rgb", "hty"}, kLegend);
    Array<jint> argb(art.width() * art.height());
    // Both types are 32 bits wide, so the ARGB values are copied bit for bit.
    std::copy_n(art.pixels(), argb.length(), reinterpret_cast<std::uint32_t*>(argb.data()));
    // The last argument keeps the alpha values; with false, the 'h' and 't' pixels would become
    // opaque.
    return Image::createRGBImage(argb, art.width(), art.height(), true);
}

// The expected rows show the whole 6 x 5 target, so pixels drawn outside the picture's place are
// caught as well.
struct ManipulationCase {
    jint manipulation;
    std::vector<std::string> expected;
};

// As an example, ROTATE_90 turns the rows "rgb" and "hty" into "by", "gt" and "rh": the right
// column becomes the top row. With FLIP_HORIZONTAL the rows first become "bgr" and "yth", and the
// same turn then gives "rh", "gt" and "by". Turning before flipping would give "yb", "tg" and "hr"
// instead.
TEST(DirectGraphicsImplDrawImage, EveryManipulationTurnsAndMirrorsThePicture) {
    // Flips mirror the picture; rotations turn it counter-clockwise; with both, the flip comes
    // first. The picture's top-left corner is at (1, 1) whatever its turned size.
    const ManipulationCase cases[] = {
        {0, {"......", ".rgb..", ".H.y..", "......", "......"}},
        {FLIP_H, {"......", ".bgr..", ".y.H..", "......", "......"}},
        {FLIP_V, {"......", ".H.y..", ".rgb..", "......", "......"}},
        {FLIP_H | FLIP_V, {"......", ".y.H..", ".bgr..", "......", "......"}},
        {ROT_180, {"......", ".y.H..", ".bgr..", "......", "......"}},
        {ROT_90, {"......", ".by...", ".g....", ".rH...", "......"}},
        {ROT_270, {"......", ".Hr...", "..g...", ".yb...", "......"}},
        {FLIP_H | ROT_90, {"......", ".rH...", ".g....", ".by...", "......"}},
        {FLIP_V | ROT_90, {"......", ".yb...", "..g...", ".Hr...", "......"}},
        {FLIP_H | ROT_270, {"......", ".yb...", "..g...", ".Hr...", "......"}},
        {FLIP_V | ROT_270, {"......", ".rH...", ".g....", ".by...", "......"}},
        {FLIP_H | ROT_180, {"......", ".H.y..", ".rgb..", "......", "......"}},
        {FLIP_H | FLIP_V | ROT_180, {"......", ".rgb..", ".H.y..", "......", "......"}},
        // Not a quarter turn: drawn as it is.
        {45, {"......", ".rgb..", ".H.y..", "......", "......"}},
        {FLIP_H | 45, {"......", ".rgb..", ".H.y..", "......", "......"}},
    };
    const auto picture = asymmetricPicture();
    for (const ManipulationCase& c : cases) {
        SCOPED_TRACE("manipulation " + std::to_string(c.manipulation));
        // A new white target for each case, because the translucent and transparent pixels would
        // otherwise show what the last case drew.
        Target target(6, 5);
        target.dg->drawImage(picture, 1, 1, 0, c.manipulation);
        EXPECT_TRUE(surfaceMatches(target.pixels(), c.expected, kLegend));
    }
}

TEST(DirectGraphicsImplDrawImage, AnchorIsIgnoredAndTheGraphicsClipAndTranslationApply) {
    const auto picture = asymmetricPicture();
    for (jint anchor :
         {0, Graphics::HCENTER | Graphics::VCENTER, Graphics::RIGHT | Graphics::BOTTOM}) {
        SCOPED_TRACE("anchor " + std::to_string(anchor));
        Target target(6, 4);
        target.g->translate(2, 1);
        // The clip is set after the translation and so is relative to it: column 0 becomes device
        // column 2, and rows 0 to 2 become device rows 1 to 3. The turned picture has the rows
        // "hr", "tg" and "yb", of which only the left column is let through. An anchor that was
        // obeyed would move the picture and change that column.
        target.g->setClip(0, 0, 1, 3); // device column 2 only
        target.dg->drawImage(picture, 0, 0, anchor, ROT_270);
        EXPECT_TRUE(
            surfaceMatches(target.pixels(), {"......", "..H...", "......", "..y..."}, kLegend));
    }
}

TEST(DirectGraphicsImplDrawImage, QuarterTurnsLeaveTheDrawingColourAlone) {
    // A rotated image once came out unrotated over a red box that stayed the drawing colour.
    const auto picture = asymmetricPicture();
    for (jint manipulation : {ROT_90, ROT_270}) {
        Target target(4, 4);
        target.g->setColor(0x000000);
        target.dg->drawImage(picture, 0, 0, 0, manipulation);
        // The turned picture covers columns 0 and 1 and rows 0 to 2, so the pixel at (3, 3) shows
        // nothing but the current drawing colour.
        target.g->fillRect(3, 3, 1, 1);
        EXPECT_EQ(target.pixels().row(3)[3], 0xFF000000u) << manipulation;
        EXPECT_EQ(target.dg->getAlphaComponent(), 255);
    }
}

TEST(DirectGraphicsImplDrawImage, LogsTheQuarterTurnsAloneAndRejectsANullImage) {
    const auto picture = asymmetricPicture();
    Target target(6, 6);
    // The log starts after the target is made, so lines caused by setting it up are not among
    // those compared.
    DebugLog log(true);
    target.dg->drawImage(picture, 0, 0, 0, ROT_90);
    target.dg->drawImage(picture, 0, 0, 0, ROT_270);
    // This is 8192 | 90 = 8282. The picture is still turned, but the value is not exactly 90, so
    // nothing is logged.
    target.dg->drawImage(picture, 0, 0, 0, FLIP_H | ROT_90);
    target.dg->drawImage(picture, 0, 0, 0, ROT_180);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"[EMU DirectGraphics - drawImage(ROTATE_90)]",
                                        "[EMU DirectGraphics - drawImage(ROTATE_270)]"}));
    EXPECT_THROW(target.dg->drawImage(nullptr, 0, 0, 0, 0), java::lang::NullPointerException);
}

// Half-transparent black shows double drawing: over white one pass gives 7F, and a second pass
// would give about 3F. The filled shape leaves out its right and bottom limits, so its top row
// covers columns 1 to 4. The outline includes its end points and reaches column 5, which is why it
// needs a larger target.
TEST(DirectGraphicsImplShapes, TranslucentTrianglesCoverEachPixelOnce) {
    Target filled(6, 6);
    filled.dg->fillTriangle(1, 1, 5, 1, 1, 5, static_cast<jint>(0x80000000u));
    EXPECT_TRUE(surfaceMatches(
        filled.pixels(), {"......", ".HHHH.", ".HHH..", ".HH...", ".H....", "......"}, kLegend));

    // The corners belong to two edges each: drawn twice they would come out darker.
    Target outline(7, 7);
    outline.dg->drawTriangle(1, 1, 5, 1, 1, 5, static_cast<jint>(0x80000000u));
    EXPECT_TRUE(surfaceMatches(
        outline.pixels(),
        {".......", ".HHHHH.", ".H..H..", ".H.H...", ".HH....", ".H.....", "......."}, kLegend));
}

// With offset 1 the x values are 1, 4, 4, 1, and with offset 0 the y values are 1, 1, 3, 3, which
// makes a rectangle from (1, 1) to (4, 3). The 99s lie just outside the ranges, so an offset that
// was ignored or swapped would distort the shape. Filling stops before column 4 and row 3, while
// the outline includes them and also draws the side from the last point back to the first.
TEST(DirectGraphicsImplShapes, PolygonsReadTheirPointsFromTheOffsets) {
    const Array<jint> xs{99, 1, 4, 4, 1};
    const Array<jint> ys{1, 1, 3, 3, 99};
    const jint translucentRed = static_cast<jint>(0x80FF0000u);

    Target filled(6, 5);
    filled.dg->fillPolygon(xs, 1, ys, 0, 4, translucentRed);
    EXPECT_TRUE(surfaceMatches(filled.pixels(), {"......", ".ppp..", ".ppp..", "......", "......"},
                               kLegend));

    Target outline(6, 5);
    outline.dg->drawPolygon(xs, 1, ys, 0, 4, translucentRed);
    EXPECT_TRUE(surfaceMatches(outline.pixels(), {"......", ".pppp.", ".p..p.", ".pppp.", "......"},
                               kLegend));
}

// The arrays hold three values. The cases are an x range that ends at 4, a y range that ends at 4,
// a start before the array, one point too many, and a negative count, which raises too and is not
// taken as an empty shape.
TEST(DirectGraphicsImplShapes, PointRangesOutsideTheArraysRaise) {
    Target target(4, 4);
    const Array<jint> three{0, 3, 0};
    struct Case {
        jint xOffset, yOffset, nPoints;
    };
    for (const Case& c :
         {Case{1, 0, 3}, Case{0, 1, 3}, Case{-1, 0, 2}, Case{0, 0, 4}, Case{0, 0, -1}}) {
        SCOPED_TRACE(std::to_string(c.xOffset) + " " + std::to_string(c.yOffset) + " " +
                     std::to_string(c.nPoints));
        EXPECT_THROW(target.dg->fillPolygon(three, c.xOffset, three, c.yOffset, c.nPoints, -1),
                     java::lang::ArrayIndexOutOfBoundsException);
        EXPECT_THROW(target.dg->drawPolygon(three, c.xOffset, three, c.yOffset, c.nPoints, -1),
                     java::lang::ArrayIndexOutOfBoundsException);
    }
    EXPECT_THROW(target.dg->fillPolygon(nullptr, 0, three, 0, 3, -1),
                 java::lang::NullPointerException);
    EXPECT_THROW(target.dg->drawPolygon(three, 0, nullptr, 0, 3, -1),
                 java::lang::NullPointerException);
    EXPECT_TRUE(surfaceMatches(target.pixels(), {"....", "....", "....", "...."}, kLegend));
}

TEST(DirectGraphicsImplColour, ShapesPutThePreviousColourBack) {
    // Half-transparent black, red with alpha 0, and opaque white. The second draws nothing, but
    // the colour must be put back after it all the same.
    const jint colours[] = {static_cast<jint>(0x80000000u), 0x00FF0000, -1};
    for (jint argb : colours) {
        SCOPED_TRACE(std::to_string(argb));
        Target target(6, 6);
        target.g->setColor(0x00FF00);
        target.dg->fillTriangle(0, 0, 4, 0, 0, 4, argb);
        target.dg->drawTriangle(0, 0, 4, 0, 0, 4, argb);
        const Array<jint> xs{0, 2, 2}, ys{0, 0, 2};
        target.dg->fillPolygon(xs, 0, ys, 0, 3, argb);
        target.dg->drawPolygon(xs, 0, ys, 0, 3, argb);
        EXPECT_EQ(target.dg->getAlphaComponent(), 255);
        // The shapes reach no further than coordinate 4, so this pixel can only get its colour
        // from the fillRect. Green shows that the colour set before the shapes is in force again.
        target.g->fillRect(5, 5, 1, 1);
        EXPECT_EQ(target.pixels().row(5)[5], 0xFF00FF00u);
    }
}

// The first colour has red in its lower bytes, so it would show up if the top byte were ignored
// and the value taken as plain RGB.
TEST(DirectGraphicsImplColour, AlphaZeroDrawsNothing) {
    Target target(5, 5);
    target.dg->fillTriangle(0, 0, 4, 0, 0, 4, 0x00FF0000);
    target.dg->drawTriangle(0, 0, 4, 0, 0, 4, 0x00000000);
    EXPECT_TRUE(
        surfaceMatches(target.pixels(), {".....", ".....", ".....", ".....", "....."}, kLegend));
}

// Two colours are kept apart here: getColor() still answers with the last setColor() value, while
// drawing and getAlphaComponent() follow the ARGB colour. The alpha byte 80 is 128, and red drawn
// with it over white gives 'p'. The next setColor() replaces the drawing colour and makes it
// opaque again, hence '#' and 255.
TEST(DirectGraphicsImplColour, ARGBColourReachesTheContextButNotTheRecordedColour) {
    Target target(2, 1);
    target.g->setColor(0x123456);
    target.dg->setARGBColor(static_cast<jint>(0x80FF0000u));
    EXPECT_EQ(target.dg->getAlphaComponent(), 128);
    EXPECT_EQ(target.g->getColor(), 0x123456);
    // Later Graphics drawing uses the translucent colour until the next setColor.
    target.g->fillRect(0, 0, 1, 1);
    target.g->setColor(0x000000);
    target.g->fillRect(1, 0, 1, 1);
    EXPECT_TRUE(surfaceMatches(target.pixels(), {"p#"}, kLegend));
    EXPECT_EQ(target.dg->getAlphaComponent(), 255);
}

TEST(DirectGraphicsImplStubs, PixelAccessOnlyLogs) {
    Target target(3, 3);
    DebugLog log(true);
    Array<jint> ints{1, 2, 3, 4};
    Array<jshort> shorts{5, 6, 7, 8};
    Array<jbyte> bytes{9, 10, 11, 12};
    Array<jbyte> mask{13, 14, 15, 16};
    constexpr jint ARGB = DirectGraphics::TYPE_INT_8888_ARGB;
    // The arrays are already filled with distinct values, so a stub that wrote even a zero into
    // one of them would be noticed.
    target.dg->getPixels(ints, 0, 2, 0, 0, 2, 2, ARGB);
    target.dg->getPixels(shorts, 0, 2, 0, 0, 2, 2, DirectGraphics::TYPE_USHORT_4444_ARGB);
    target.dg->getPixels(bytes, mask, 0, 2, 0, 0, 2, 2, DirectGraphics::TYPE_BYTE_1_GRAY);
    EXPECT_EQ(std::vector<jint>(ints.begin(), ints.end()), (std::vector<jint>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<jshort>(shorts.begin(), shorts.end()), (std::vector<jshort>{5, 6, 7, 8}));
    EXPECT_EQ(std::vector<jbyte>(bytes.begin(), bytes.end()), (std::vector<jbyte>{9, 10, 11, 12}));
    EXPECT_EQ(std::vector<jbyte>(mask.begin(), mask.end()), (std::vector<jbyte>{13, 14, 15, 16}));

    // The value -16777216 is FF000000, opaque black, which would stand out on the white target if
    // it were drawn.
    const Array<jint> black{-16777216, -16777216, -16777216, -16777216};
    target.dg->drawPixels(black, false, 0, 2, 0, 0, 2, 2, 0, ARGB);
    target.dg->drawPixels(shorts, false, 0, 2, 0, 0, 2, 2, 0, DirectGraphics::TYPE_USHORT_565_RGB);
    target.dg->drawPixels(bytes, mask, 0, 2, 0, 0, 2, 2, 0, DirectGraphics::TYPE_BYTE_1_GRAY);
    EXPECT_TRUE(surfaceMatches(target.pixels(), {"...", "...", "..."}, kLegend));
    // This call logs too, which accounts for the seventh line expected below.
    EXPECT_EQ(target.dg->getNativePixelFormat(), 0);

    const std::string get = "[EMU DirectGraphics - getPixels]";
    const std::string draw = "[EMU DirectGraphics - drawPixels]";
    EXPECT_EQ(log.lines, (std::vector<std::string>{get, get, get, draw, draw, draw,
                                                   "[EMU DirectGraphics - getNativePixelFormat]"}));
}

TEST(DirectGraphicsImplConstants, AreNokiasValues) {
    // Each pair holds the constant and then the number it must have. Programs built against
    // Nokia's interface have these numbers compiled in, so changing one would alter the meaning of
    // their calls.
    const std::pair<jint, jint> constants[] = {
        {DirectGraphics::FLIP_HORIZONTAL, 8192},
        {DirectGraphics::FLIP_VERTICAL, 16384},
        {DirectGraphics::ROTATE_90, 90},
        {DirectGraphics::ROTATE_180, 180},
        {DirectGraphics::ROTATE_270, 270},
        {DirectGraphics::TYPE_BYTE_1_GRAY, 1},
        {DirectGraphics::TYPE_BYTE_1_GRAY_VERTICAL, -1},
        {DirectGraphics::TYPE_BYTE_2_GRAY, 2},
        {DirectGraphics::TYPE_BYTE_4_GRAY, 4},
        {DirectGraphics::TYPE_BYTE_8_GRAY, 8},
        {DirectGraphics::TYPE_BYTE_332_RGB, 332},
        {DirectGraphics::TYPE_USHORT_4444_ARGB, 4444},
        {DirectGraphics::TYPE_USHORT_444_RGB, 444},
        {DirectGraphics::TYPE_USHORT_555_RGB, 555},
        {DirectGraphics::TYPE_USHORT_1555_ARGB, 1555},
        {DirectGraphics::TYPE_USHORT_565_RGB, 565},
        {DirectGraphics::TYPE_INT_888_RGB, 888},
        {DirectGraphics::TYPE_INT_8888_ARGB, 8888},
    };
    for (const auto& [value, published] : constants) {
        EXPECT_EQ(value, published);
    }
}

TEST(DirectGraphicsImplDeathTest, OpensItsInterfaceOnce) {
    // Builds the implementation directly, so the trace is tied to its constructor and not to
    // DirectUtils.
    vendor_test::expectClassOpenedOnce("com.nokia.mid.ui.DirectGraphics", [] {
        auto g = std::make_shared<Graphics>();
        kxemu::DirectGraphicsImpl dg(g);
    });
}

// A null Graphics is refused on both ways in, the constructor and the DirectUtils call, before any
// drawing could use it.
TEST(DirectGraphicsImpl, NeedsAGraphics) {
    EXPECT_THROW(kxemu::DirectGraphicsImpl(nullptr), java::lang::NullPointerException);
    EXPECT_THROW(DirectUtils::getDirectGraphics(nullptr), java::lang::NullPointerException);
}

} // namespace
