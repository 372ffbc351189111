// Pixel tests of the raster drawing context: every expectation is a whole small picture
// worked out by hand from the coverage rules (or, for the blending arithmetic, read from the
// desktop Java 2D library), never produced by the code under test.
#include "platform/raster/DrawContext.h"

#include "platform/raster/private/Compositing.h"

#include "raster/support/PixelArt.h"

#include <gtest/gtest.h>

#include <climits>

using kxemu::platform::AlphaMode;
using kxemu::platform::DrawContext;
using kxemu::platform::Orientation;
using kxemu::platform::Surface;
using kxtest::Legend;
using kxtest::surfaceMatches;

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

const Legend kLegend{{'.', kWhite}, {'#', kBlack}, {'r', kRed}, {'b', kBlue}, {'_', 0u}};

struct Canvas {
    Surface surface;
    DrawContext g;
    Canvas(int width, int height, std::uint32_t background = kWhite)
        : surface(width, height, background), g(&surface) {}
};

TEST(DrawContextFill, CoversWidthTimesHeightAndNothingForEmptySizes) {
    Canvas c(6, 5);
    c.g.fillRect(1, 1, 3, 2);
    c.g.fillRect(0, 4, 0, 1);
    c.g.fillRect(4, 0, 1, -1);
    c.g.fillRect(5, 4, -2, -2);
    EXPECT_TRUE(
        surfaceMatches(c.surface, {"......", ".###..", ".###..", "......", "......"}, kLegend));
}

TEST(DrawContextFill, ClipAndTranslationCombine) {
    Canvas c(8, 6);
    c.g.translate(2, 1);
    c.g.setClip(0, 0, 4, 3); // device (2, 1) .. (6, 4)
    c.g.translate(1, 1);     // the clip stays where it is on the surface
    c.g.fillRect(-5, -5, 20, 20);
    EXPECT_EQ(c.g.clipX(), -1);
    EXPECT_EQ(c.g.clipY(), -1);
    EXPECT_TRUE(surfaceMatches(
        c.surface, {"........", "..####..", "..####..", "..####..", "........", "........"},
        kLegend));
}

TEST(DrawContextFill, ClipRectIntersectsAndSetClipReplaces) {
    Canvas c(8, 4);
    c.g.setClip(1, 0, 5, 4);
    c.g.clipRect(3, 1, 10, 2); // -> (3, 1) .. (6, 3)
    EXPECT_EQ(c.g.clipX(), 3);
    EXPECT_EQ(c.g.clipWidth(), 3);
    EXPECT_EQ(c.g.clipHeight(), 2);
    c.g.fillRect(0, 0, 8, 4);
    c.g.setColor(kRed);
    c.g.setClip(0, 3, 2, 5); // replaces, and is cut to the surface
    EXPECT_EQ(c.g.clipHeight(), 1);
    c.g.fillRect(0, 0, 8, 4);
    c.g.setClip(0, 0, 8, -1); // negative size: nothing passes
    c.g.fillRect(0, 0, 8, 4);
    EXPECT_EQ(c.g.clipWidth(), 0);
    EXPECT_TRUE(
        surfaceMatches(c.surface, {"........", "...###..", "...###..", "rr......"}, kLegend));
}

TEST(DrawContextFill, HugeCoordinatesDoNotOverflow) {
    Canvas c(4, 3);
    c.g.translate(INT_MAX, 0);
    c.g.translate(-INT_MAX, 0);
    c.g.fillRect(INT_MIN, 1, INT_MAX, 1); // ends left of the surface
    c.g.fillRect(-2, 1, INT_MAX, 1);
    c.g.translate(INT_MAX, 0);
    c.g.fillRect(INT_MAX, 0, 5, 5); // starts far right of the surface
    c.g.drawRect(INT_MAX, 0, 5, 5);
    c.g.translate(-INT_MAX, 0);
    c.g.setClip(INT_MIN, INT_MIN, INT_MAX, INT_MAX); // bottom-right corner at (-1, -1)
    EXPECT_EQ(c.g.clipWidth(), 0);
    EXPECT_TRUE(surfaceMatches(c.surface, {"....", "####", "...."}, kLegend));
}

TEST(DrawContextOutline, CoversWidthPlusOneAndDegeneratesToLines) {
    Canvas c(9, 6);
    c.g.drawRect(0, 0, 3, 2);
    c.g.drawRect(5, 0, 3, 0); // zero height: a line of 4
    c.g.drawRect(5, 2, 0, 3); // zero width: a column of 4
    c.g.drawRect(7, 2, -1, 2);
    EXPECT_TRUE(surfaceMatches(
        c.surface, {"####.####", "#..#.....", "####.#...", ".....#...", ".....#...", ".....#..."},
        kLegend));
}

TEST(DrawContextOutline, TranslucentOutlineBlendsEachPixelOnce) {
    Canvas c(4, 3, kBlue);
    c.g.setColor(0x80FF0000u);
    c.g.drawRect(0, 0, 3, 2);
    // Half red over opaque blue, once: 0xFF80007F (the value Java 2D gives for this pair).
    const Legend legend{{'m', 0xFF80007Fu}, {'b', kBlue}};
    EXPECT_TRUE(surfaceMatches(c.surface, {"mmmm", "mbbm", "mmmm"}, legend));
}

TEST(DrawContextLine, IncludesBothEndsAndRoundsHalvesTowardsTheEnd) {
    // Four steps along x, one along y: the middle pixel sits exactly half way and goes to
    // the row of the end point, so the two directions give different pixels.
    Canvas forward(8, 4);
    forward.g.drawLine(1, 1, 5, 2);
    EXPECT_TRUE(
        surfaceMatches(forward.surface, {"........", ".##.....", "...###..", "........"}, kLegend));
    Canvas backward(8, 4);
    backward.g.drawLine(5, 2, 1, 1);
    EXPECT_TRUE(surfaceMatches(backward.surface, {"........", ".###....", "....##..", "........"},
                               kLegend));
}

TEST(DrawContextLine, SteepLinesPointsAndStraightLines) {
    Canvas c(7, 6);
    c.g.drawLine(1, 0, 2, 4); // y-major: rows 0,1 in column 1, rows 2..4 in column 2
    c.g.drawLine(4, 2, 4, 2); // a single point
    c.g.drawLine(6, 5, 4, 5); // horizontal, reversed
    c.g.drawLine(6, 0, 6, 2);
    EXPECT_TRUE(surfaceMatches(
        c.surface, {".#....#", ".#....#", "..#.#.#", "..#....", "..#....", "....###"}, kLegend));
}

TEST(DrawContextLine, VeryLongLinesAreClippedWithoutWalkingTheWholeLine) {
    Canvas c(6, 3);
    c.g.translate(0, 1);
    // Two thousand million steps for one row of rise: the row changes half way, at x = 0.
    c.g.drawLine(-1000000000, -1, 1000000000, 0);
    c.g.setClip(0, -1, 3, 3);
    c.g.setColor(kRed);
    c.g.drawLine(INT_MIN, 1, INT_MAX, 1);
    EXPECT_TRUE(surfaceMatches(c.surface, {"......", "######", "rrr..."}, kLegend));
}

// A 3 x 2 picture with every pixel different, including partial and zero alpha:
//   A B C
//   D E F
constexpr std::uint32_t A = 0xFF100000u, B = 0xFF200000u, C = 0x80FF0000u;
constexpr std::uint32_t D = 0xFF000010u, E = 0x00000020u, F = 0xFF000030u;
const Legend kPictureLegend{{'A', A}, {'B', B}, {'C', C},      {'D', D},
                            {'E', E}, {'F', F}, {'.', kWhite}, {'c', 0xFFFF7F7Fu}};

Surface picture() {
    return kxtest::surfaceFromArt({"ABC", "DEF"}, kPictureLegend);
}

TEST(DrawContextBlit, DrawsAtAPointWithAlphaClipAndTranslation) {
    const Surface pic = picture();
    Canvas c(6, 4);
    c.g.translate(1, 1);
    c.g.drawImage(pic.view(), 0, 0);
    c.g.setClip(3, 1, 2, 1);
    c.g.drawImage(pic.view(), 2, 1); // at device (3, 2): only its B and C pass the clip
    // C is half red over white; E is fully transparent and leaves white.
    EXPECT_TRUE(
        surfaceMatches(c.surface, {"......", ".ABc..", ".D.FBc", "......"}, kPictureLegend));
}

TEST(DrawContextBlit, ForcedOpacityIgnoresTheAlphaByte) {
    const Surface pic = picture();
    Canvas c(3, 2);
    c.g.drawImage(pic.view(), 0, 0, AlphaMode::ForceOpaque);
    const Legend legend{{'A', A}, {'B', B},           {'C', 0xFFFF0000u},
                        {'D', D}, {'E', 0xFF000020u}, {'F', F}};
    EXPECT_TRUE(surfaceMatches(c.surface, {"ABC", "DEF"}, legend));
}

TEST(DrawContextBlit, CornersInEitherOrderMirror) {
    const Surface pic = picture();
    struct Case {
        int dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, 0, 3, 2, 0, 0, 3, 2, {"ABc.", "D.F."}},
        {3, 0, 0, 2, 0, 0, 3, 2, {"cBA.", "F.D."}}, // destination x reversed: mirrored
        {0, 2, 3, 0, 0, 0, 3, 2, {"D.F.", "ABc."}}, // destination y reversed: upside down
        {3, 2, 0, 0, 0, 0, 3, 2, {"F.D.", "cBA."}},
        {3, 2, 0, 0, 3, 2, 0, 0, {"ABc.", "D.F."}}, // both sides reversed: unchanged
        {1, 0, 3, 2, 1, 0, 3, 2, {".Bc.", "..F."}},
        {0, 0, 2, 2, 2, 0, 0, 2, {"BA..", ".D.."}}, // source x reversed, region (0,0)-(2,2)
        {2, 0, 4, 1, 2, 0, 4, 1, {"..c."}},         // source partly outside: the rest stays put
    };
    int index = 0;
    for (const Case& k : cases) {
        Canvas c(4, static_cast<int>(k.expected.size()));
        c.g.drawImage(pic.view(), k.dx1, k.dy1, k.dx2, k.dy2, k.sx1, k.sy1, k.sx2, k.sy2);
        EXPECT_TRUE(surfaceMatches(c.surface, k.expected, kPictureLegend)) << "case " << index;
        ++index;
    }
}

TEST(DrawContextBlit, ScalesWithNearestNeighbour) {
    const Surface pic = kxtest::surfaceFromArt({"AB", "DF"}, kPictureLegend);
    Canvas c(5, 5);
    c.g.drawImage(pic.view(), 0, 0, 4, 4);
    c.g.drawImage(pic.view(), 4, 0, 5, 2, 0, 0, 2, 2); // squeezed to 1 x 2: centre samples
    EXPECT_TRUE(
        surfaceMatches(c.surface, {"AABBB", "AABBF", "DDFF.", "DDFF.", "....."}, kPictureLegend));
    Canvas mirrored(4, 2);
    mirrored.g.drawImage(pic.view(), 4, 0, 0, 1, 0, 0, 2, 1); // 2x wider, mirrored, row 0
    EXPECT_TRUE(surfaceMatches(mirrored.surface, {"BBAA", "...."}, kPictureLegend));
}

TEST(DrawContextBlit, AllEightOrientations) {
    const Surface pic = picture();
    struct Case {
        Orientation o;
        std::vector<std::string> expected;
    };
    // Destination pixel (u, v) shows source (i, j); swapAxes exchanges the roles of u and v,
    // flipX mirrors i, flipY mirrors j.
    const Case cases[] = {
        {{false, false, false}, {"ABc", "D.F", "..."}},
        {{false, true, false}, {"cBA", "F.D", "..."}},
        {{false, false, true}, {"D.F", "ABc", "..."}},
        {{false, true, true}, {"F.D", "cBA", "..."}},
        {{true, false, false}, {"AD.", "B..", "cF."}}, // transposed
        {{true, false, true}, {"DA.", ".B.", "Fc."}},  // a quarter turn clockwise
        {{true, true, false}, {"cF.", "B..", "AD."}},  // a quarter turn anticlockwise
        {{true, true, true}, {"Fc.", ".B.", "DA."}},
    };
    int index = 0;
    for (const Case& k : cases) {
        Canvas c(3, 3);
        c.g.drawRegion(pic.view(), 0, 0, 3, 2, k.o, 0, 0);
        EXPECT_TRUE(surfaceMatches(c.surface, k.expected, kPictureLegend)) << "case " << index;
        ++index;
    }
}

TEST(DrawContextBlit, TurnedRegionsClipToThePictureAndTheClip) {
    const Surface pic = picture();
    Canvas c(4, 4);
    // Region (1, -1, 2, 3) of the picture: only (1,0)-(2,1) exists (B c / . F). Turned a
    // quarter clockwise the 2 x 3 region becomes 3 x 2 with the missing row on the right.
    c.g.drawRegion(pic.view(), 1, -1, 2, 3, Orientation{true, false, true}, 0, 0);
    c.g.setClip(0, 2, 4, 2);
    c.g.drawRegion(pic.view(), 0, 0, 3, 2, Orientation{false, true, true}, 1, 1);
    EXPECT_TRUE(surfaceMatches(c.surface, {".B..", "Fc..", ".cBA", "...."}, kPictureLegend));
}

struct BlendCase {
    std::uint32_t source;
    std::uint32_t destination;
    std::uint32_t expected;
};

// Results of Java 2D's source-over on INT_ARGB pictures for the same pairs.
const BlendCase kBlendCases[] = {
    {0x80FF0000u, 0xFF0000FFu, 0xFF80007Fu}, {0x80FF0000u, 0x800000FFu, 0xC0AA0055u},
    {0x40123456u, 0xC0ABCDEFu, 0xD07D9EC0u}, {0x01FFFFFFu, 0x01000000u, 0x02808080u},
    {0xFE808080u, 0x10FFFFFFu, 0xFE7F7F7Fu}, {0x7F336699u, 0xFF996633u, 0xFF666666u},
    {0x80FF0000u, 0x00000000u, 0x80FF0000u}, {0x00FF0000u, 0x800000FFu, 0x800000FFu},
    {0xFF123456u, 0x80ABCDEFu, 0xFF123456u},
};

TEST(DrawContextBlend, TranslucentColoursOverTranslucentPixels) {
    for (const BlendCase& k : kBlendCases) {
        Canvas c(2, 1, k.destination);
        c.g.setColor(k.source);
        c.g.fillRect(0, 0, 1, 1);
        c.g.drawLine(1, 0, 1, 0);
        EXPECT_EQ(c.surface.row(0)[0], k.expected)
            << std::hex << k.source << " over " << k.destination << " (fill)";
        EXPECT_EQ(c.surface.row(0)[1], k.expected)
            << std::hex << k.source << " over " << k.destination << " (line)";
    }
}

TEST(DrawContextBlend, TranslucentPicturePixelsOverTranslucentPixels) {
    for (const BlendCase& k : kBlendCases) {
        Surface source(1, 1, k.source);
        Canvas c(3, 1, k.destination);
        c.g.drawImage(source.view(), 0, 0);
        c.g.drawImage(source.view(), 2, 0, 1, 1, 0, 0, 1, 1); // mirrored path
        c.g.drawImage(source.view(), 2, 0, 3, 2, 0, 0, 1, 1); // scaled path (1 x 2)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(c.surface.row(0)[x], k.expected)
                << std::hex << k.source << " over " << k.destination << " at " << x;
        }
    }
}

TEST(DrawContext, WithoutTargetDrawsNothingAndKeepsState) {
    DrawContext g;
    g.setColor(kRed);
    g.translate(3, 4);
    g.fillRect(0, 0, 10, 10);
    g.drawLine(0, 0, 5, 5);
    g.fillArc(0, 0, 10, 10, 0, 360);
    const Surface pic = picture();
    g.drawImage(pic.view(), 0, 0);
    EXPECT_EQ(g.color(), kRed);
    EXPECT_EQ(g.translateX(), 3);
    EXPECT_EQ(g.clipWidth(), 0);
}

// Drawing with a clip must give exactly the unclipped picture inside the clip and nothing
// outside it; lines and shapes skip the parts outside the clip by arithmetic, so this checks
// that arithmetic against the plain walk over many cases.
TEST(DrawContextClip, ClippedDrawingIsTheUnclippedPictureCut) {
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int round = 0; round < 400; ++round) {
        const int a = next(60) - 15, b = next(50) - 10, c = next(60) - 15, d = next(50) - 10;
        const int e = next(30), f = next(30);
        const int clipX = next(30), clipY = next(20), clipW = next(25), clipH = next(25);
        const int shape = round % 4;
        auto draw = [&](DrawContext& g) {
            g.setColor(round % 2 ? kBlack : 0x80FF0000u);
            switch (shape) {
            case 0:
                g.drawLine(a, b, c, d);
                break;
            case 1:
                g.fillArc(a, b, e + 1, f + 1, c * 7, d * 11);
                break;
            case 2:
                g.drawRoundRect(a, b, e, f, c % 12, d % 12);
                break;
            default: {
                const int xs[] = {a, c, e};
                const int ys[] = {b, d, f};
                g.fillPolygon(xs, ys, 3);
                break;
            }
            }
        };
        Canvas whole(40, 30);
        draw(whole.g);
        Canvas clipped(40, 30);
        clipped.g.setClip(clipX, clipY, clipW, clipH);
        draw(clipped.g);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inside =
                    x >= clipX && x < clipX + clipW && y >= clipY && y < clipY + clipH;
                const std::uint32_t expected = inside ? whole.surface.row(y)[x] : kWhite;
                ASSERT_EQ(clipped.surface.row(y)[x], expected)
                    << "round " << round << " shape " << shape << " at " << x << "," << y;
            }
        }
    }
}

// Rows are composited four pixels at a time where the processor allows; every group kind (all
// opaque, all transparent, only opaque and transparent, partial alpha, over opaque and over
// translucent pixels) and every row length and direction must give what compositing the
// pixels one by one gives.
TEST(DrawContextBlend, RowsMatchPixelByPixelCompositing) {
    using kxemu::platform::compositing::blendRow;
    using kxemu::platform::compositing::sourceOver;
    std::uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    const std::uint32_t alphaSets[][4] = {{0xFF, 0xFF, 0xFF, 0xFF},
                                          {0x00, 0x00, 0x00, 0x00},
                                          {0x00, 0xFF, 0x00, 0xFF},
                                          {0x80, 0xFF, 0x00, 0x01},
                                          {0xFE, 0x40, 0xC0, 0x7F}};
    for (int round = 0; round < 2000; ++round) {
        const int count = round % 14;
        const std::uint32_t* alphas = alphaSets[(round / 14) % 5];
        const bool opaqueBehind = (round / 70) % 2 == 0;
        std::uint32_t source[16];
        std::uint32_t dst[16];
        std::uint32_t expected[16];
        for (int k = 0; k < 16; ++k) {
            source[k] = alphas[next() % 4] << 24 | (next() & 0xFFFFFF);
            dst[k] = (opaqueBehind ? 0xFF000000u : next() & 0xFF000000u) | (next() & 0xFFFFFF);
            expected[k] = dst[k];
        }
        const bool mirrored = round % 3 == 0;
        const std::uint32_t* start = mirrored ? source + 15 : source;
        const std::ptrdiff_t step = mirrored ? -1 : 1;
        for (int k = 0; k < count; ++k) {
            expected[k] = sourceOver(start[k * step], expected[k]);
        }
        blendRow(dst, start, step, count);
        for (int k = 0; k < 16; ++k) {
            ASSERT_EQ(dst[k], expected[k]) << "round " << round << " pixel " << k;
        }
    }
}

} // namespace
