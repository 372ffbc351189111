// The clip Graphics reports with the complete toolkit: the clip in effect, after clipRect, in
// the coordinates of the current translation.
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"

#include <gtest/gtest.h>

using javax::microedition::lcdui::Image;

namespace {

// The steps act on one Graphics in turn, so each expectation includes the earlier changes. After
// translate(3, 2), clipRect(0, 0, 4, 20) covers image rows 2 to 21, cut at row 8, which leaves
// height 6. The clip set at (1, 1) lies at (4, 3) of the image, as the step back shows. A clipRect
// that misses it gives size 0 but keeps that position.
TEST(GraphicsClip, GettersFollowClipRectAndTranslation) {
    const struct {
        const char* what;
        void (*change)(javax::microedition::lcdui::Graphics&);
        jint x, y, width, height;
    } steps[] = {
        {"whole image", [](auto&) {}, 0, 0, 10, 8},
        {"translated", [](auto& g) { g.translate(3, 2); }, -3, -2, 10, 8},
        {"narrowed", [](auto& g) { g.clipRect(0, 0, 4, 20); }, 0, 0, 4, 6},
        {"set", [](auto& g) { g.setClip(1, 1, 2, 2); }, 1, 1, 2, 2},
        {"translated back", [](auto& g) { g.translate(-3, -2); }, 4, 3, 2, 2},
        {"narrowed apart", [](auto& g) { g.clipRect(0, 0, 1, 1); }, 4, 3, 0, 0},
    };
    auto g = Image::createImage(10, 8)->getGraphics();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*g);
        EXPECT_EQ(g->getClipX(), step.x);
        EXPECT_EQ(g->getClipY(), step.y);
        EXPECT_EQ(g->getClipWidth(), step.width);
        EXPECT_EQ(g->getClipHeight(), step.height);
    }
}

TEST(GraphicsClip, ImageGraphicsStartsAfreshEachTime) {
    const auto image = Image::createImage(4, 4);
    auto g = image->getGraphics();
    g->setColor(0xFF0000);
    g->translate(2, 2);
    g->setClip(0, 0, 1, 1);
    g = image->getGraphics();
    EXPECT_EQ(g->getColor(), 0);
    EXPECT_EQ(g->getTranslateX(), 0);
    EXPECT_EQ(g->getClipX(), 0);
    EXPECT_EQ(g->getClipWidth(), 4);
    // With the old translation and clip still in force this fill would reach only pixel (2, 2).
    // The checks therefore look at the opposite corners: index 0 is (0, 0) and index 15 is (3, 3).
    g->fillRect(0, 0, 4, 4); // drawn black, over the whole picture
    const kxemu::platform::Surface& pixels = *image->emuRaster();
    EXPECT_EQ(pixels.pixels()[0], 0xFF000000u);
    EXPECT_EQ(pixels.pixels()[15], 0xFF000000u);
}

} // namespace
