// TiledLayer as MIDP 2.0 defines it: cells, animated tiles (negative indices), fillCells, tile
// set changes, and painting only the cells that meet the clip.
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/TiledLayer.h"
#include "raster/support/PixelArt.h"

#include <gtest/gtest.h>

using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::game::TiledLayer;
using kxtest::Legend;
using kxtest::surfaceMatches;

namespace {

const Legend kLegend{
    {'.', 0xFFFFFFFFu}, {'r', 0xFFFF0000u}, {'g', 0xFF00FF00u}, {'b', 0xFF0000FFu}};

// Three 1 x 1 tiles: 1 red, 2 green, 3 blue.
std::shared_ptr<Image> threeTiles() {
    return Image::createRGBImage(java::lang::Array<jint>{static_cast<jint>(0xFFFF0000),
                                                         static_cast<jint>(0xFF00FF00),
                                                         static_cast<jint>(0xFF0000FF)},
                                 3, 1, false);
}

std::shared_ptr<Image> paintOn(TiledLayer& layer, jint width, jint height) {
    auto target = Image::createImage(width, height);
    layer.paint(target->getGraphics());
    return target;
}

TEST(TiledLayerCells, FillAndAnimatedTilesChangeInOnePlace) {
    TiledLayer layer(4, 2, threeTiles(), 1, 1);
    EXPECT_EQ(layer.getWidth(), 4);
    EXPECT_EQ(layer.getHeight(), 2);
    layer.fillCells(1, 0, 3, 2, 2);
    const jint water = layer.createAnimatedTile(1);
    EXPECT_EQ(water, -1);
    EXPECT_EQ(layer.createAnimatedTile(0), -2);
    layer.setCell(0, 1, water);
    layer.setCell(3, 0, water);
    EXPECT_EQ(layer.getCell(3, 0), -1);
    EXPECT_TRUE(surfaceMatches(*paintOn(layer, 4, 2)->emuRaster(), {".ggr", "rggg"}, kLegend));
    layer.setAnimatedTile(water, 3);
    EXPECT_EQ(layer.getAnimatedTile(water), 3);
    EXPECT_TRUE(surfaceMatches(*paintOn(layer, 4, 2)->emuRaster(), {".ggb", "bggg"}, kLegend));
}

TEST(TiledLayerCells, BadIndicesThrow) {
    TiledLayer layer(2, 2, threeTiles(), 1, 1);
    layer.createAnimatedTile(1);
    using java::lang::IllegalArgumentException;
    using java::lang::IndexOutOfBoundsException;
    EXPECT_THROW(layer.setCell(2, 0, 1), IndexOutOfBoundsException);
    EXPECT_THROW(layer.getCell(0, -1), IndexOutOfBoundsException);
    EXPECT_THROW(layer.setCell(0, 0, 4), IndexOutOfBoundsException);
    EXPECT_THROW(layer.setCell(0, 0, -2), IndexOutOfBoundsException);
    EXPECT_THROW(layer.createAnimatedTile(4), IndexOutOfBoundsException);
    EXPECT_THROW(layer.getAnimatedTile(-2), IndexOutOfBoundsException);
    EXPECT_THROW(layer.getAnimatedTile(0), IndexOutOfBoundsException);
    EXPECT_THROW(layer.setAnimatedTile(-1, 4), IndexOutOfBoundsException);
    EXPECT_THROW(layer.fillCells(1, 1, 2, 1, 1), IndexOutOfBoundsException);
    EXPECT_THROW(layer.fillCells(0, 0, -1, 1, 1), IllegalArgumentException);
    EXPECT_THROW(TiledLayer(0, 1, threeTiles(), 1, 1), IllegalArgumentException);
    EXPECT_THROW(TiledLayer(1, 1, threeTiles(), 2, 1), IllegalArgumentException);
    EXPECT_EQ(layer.getCell(0, 0), 0); // nothing changed by the failed calls
}

TEST(TiledLayerTileSet, FewerTilesEmptyTheGridMoreKeepIt) {
    TiledLayer layer(2, 1, threeTiles(), 1, 1);
    layer.setCell(0, 0, 2);
    const jint animated = layer.createAnimatedTile(3);
    layer.setCell(1, 0, animated);
    layer.setStaticTileSet(Image::createImage(4, 2), 1, 1); // 8 tiles: kept
    EXPECT_EQ(layer.getCell(0, 0), 2);
    EXPECT_EQ(layer.getAnimatedTile(animated), 3);
    layer.setStaticTileSet(Image::createImage(4, 2), 2, 2); // 2 tiles: emptied
    EXPECT_EQ(layer.getCell(0, 0), 0);
    EXPECT_EQ(layer.getCell(1, 0), 0);
    EXPECT_THROW(layer.getAnimatedTile(animated), java::lang::IndexOutOfBoundsException);
    EXPECT_EQ(layer.getWidth(), 4);
}

TEST(TiledLayerPaint, OnlyCellsInTheClipAtTheLayersPosition) {
    TiledLayer layer(3, 3, threeTiles(), 1, 1);
    layer.fillCells(0, 0, 3, 3, 1);
    layer.setPosition(1, 1);
    auto target = Image::createImage(5, 5);
    auto g = target->getGraphics();
    g->setClip(2, 0, 5, 3);
    layer.paint(g);
    EXPECT_TRUE(surfaceMatches(*target->emuRaster(), {".....", "..rr.", "..rr.", ".....", "....."},
                               kLegend));
    layer.setVisible(false);
    layer.fillCells(0, 0, 3, 3, 3);
    layer.paint(g);
    EXPECT_TRUE(surfaceMatches(*target->emuRaster(), {".....", "..rr.", "..rr.", ".....", "....."},
                               kLegend));
}

} // namespace
