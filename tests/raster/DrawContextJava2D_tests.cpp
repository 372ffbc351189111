// The raster library against the desktop Java 2D library: the same drawing scripts run on both
// and the pictures are compared. Rectangles, lines, blits and compositing must match to the
// bit; curved and slanted shape outlines may differ only along their edges, by at most one
// pixel, because the two flatten curves and round crossings in their own ways.
// Skips when no `java` program is installed.
#include "raster/support/DrawScript.h"
#include "raster/support/PixelArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

enum class Match { Exact, Edges };

struct ScriptCase {
    const char* name;
    Match match;
    std::string script;
};

// Scripts building a grid of every 17th alpha of a colour over every 17th alpha of a
// background: 256 combinations of the blending arithmetic.
std::string alphaGrid(bool withPictures) {
    std::ostringstream s;
    s << "size 16 16\n";
    for (int row = 0; row < 16; ++row) {
        s << "set 0 " << row << " 16 1 0x" << std::hex << ((row * 17u) << 24 | 0x3366CCu)
          << std::dec << "\n";
    }
    if (withPictures) {
        s << "source 16 16\n";
        s << "blit 0 0\n";
    } else {
        for (int column = 0; column < 16; ++column) {
            s << "color 0x" << std::hex << ((column * 17u) << 24 | 0xF08020u) << std::dec << "\n";
            s << "fillrect " << column << " 0 1 16\n";
        }
    }
    return s.str();
}

std::vector<ScriptCase> cases() {
    return {
        {"fills with clip and translation", Match::Exact,
         "size 16 12\nclear 0xFFFFFFFF\ncolor 0xFF102030\nfillrect 1 1 5 4\ntranslate 3 2\n"
         "clip 0 0 8 6\nfillrect -2 -2 20 3\ncliprect 2 2 10 10\ncolor 0x80FF0000\n"
         "fillrect 0 0 16 16\nfillrect 5 5 0 3\nfillrect 5 5 -3 3\nclip -10 -10 4 40\n"
         "color 0xFF00FF00\nfillrect -20 -20 40 40\n"},
        {"outlines", Match::Exact,
         "size 20 12\nclear 0xFF808080\ncolor 0xFF000000\ndrawrect 1 1 4 3\ndrawrect 7 1 0 4\n"
         "drawrect 9 1 4 0\ndrawrect 9 3 -1 2\ncolor 0x80FFFFFF\ndrawrect 10 4 6 5\n"
         "drawrect 2 6 1 1\ntranslate 2 1\nclip 0 0 14 7\ndrawrect 12 5 8 8\n"},
        {"lines in every direction", Match::Exact,
         "size 24 24\nclear 0xFFFFFFFF\ncolor 0xFF000000\nline 12 12 23 14\nline 12 12 23 20\n"
         "line 12 12 14 23\nline 12 12 3 23\nline 12 12 0 17\nline 12 12 0 5\nline 12 12 5 0\n"
         "line 12 12 18 0\nline 20 2 23 7\nline 23 7 20 2\nline 1 20 8 22\nline 8 22 1 20\n"
         "line 3 3 3 3\nline 2 8 9 8\nline 9 10 2 10\n"},
        {"clipped lines", Match::Exact,
         "size 20 16\nclear 0x80336699\ncolor 0xFF0000FF\nclip 3 2 11 9\nline -7 -3 25 18\n"
         "line 25 1 -9 13\nline 5 -20 9 40\nline 40 30 -5 -4\ntranslate 2 -1\nline 0 0 13 5\n"},
        // Java 2D draws translucent lines through its shape pipeline, whose pixels differ a
        // little from its opaque lines; the raster library draws both alike. (The lines do not
        // cross, so no pixel is blended twice.)
        {"translucent lines", Match::Edges,
         "size 20 16\nclear 0x80336699\ncolor 0x80FF0000\nline 0 0 19 15\nline 0 4 9 15\n"
         "line 10 2 19 2\nline 10 4 19 10\n"},
        {"colour over every alpha", Match::Exact, alphaGrid(false)},
        {"picture over every alpha", Match::Exact, alphaGrid(true)},
        {"picture blits with clip and translation", Match::Exact,
         "size 20 14\nclear 0xC0204060\nsource 7 5\nblit 0 0\nblit -3 8\nblit 16 11\n"
         "translate 4 3\nclip 1 1 9 6\nblit 0 0\nblit 5 4\n"},
        {"regions with corners in either order", Match::Exact,
         "size 24 20\nclear 0xFFFFFFFF\nsource 7 5\nregion 0 0 5 4 1 1 6 5\n"
         "region 11 0 6 4 1 1 6 5\nregion 12 0 17 4 6 5 1 1\nregion 18 4 23 0 1 1 6 5\n"
         "region 0 10 7 15 -2 -1 5 4\nregion 15 10 8 15 3 2 10 7\ntranslate 1 1\n"
         "clip 0 14 10 4\nregion 7 13 0 18 0 0 7 5\n"},
        {"scaled pictures", Match::Exact,
         "size 40 30\nclear 0xFF000000\nsource 7 5\nscaled 0 0 14 10\nscaled 15 0 21 15\n"
         "scaled 0 12 5 3\nscaled 6 12 9 17\nregion 20 16 10 29 0 0 7 5\n"
         "region 21 16 39 29 6 4 1 1\nregion 30 0 39 2 2 1 5 4\n"},
        {"filled arcs", Match::Edges,
         "size 64 48\nclear 0xFFFFFFFF\ncolor 0xFF000000\nfillarc 1 1 8 8 0 360\n"
         "fillarc 12 1 13 9 0 360\nfillarc 28 1 20 14 30 120\nfillarc 50 1 12 12 -45 200\n"
         "fillarc 1 20 30 25 90 -135\nfillarc 34 20 1 1 0 360\nfillarc 38 20 2 3 0 360\n"
         "fillarc 44 20 17 17 0 90\nfillarc 44 38 9 9 270 450\n"},
        {"outlined arcs", Match::Edges,
         "size 64 48\nclear 0xFFFFFFFF\ncolor 0xFF000000\ndrawarc 1 1 8 8 0 360\n"
         "drawarc 12 1 13 9 0 360\ndrawarc 28 1 20 14 30 120\ndrawarc 50 1 12 12 -45 200\n"
         "drawarc 1 20 30 25 90 -135\ndrawarc 34 20 1 1 0 360\ndrawarc 38 20 2 3 0 360\n"
         "drawarc 44 20 17 17 0 90\n"},
        {"rounded rectangles", Match::Edges,
         "size 64 40\nclear 0xFFFFFFFF\ncolor 0xFF000000\nfillroundrect 1 1 10 8 4 4\n"
         "drawroundrect 14 1 10 8 4 4\nfillroundrect 27 1 16 12 10 6\n"
         "drawroundrect 46 1 16 12 10 6\nfillroundrect 1 16 20 20 40 40\n"
         "drawroundrect 24 16 12 10 0 0\nfillroundrect 40 16 12 10 3 9\n"},
        {"filled triangles", Match::Edges,
         "size 40 30\nclear 0xFFFFFFFF\ncolor 0xFF000000\npoly 1 1 8 1 1 8\npoly 10 1 17 4 12 8\n"
         "poly 25 0 29 9 20 9\npoly 0 12 13 16 3 23\npoly 20 12 38 20 22 28\n"
         "color 0x80FF0000\npoly 14 12 30 12 22 29\n"},
    };
}

// A map of where two pictures differ: '.' and '#' where they agree (on the background, the
// colour of the top-left pixel, or on something else), '+' where only the first has drawn,
// '-' where only the second has, '~' where both have drawn in different colours.
std::string differenceMap(const kxemu::platform::Surface& first,
                          const kxemu::platform::Surface& second) {
    const std::uint32_t background = second.pixels()[0];
    std::string map;
    for (int y = 0; y < first.height(); ++y) {
        map += "\n  ";
        for (int x = 0; x < first.width(); ++x) {
            const std::uint32_t a = first.row(y)[x];
            const std::uint32_t b = second.row(y)[x];
            if (a == b) {
                map += a == background ? '.' : '#';
            } else if (b == background) {
                map += '+';
            } else if (a == background) {
                map += '-';
            } else {
                map += '~';
            }
        }
    }
    return map;
}

// Every pixel where the two pictures differ must have, within one pixel, a pixel of the same
// colour in the other picture.
::testing::AssertionResult differsOnlyAlongEdges(const kxemu::platform::Surface& actual,
                                                 const kxemu::platform::Surface& expected) {
    auto hasNear = [](const kxemu::platform::Surface& s, int x, int y, std::uint32_t colour) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < s.width() && ny < s.height() &&
                    s.row(ny)[nx] == colour) {
                    return true;
                }
            }
        }
        return false;
    };
    int differing = 0;
    std::ostringstream far;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const std::uint32_t a = actual.row(y)[x];
            const std::uint32_t e = expected.row(y)[x];
            if (a == e) {
                continue;
            }
            ++differing;
            if (!hasNear(expected, x, y, a) || !hasNear(actual, x, y, e)) {
                far << " (" << x << "," << y << ")";
            }
        }
    }
    if (far.str().empty()) {
        return ::testing::AssertionSuccess() << differing << " edge pixels differ";
    }
    return ::testing::AssertionFailure()
           << "pixels off by more than one:" << far.str() << differenceMap(actual, expected);
}

class DrawContextJava2D : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<std::string> scripts;
        for (const ScriptCase& c : cases()) {
            scripts.push_back(c.script);
        }
        s_reference = kxtest::runScriptsInJava2D(scripts);
    }
    static inline std::optional<std::vector<kxemu::platform::Surface>> s_reference;
};

TEST_F(DrawContextJava2D, MatchesTheDesktopLibrary) {
    if (!s_reference) {
        GTEST_SKIP() << "no java program on the PATH: the Java 2D comparison needs OpenJDK";
    }
    const std::vector<ScriptCase> all = cases();
    int totalEdgeDifferences = 0;
    for (std::size_t k = 0; k < all.size(); ++k) {
        const kxemu::platform::Surface ours = kxtest::runScript(all[k].script);
        const kxemu::platform::Surface& theirs = (*s_reference)[k];
        if (all[k].match == Match::Exact) {
            EXPECT_TRUE(kxtest::surfaceEquals(ours, theirs))
                << all[k].name << differenceMap(ours, theirs);
        } else {
            const ::testing::AssertionResult near = differsOnlyAlongEdges(ours, theirs);
            EXPECT_TRUE(near) << all[k].name;
            std::istringstream message(near.message());
            int count = 0;
            message >> count;
            totalEdgeDifferences += count;
            if (std::getenv("KX_SHOW_EDGES")) {
                ADD_FAILURE() << all[k].name << ": " << near.message()
                              << differenceMap(ours, theirs);
            }
        }
    }
    RecordProperty("edge_differences", totalEdgeDifferences);
}

} // namespace
