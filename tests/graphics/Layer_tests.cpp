// The game layer classes are accepted and ignored: they keep nothing, never collide, answer 0
// and paint nothing. These tests hold them to that, with a real image and Graphics.
#include "core/MidpConfig.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/LayerManager.h"
#include "midp/lcdui/game/Sprite.h"
#include "midp/lcdui/game/TiledLayer.h"

#include <gtest/gtest.h>

using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::game::LayerManager;
using javax::microedition::lcdui::game::Sprite;
using javax::microedition::lcdui::game::TiledLayer;

namespace {

// Compares the full ARGB value, so a pixel whose alpha changed also counts as painted. It suits
// images fresh from createImage(width, height), which start opaque white.
bool allWhite(const std::shared_ptr<Image>& image) {
    const kxemu::platform::Surface& s = *image->emuRaster();
    for (int k = 0; k < s.width() * s.height(); ++k) {
        if (s.pixels()[k] != 0xFFFFFFFFu) {
            return false;
        }
    }
    return true;
}

// The setters get values that differ from the expected answers, so keeping one would show: x is
// set to 3 and reads 0, visible is set to true and reads false, and a sequence of three frames has
// length 0. Cut into 4 x 4 frames the 8 x 8 picture would hold four, yet the raw count is 0 too.
TEST(Sprite, KeepsNothingNeverCollidesAndPaintsNothing) {
    if (kxemu::MidpConfig::KXCompleteMidp) {
        GTEST_SKIP() << "the complete MIDP toolkit replaces the minimal form (tests/midp2)";
    }
    const auto picture = Image::createImage(8, 8, static_cast<jint>(0xFF000000));
    auto sprite = std::make_shared<Sprite>(picture, 4, 4);
    sprite->setPosition(3, 3);
    sprite->setVisible(true);
    sprite->defineReferencePixel(2, 2);
    sprite->setFrameSequence(java::lang::Array<jint>{0, 1, 2});
    sprite->nextFrame();
    sprite->setTransform(Sprite::TRANS_ROT90);
    EXPECT_EQ(sprite->getWidth(), 0);
    EXPECT_EQ(sprite->getHeight(), 0);
    EXPECT_EQ(sprite->getX(), 0);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(sprite->getFrame(), 0);
    EXPECT_EQ(sprite->getFrameSequenceLength(), 0);
    EXPECT_EQ(sprite->getRawFrameCount(), 0);
    EXPECT_EQ(sprite->getRefPixelX(), 0);
    const auto other = std::make_shared<Sprite>(sprite);
    const auto layer = std::make_shared<TiledLayer>(2, 2, picture, 4, 4);
    // The copy comes from the same sprite and the picture is solid black, yet the answer is false
    // with and without the pixel-level flag, for a sprite, a tiled layer and a plain image.
    EXPECT_FALSE(sprite->collidesWith(other, true));
    EXPECT_FALSE(sprite->collidesWith(layer, false));
    EXPECT_FALSE(sprite->collidesWith(picture, 3, 3, true));

    const auto target = Image::createImage(8, 8);
    // The sprite's picture is black and the target white, so even one painted pixel would fail the
    // check.
    sprite->paint(target->getGraphics());
    EXPECT_TRUE(allWhite(target));
}

// Cell (1, 1) is written twice, first alone and then as part of the full 5 x 4 fill, and still
// reads 0. The size given to the constructor is not kept either: columns, rows and cell width
// answer 0.
TEST(TiledLayer, CellsAreNotKept) {
    if (kxemu::MidpConfig::KXCompleteMidp) {
        GTEST_SKIP() << "the complete MIDP toolkit replaces the minimal form (tests/midp2)";
    }
    const auto tiles = Image::createImage(16, 8);
    TiledLayer layer(5, 4, tiles, 8, 8);
    layer.setCell(1, 1, 2);
    layer.fillCells(0, 0, 5, 4, 1);
    EXPECT_EQ(layer.getCell(1, 1), 0);
    EXPECT_EQ(layer.createAnimatedTile(1), 0);
    EXPECT_EQ(layer.getColumns(), 0);
    EXPECT_EQ(layer.getRows(), 0);
    EXPECT_EQ(layer.getCellWidth(), 0);
    const auto target = Image::createImage(8, 8);
    layer.paint(target->getGraphics());
    EXPECT_TRUE(allWhite(target));
}

// append accepts the sprite without an error but does not store it. The size stays 0, so index 0
// is already out of range and getLayerAt throws instead of returning null.
TEST(LayerManager, HoldsNoLayers) {
    if (kxemu::MidpConfig::KXCompleteMidp) {
        GTEST_SKIP() << "the complete MIDP toolkit replaces the minimal form (tests/midp2)";
    }
    LayerManager manager;
    manager.append(std::make_shared<Sprite>(Image::createImage(2, 2)));
    EXPECT_EQ(manager.getSize(), 0);
    EXPECT_THROW(manager.getLayerAt(0), java::lang::IndexOutOfBoundsException);
    const auto target = Image::createImage(4, 4);
    manager.paint(target->getGraphics(), 0, 0);
    EXPECT_TRUE(allWhite(target));
}

} // namespace
