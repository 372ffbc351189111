// LayerManager as MIDP 2.0 defines it: append/insert/remove order, the view window, and paint
// order (index 0 nearest the viewer).
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/LayerManager.h"
#include "midp/lcdui/game/Sprite.h"
#include "midp/lcdui/game/TiledLayer.h"
#include "raster/support/PixelArt.h"

#include <gtest/gtest.h>

#include <vector>

using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::game::Layer;
using javax::microedition::lcdui::game::LayerManager;
using javax::microedition::lcdui::game::Sprite;
using javax::microedition::lcdui::game::TiledLayer;
using kxtest::Legend;
using kxtest::surfaceMatches;

namespace {

// The last argument turns alpha processing off, so the picture is opaque whatever the top byte of
// argb holds.
std::shared_ptr<Image> solid(jint width, jint height, jint argb) {
    std::vector<jint> pixels(static_cast<std::size_t>(width * height), argb);
    return Image::createRGBImage(java::lang::Array<jint>(pixels), width, height, false);
}

// Lists the layers from index 0, the one nearest the viewer, to the bottom. The results are
// compared by pointer, so the tests check which layers are there, not what they look like.
std::vector<std::shared_ptr<Layer>> order(const LayerManager& manager) {
    std::vector<std::shared_ptr<Layer>> layers;
    for (jint i = 0; i < manager.getSize(); ++i) {
        layers.push_back(manager.getLayerAt(i));
    }
    return layers;
}

TEST(LayerManagerOrder, AppendInsertAndRemoveKeepEachLayerOnce) {
    const auto image = Image::createImage(1, 1);
    // Declared as Layer pointers so that std::vector{a, c, b} deduces the same type as order()
    // returns.
    const std::shared_ptr<Layer> a = std::make_shared<Sprite>(image);
    const std::shared_ptr<Layer> b = std::make_shared<Sprite>(image);
    const std::shared_ptr<Layer> c = std::make_shared<Sprite>(image);
    LayerManager manager;
    manager.append(a);
    manager.append(b);
    manager.insert(c, 1);
    EXPECT_EQ(order(manager), (std::vector{a, c, b}));
    manager.append(a); // already managed: moves to the bottom
    EXPECT_EQ(order(manager), (std::vector{c, b, a}));
    manager.insert(a, 0);
    EXPECT_EQ(order(manager), (std::vector{a, c, b}));
    // A managed layer is taken out before the index is checked, so with three layers the highest
    // index for a is 2. The refused call must leave a where it was, which the order checked after
    // the removals confirms.
    EXPECT_THROW(manager.insert(a, 3), java::lang::IndexOutOfBoundsException);
    manager.remove(c);
    manager.remove(c); // not managed any more: ignored
    EXPECT_EQ(order(manager), (std::vector{a, b}));
    EXPECT_THROW(manager.insert(c, 3), java::lang::IndexOutOfBoundsException);
    // With two layers, 2 is a valid index to insert at but not one to read from.
    EXPECT_THROW(manager.getLayerAt(2), java::lang::IndexOutOfBoundsException);
    EXPECT_THROW(manager.append(nullptr), java::lang::NullPointerException);
    EXPECT_THROW(manager.setViewWindow(0, 0, -1, 1), java::lang::IllegalArgumentException);
}

// A blue 8 x 8 tiled layer under a red 4 x 4 sprite at (2, 2); the view window (1, 1, 5, 5)
// shown at (3, 3) of a 10 x 10 picture.
TEST(LayerManagerPaint, ViewWindowPlacesAndClipsTheLayersInOrder) {
    auto background =
        std::make_shared<TiledLayer>(1, 1, solid(8, 8, static_cast<jint>(0xFF0000FF)), 8, 8);
    // Cells start out empty, so without this the background would draw nothing. Tile numbers begin
    // at 1.
    background->setCell(0, 0, 1);
    auto sprite = std::make_shared<Sprite>(solid(4, 4, static_cast<jint>(0xFFFF0000)));
    sprite->setPosition(2, 2);
    LayerManager manager;
    // The sprite goes in first to get index 0, and so is painted last, over the background.
    manager.append(sprite);
    manager.append(background);
    manager.setViewWindow(1, 1, 5, 5);
    auto target = Image::createImage(10, 10);
    auto g = target->getGraphics();
    // Adds to the position given to paint: (1, 0) plus (2, 3) puts the window's corner at (3, 3).
    // Layer point (1, 1) lands there, so the sprite at (2, 2) appears at (4, 4) and ends at (7,
    // 7), the window's last pixel. The background would span (2, 2) to (9, 9) and is cut to the
    // window.
    g->translate(1, 0);
    manager.paint(g, 2, 3);
    const Legend legend{{'.', 0xFFFFFFFFu}, {'r', 0xFFFF0000u}, {'b', 0xFF0000FFu}};
    EXPECT_TRUE(
        surfaceMatches(*target->emuRaster(),
                       {"..........", "..........", "..........", "...bbbbb..", "...brrrr..",
                        "...brrrr..", "...brrrr..", "...brrrr..", "..........", ".........."},
                       legend));
    EXPECT_EQ(g->getTranslateX(), 1); // translation and clip are given back
    EXPECT_EQ(g->getTranslateY(), 0);
    // The full clip, 10 wide, starts at -1 when seen through the translation of 1.
    EXPECT_EQ(g->getClipX(), -1);
    EXPECT_EQ(g->getClipWidth(), 10);
}

} // namespace
