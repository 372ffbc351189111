// TiledLayer as MIDP 2.0 defines it: cells, animated tiles (negative indices), fillCells, tile
// set changes, and painting only the cells that meet the clip.
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/TiledLayer.h"
#include "raster/support/PixelArt.h"
#include "render2d/Renderer2D.h"

#include <gtest/gtest.h>

#include <vector>

using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::game::TiledLayer;
using kxtest::Legend;
using kxtest::surfaceMatches;

namespace {

// '.' is white, the colour a new picture starts with, so it marks a pixel that no cell painted.
const Legend kLegend{
    {'.', 0xFFFFFFFFu}, {'r', 0xFFFF0000u}, {'g', 0xFF00FF00u}, {'b', 0xFF0000FFu}};

// Three 1 x 1 tiles: 1 red, 2 green, 3 blue.
std::shared_ptr<Image> threeTiles() {
    return Image::createRGBImage(java::lang::Array<jint>{static_cast<jint>(0xFFFF0000),
                                                         static_cast<jint>(0xFF00FF00),
                                                         static_cast<jint>(0xFF0000FF)},
                                 3, 1, false);
}

// Each call paints on a new white picture, so pixels left by an earlier paint cannot hide a cell
// that is now empty.
std::shared_ptr<Image> paintOn(TiledLayer& layer, jint width, jint height) {
    auto target = Image::createImage(width, height);
    layer.paint(target->getGraphics());
    return target;
}

TEST(TiledLayerCells, FillAndAnimatedTilesChangeInOnePlace) {
    TiledLayer layer(4, 2, threeTiles(), 1, 1);
    EXPECT_EQ(layer.getWidth(), 4);
    EXPECT_EQ(layer.getHeight(), 2);
    // Columns 1 to 3 of both rows get tile 2; column 0 keeps 0, the empty cell.
    layer.fillCells(1, 0, 3, 2, 2);
    // Animated tiles are numbered downwards from -1 in the order they are created. Tile 0 is a
    // valid start too: such a tile shows nothing until it is set.
    const jint water = layer.createAnimatedTile(1);
    EXPECT_EQ(water, -1);
    EXPECT_EQ(layer.createAnimatedTile(0), -2);
    layer.setCell(0, 1, water);
    layer.setCell(3, 0, water);
    EXPECT_EQ(layer.getCell(3, 0), -1);
    // Cells (3, 0) and (0, 1) hold -1, which stands for tile 1 at this point, so both come out
    // red.
    EXPECT_TRUE(surfaceMatches(*paintOn(layer, 4, 2)->emuRaster(), {".ggr", "rggg"}, kLegend));
    // The two cells still hold -1; only what -1 stands for changes, so both turn blue without
    // another setCell.
    layer.setAnimatedTile(water, 3);
    EXPECT_EQ(layer.getAnimatedTile(water), 3);
    EXPECT_TRUE(surfaceMatches(*paintOn(layer, 4, 2)->emuRaster(), {".ggb", "bggg"}, kLegend));
}

TEST(TiledLayerCells, BadIndicesThrow) {
    TiledLayer layer(2, 2, threeTiles(), 1, 1);
    // With three static tiles and one animated tile, the valid cell values are -1 to 3. The calls
    // below step just outside that range or outside the 2 x 2 grid.
    layer.createAnimatedTile(1);
    using java::lang::IllegalArgumentException;
    using java::lang::IndexOutOfBoundsException;
    EXPECT_THROW(layer.setCell(2, 0, 1), IndexOutOfBoundsException);
    EXPECT_THROW(layer.getCell(0, -1), IndexOutOfBoundsException);
    EXPECT_THROW(layer.setCell(0, 0, 4), IndexOutOfBoundsException);
    EXPECT_THROW(layer.setCell(0, 0, -2), IndexOutOfBoundsException);
    EXPECT_THROW(layer.createAnimatedTile(4), IndexOutOfBoundsException);
    EXPECT_THROW(layer.getAnimatedTile(-2), IndexOutOfBoundsException);
    // 0 is a valid cell value but not an animated tile, so it cannot be looked up here.
    EXPECT_THROW(layer.getAnimatedTile(0), IndexOutOfBoundsException);
    EXPECT_THROW(layer.setAnimatedTile(-1, 4), IndexOutOfBoundsException);
    // The start cell (1, 1) is valid, but two columns from there would need column 2. A block that
    // leaves the grid is an index error, while a negative size is an argument error.
    EXPECT_THROW(layer.fillCells(1, 1, 2, 1, 1), IndexOutOfBoundsException);
    EXPECT_THROW(layer.fillCells(0, 0, -1, 1, 1), IllegalArgumentException);
    EXPECT_THROW(TiledLayer(0, 1, threeTiles(), 1, 1), IllegalArgumentException);
    // Sizes that would need gigabytes of cells or a layer wider than an int.
    EXPECT_THROW(TiledLayer(1 << 13, 1 << 12, threeTiles(), 1, 1), IllegalArgumentException);
    // The cell count is acceptable here, but 16777216 columns of 200 pixels make 3355443200, above
    // the largest int, 2147483647.
    EXPECT_THROW(TiledLayer(1 << 24, 1, Image::createImage(200, 1), 200, 1),
                 IllegalArgumentException);
    // The picture is 3 pixels wide, which tiles of width 2 do not divide evenly.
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
    // Two tiles are fewer than the eight before, so every cell is emptied, even the one holding
    // tile 2, which still exists. The animated tiles go as well.
    layer.setStaticTileSet(Image::createImage(4, 2), 2, 2); // 2 tiles: emptied
    EXPECT_EQ(layer.getCell(0, 0), 0);
    EXPECT_EQ(layer.getCell(1, 0), 0);
    EXPECT_THROW(layer.getAnimatedTile(animated), java::lang::IndexOutOfBoundsException);
    // The grid keeps its two columns, and the size follows the new tile width: 2 x 2 = 4.
    EXPECT_EQ(layer.getWidth(), 4);
}

TEST(TiledLayerPaint, OnlyCellsInTheClipAtTheLayersPosition) {
    TiledLayer layer(3, 3, threeTiles(), 1, 1);
    layer.fillCells(0, 0, 3, 3, 1);
    layer.setPosition(1, 1);
    auto target = Image::createImage(5, 5);
    auto g = target->getGraphics();
    // The layer covers pixels 1 to 3 both ways. The clip starts at x = 2 and ends after y = 2,
    // leaving columns 2 and 3 of rows 1 and 2.
    g->setClip(2, 0, 5, 3);
    layer.paint(g);
    EXPECT_TRUE(surfaceMatches(*target->emuRaster(), {".....", "..rr.", "..rr.", ".....", "....."},
                               kLegend));
    layer.setVisible(false);
    // The cells turn blue first, so a hidden layer that still painted would change the red pixels
    // on this reused picture.
    layer.fillCells(0, 0, 3, 3, 3);
    layer.paint(g);
    EXPECT_TRUE(surfaceMatches(*target->emuRaster(), {".....", "..rr.", "..rr.", ".....", "....."},
                               kLegend));
}

// Draws nothing and keeps the top-left corner of every picture blit.
class BlitRecorder : public kxemu::render2d::Renderer2D {
public:
    // Kept in call order, so comparing the list also checks the order of drawing and finds cells
    // drawn twice.
    std::vector<std::pair<int, int>> corners;

    void setColor(std::uint32_t) override {}
    void translate(int, int) override {}
    void setClip(int, int, int, int) override {}
    void clipRect(int, int, int, int) override {}
    void fillRect(int, int, int, int) override {}
    void drawRect(int, int, int, int) override {}
    void drawLine(int, int, int, int) override {}
    void fillArc(int, int, int, int, int, int) override {}
    void drawArc(int, int, int, int, int, int) override {}
    void fillRoundRect(int, int, int, int, int, int) override {}
    void drawRoundRect(int, int, int, int, int, int) override {}
    void fillPolygon(const int*, const int*, int) override {}
    void drawImage(const kxemu::platform::PixelView&, int x, int y,
                   kxemu::platform::AlphaMode) override {
        corners.emplace_back(x, y);
    }
    void drawRegion(const kxemu::platform::PixelView&, int, int, int, int,
                    kxemu::platform::Orientation, int x, int y) override {
        corners.emplace_back(x, y);
    }
    // The smaller coordinate on each axis is the top-left corner, whichever way round the two
    // destination corners are given.
    void drawImage(const kxemu::platform::PixelView&, int dx1, int dy1, int dx2, int dy2, int, int,
                   int, int) override {
        corners.emplace_back(std::min(dx1, dx2), std::min(dy1, dy2));
    }
    void drawWithRaster(int, int, int, int,
                        const std::function<void(kxemu::platform::DrawContext&)>&) override {}
};

// A large map must cost only the cells on screen: a 5 x 4 clip starting inside a cell of a
// 200 x 200 map of 2 x 2 tiles meets 3 x 2 cells, and only those are drawn.
TEST(TiledLayerPaint, DrawsOnlyTheCellsTheClipMeets) {
    TiledLayer layer(200, 200, Image::createImage(2, 2), 2, 2);
    layer.fillCells(0, 0, 200, 200, 1);
    auto recorder = std::make_shared<BlitRecorder>();
    auto g = std::make_shared<Graphics>(recorder);
    // The translation comes before the clip, so the clip is given in translated coordinates. In
    // the reverse order it would start at x = 12 and meet columns 6 to 8.
    g->translate(-1, 0);
    // Pixels 11 to 15 across fall in columns 11 / 2 = 5 to 15 / 2 = 7, and pixels 20 to 23 down in
    // rows 10 and 11.
    g->setClip(11, 20, 5, 4); // cells 5..7 across, 10..11 down
    layer.paint(g);
    std::vector<std::pair<int, int>> expected;
    for (int row = 10; row <= 11; ++row) {
        for (int col = 5; col <= 7; ++col) {
            // Corners are those of whole cells, without the translation, so the first is (10, 20)
            // although the clip begins at x = 11.
            expected.emplace_back(col * 2, row * 2);
        }
    }
    EXPECT_EQ(recorder->corners, expected);
}

} // namespace
