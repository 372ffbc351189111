// javax.microedition.lcdui.game.TiledLayer, complete form: a grid of cells, each empty (0), a
// static tile (1..n, cut row by row from one picture) or an animated tile (-1, -2, ...) that
// stands for a static tile the game can change in one place.
#pragma once

#include "java/lang.h"
#include "midp/lcdui/game/complete/FrameGeometry.h"
#include "midp/lcdui/game/complete/Layer.h"

#include <memory>
#include <vector>

namespace javax::microedition::lcdui {
class Image;
} // namespace javax::microedition::lcdui

namespace javax::microedition::lcdui::game {

class TiledLayer : public Layer {
public:
    // Every cell empty. Throws IllegalArgumentException for fewer than one column or row or a
    // tile size that does not divide the picture, NullPointerException for a null image.
    TiledLayer(jint columns, jint rows, const std::shared_ptr<Image>& image, jint tileWidth,
               jint tileHeight);

    // Returns the new animated tile's index (-1 for the first). Throws
    // IndexOutOfBoundsException for a static tile that does not exist.
    jint createAnimatedTile(jint staticTileIndex);
    // Throws IndexOutOfBoundsException for an animated tile that does not exist.
    jint getAnimatedTile(jint animatedTileIndex) const;
    void setAnimatedTile(jint animatedTileIndex, jint staticTileIndex);

    // Cell accessors throw IndexOutOfBoundsException outside the grid or for a tile index that
    // names no tile; fillCells throws IllegalArgumentException for a negative size.
    jint getCell(jint col, jint row) const;
    void setCell(jint col, jint row, jint tileIndex);
    void fillCells(jint col, jint row, jint numCols, jint numRows, jint tileIndex);

    jint getCellWidth() const { return m_tileWidth; }
    jint getCellHeight() const { return m_tileHeight; }
    jint getColumns() const { return m_columns; }
    jint getRows() const { return m_rows; }

    // With as many or more tiles than before, cells and animated tiles stay; with fewer,
    // every cell is emptied and the animated tiles are dropped.
    void setStaticTileSet(const std::shared_ptr<Image>& image, jint tileWidth, jint tileHeight);
    // Draws the non-empty cells that meet the Graphics' clip.
    void paint(std::shared_ptr<Graphics> g) override;

    // ---- Host side (Sprite collisions); coordinates relative to the layer ----------------
    // Whether a cell that meets `area` holds a tile.
    bool emuAnyTileIn(const Box& area) const;
    // Whether the layer shows an opaque pixel at (x, y).
    bool emuOpaqueAt(long long x, long long y) const;

private:
    jint m_columns = 0;
    jint m_rows = 0;
    std::shared_ptr<Image> m_image;
    jint m_tileWidth = 0;
    jint m_tileHeight = 0;
    jint m_tilesPerRow = 0;
    jint m_staticTileCount = 0;
    std::vector<jint> m_cells;
    std::vector<jint> m_animatedTiles;

    void cutTiles(const std::shared_ptr<Image>& image, jint tileWidth, jint tileHeight);
    void checkCell(jint col, jint row) const;
    void checkTileIndex(jint tileIndex) const;
    void checkStaticTile(jint staticTileIndex) const;
    std::size_t animatedSlot(jint animatedTileIndex) const;
    // The static tile a cell shows (0 when empty).
    jint staticTileAt(jint col, jint row) const;
    // The cells [col0, col1) x [row0, row1) meeting the rectangle, clamped to the grid.
    void cellRange(const Box& area, jint& col0, jint& row0, jint& col1, jint& row1) const;
};

} // namespace javax::microedition::lcdui::game
