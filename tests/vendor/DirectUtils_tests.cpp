// Nokia's DirectUtils: images with a fill colour as the MIDP Image makes them, image data it
// refuses, and a fresh DirectGraphics per call.
#include "vendor/nokia/ui/DirectUtils.h"

#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "render2d/PngEncoder.h"
#include "vendor/support/DebugLog.h"

#include <gtest/gtest.h>

using com::nokia::mid::ui::DirectUtils;
using java::lang::Array;
using javax::microedition::lcdui::Image;
using vendor_test::DebugLog;

namespace {

TEST(DirectUtils, CreateImageWithAColourIsTheMidpMutableImage) {
    DebugLog log(true);
    auto image = DirectUtils::createImage(3, 2, 0x3366CC);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isMutable());
    Array<jint> pixels(6);
    image->getRGB(pixels, 0, 3, 0, 0, 3, 2);
    for (jint p : pixels) {
        EXPECT_EQ(static_cast<std::uint32_t>(p), 0xFF3366CCu);
    }
    EXPECT_TRUE(log.has("[EMU createImage(3x2)]"));
}

TEST(DirectUtils, CreateImageFromDataAlwaysGivesNull) {
    // Even a picture the host decodes elsewhere.
    auto picture = std::make_shared<kxemu::platform::Surface>(2, 2, 0xFF00FF00u);
    const Array<jbyte> png = kxemu::PngEncoder(picture).pngEncode();
    ASSERT_NE(Image::createImage(png, 0, png.length()), nullptr);
    const Array<jbyte> garbage{1, 2, 3};
    DebugLog log(true);
    EXPECT_EQ(DirectUtils::createImage(png, 0, png.length()), nullptr);
    EXPECT_EQ(DirectUtils::createImage(garbage, 1, 100), nullptr);
    EXPECT_EQ(DirectUtils::createImage(nullptr, 0, 0), nullptr);
    // The class's own line comes first in a fresh process; drop it to be independent of order.
    std::erase(log.lines, "[EMU class Opened: com.nokia.mid.ui.DirectUtils]");
    EXPECT_EQ(log.lines, std::vector<std::string>(3, "[EMU DirectUtils - createImage A]"));
}

TEST(DirectUtils, EveryCallMakesANewDirectGraphicsOnTheSameContext) {
    auto image = Image::createImage(2, 2);
    auto g = image->getGraphics();
    auto first = DirectUtils::getDirectGraphics(g);
    auto second = DirectUtils::getDirectGraphics(g);
    EXPECT_NE(first, second);
    first->setARGBColor(0x40000000);
    EXPECT_EQ(second->getAlphaComponent(), 0x40);
}

TEST(DirectUtilsDeathTest, OpensItsClassOnce) {
    vendor_test::expectClassOpenedOnce("com.nokia.mid.ui.DirectUtils",
                                       [] { DirectUtils::createImage(nullptr, 0, 0); });
}

} // namespace
