// javax.microedition.lcdui.game.TiledLayer, complete form: cells, animated tiles, painting of
// the cells in the clip. Built only with KX_COMPLETE_MIDP.
#include "midp/lcdui/game/complete/TiledLayer.h"

#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/SpriteTransforms.h"

#include <algorithm>
#include <limits>

namespace javax::microedition::lcdui::game {

using java::lang::String;

namespace {

// Rounds toward minus infinity, where plain C++ division truncates toward zero; b must be
// positive. With 16-pixel tiles, x = -1 gives -((1 + 15) / 16) = -1, a column left of the grid,
// where truncation would give column 0.
long long floorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

TiledLayer::TiledLayer(jint columns, jint rows, const std::shared_ptr<Image>& image, jint tileWidth,
                       jint tileHeight) {
    // A bound far above any phone map, so that a wrong size fails with a message rather than
    // by running out of memory.
    constexpr long long kMaxCells = 1LL << 24;
    // Widened before multiplying, so two large jint values cannot wrap around and slip under the
    // bound.
    if (columns < 1 || rows < 1 || static_cast<long long>(columns) * rows > kMaxCells) {
        throw java::lang::IllegalArgumentException("TiledLayer: a grid of " +
                                                   String::valueOf(columns) + "x" +
                                                   String::valueOf(rows) + " cells");
    }
    // The grid size has to be set before cutTiles, which multiplies it by the tile size to get the
    // size of the layer.
    m_columns = columns;
    m_rows = rows;
    cutTiles(image, tileWidth, tileHeight);
    // Cells are stored row by row, and 0 marks an empty one.
    m_cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
}

// Used by the constructor and by setStaticTileSet. The size checks come before the first member is
// written, so a rejected picture or tile size leaves the previous tile set in place.
void TiledLayer::cutTiles(const std::shared_ptr<Image>& image, jint tileWidth, jint tileHeight) {
    const CellGrid grid = cutIntoCells(image, tileWidth, tileHeight, "TiledLayer");
    // Computed in 64 bits because the cell bound alone does not keep the pixel size in range:
    // 16777216 columns of 128 pixels make 2147483648, one more than a jint holds.
    const long long width = static_cast<long long>(m_columns) * tileWidth;
    const long long height = static_cast<long long>(m_rows) * tileHeight;
    if (width > std::numeric_limits<jint>::max() || height > std::numeric_limits<jint>::max()) {
        throw java::lang::IllegalArgumentException(
            "TiledLayer: " + String::valueOf(m_columns) + "x" + String::valueOf(m_rows) +
            " tiles of " + String::valueOf(tileWidth) + "x" + String::valueOf(tileHeight) +
            " are too large a layer");
    }
    m_image = image;
    m_tileWidth = tileWidth;
    m_tileHeight = tileHeight;
    m_tilesPerRow = grid.perRow;
    m_staticTileCount = grid.count;
    setSize(static_cast<jint>(width), static_cast<jint>(height));
}

void TiledLayer::checkCell(jint col, jint row) const {
    if (col < 0 || row < 0 || col >= m_columns || row >= m_rows) {
        throw java::lang::IndexOutOfBoundsException(
            "TiledLayer: cell (" + String::valueOf(col) + ", " + String::valueOf(row) +
            ") outside the grid of " + String::valueOf(m_columns) + "x" + String::valueOf(m_rows));
    }
}

// The upper bound is inclusive because tiles are numbered from 1, and 0 passes as the empty tile.
// With 12 tiles, 0 to 12 are accepted and 13 throws.
void TiledLayer::checkStaticTile(jint staticTileIndex) const {
    if (staticTileIndex < 0 || staticTileIndex > m_staticTileCount) {
        throw java::lang::IndexOutOfBoundsException("TiledLayer: static tile " +
                                                    String::valueOf(staticTileIndex) + " of " +
                                                    String::valueOf(m_staticTileCount));
    }
}

void TiledLayer::checkTileIndex(jint tileIndex) const {
    if (tileIndex < 0) {
        // Called only for its exception; the slot itself is not needed here.
        animatedSlot(tileIndex);
        return;
    }
    checkStaticTile(tileIndex);
}

// Maps an animated index to its place in m_animatedTiles: -1 to slot 0, -3 to slot 2. Zero and
// positive indices give a negative slot and are rejected. The widening matters for the smallest
// jint, whose negation does not fit in a jint.
std::size_t TiledLayer::animatedSlot(jint animatedTileIndex) const {
    const long long slot = -static_cast<long long>(animatedTileIndex) - 1;
    if (slot < 0 || slot >= static_cast<long long>(m_animatedTiles.size())) {
        throw java::lang::IndexOutOfBoundsException(
            "TiledLayer: animated tile " + String::valueOf(animatedTileIndex) + " of " +
            String::valueOf(static_cast<jint>(m_animatedTiles.size())));
    }
    return static_cast<std::size_t>(slot);
}

// The index is minus the new list size, the inverse of animatedSlot. Static tile 0 is accepted and
// makes an animated tile that shows as empty.
jint TiledLayer::createAnimatedTile(jint staticTileIndex) {
    checkStaticTile(staticTileIndex);
    m_animatedTiles.push_back(staticTileIndex);
    return -static_cast<jint>(m_animatedTiles.size());
}

jint TiledLayer::getAnimatedTile(jint animatedTileIndex) const {
    return m_animatedTiles[animatedSlot(animatedTileIndex)];
}

// Cells store the negative index and not the tile behind it, so this one write changes what every
// cell holding that index shows. Both indices are checked before the write.
void TiledLayer::setAnimatedTile(jint animatedTileIndex, jint staticTileIndex) {
    const std::size_t slot = animatedSlot(animatedTileIndex);
    checkStaticTile(staticTileIndex);
    m_animatedTiles[slot] = staticTileIndex;
}

jint TiledLayer::getCell(jint col, jint row) const {
    checkCell(col, row);
    return m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                   static_cast<std::size_t>(col)];
}

void TiledLayer::setCell(jint col, jint row, jint tileIndex) {
    // A 1x1 fill, so the range and tile checks of fillCells apply here too.
    fillCells(col, row, 1, 1, tileIndex);
}

void TiledLayer::fillCells(jint col, jint row, jint numCols, jint numRows, jint tileIndex) {
    if (numCols < 0 || numRows < 0) {
        throw java::lang::IllegalArgumentException("TiledLayer.fillCells: negative size " +
                                                   String::valueOf(numCols) + "x" +
                                                   String::valueOf(numRows));
    }
    // The start cell must lie in the grid even when the fill is zero columns or rows wide and
    // writes nothing.
    checkCell(col, row);
    // Compared by subtraction because col + numCols could overflow, while m_columns - col is at
    // least 1 after checkCell. In a 10-column grid, a fill from column 7 may be 3 wide but not 4.
    if (numCols > m_columns - col || numRows > m_rows - row) {
        throw java::lang::IndexOutOfBoundsException(
            "TiledLayer.fillCells: " + String::valueOf(numCols) + "x" + String::valueOf(numRows) +
            " cells from (" + String::valueOf(col) + ", " + String::valueOf(row) +
            ") leave the grid");
    }
    // The last check before writing, so a call that throws has changed no cell.
    checkTileIndex(tileIndex);
    for (jint r = row; r < row + numRows; ++r) {
        const auto start = m_cells.begin() + static_cast<std::ptrdiff_t>(r) * m_columns + col;
        std::fill(start, start + numCols, tileIndex);
    }
}

void TiledLayer::setStaticTileSet(const std::shared_ptr<Image>& image, jint tileWidth,
                                  jint tileHeight) {
    // Saved first because cutTiles overwrites the count.
    const jint oldCount = m_staticTileCount;
    cutTiles(image, tileWidth, tileHeight);
    // With fewer tiles, a cell or an animated tile could name one that no longer exists, and the
    // drawing code does not check again. Animated indices handed out earlier are then rejected
    // until createAnimatedTile issues them anew.
    if (m_staticTileCount < oldCount) {
        std::fill(m_cells.begin(), m_cells.end(), 0);
        m_animatedTiles.clear();
    }
}

// One lookup is enough: animated slots hold only indices that passed checkStaticTile, so an
// animated tile cannot point to another animated tile.
jint TiledLayer::staticTileAt(jint col, jint row) const {
    const jint cell = getCell(col, row);
    return cell < 0 ? getAnimatedTile(cell) : cell;
}

// The start is rounded down and the end up, so partly covered cells count. With 16-pixel tiles, x
// = 10 and width 30 give col0 = 0 and col1 = 55 / 16 = 3, that is columns 0 to 2. An area wholly
// beside the grid clamps to equal bounds, and the callers' loops do nothing.
void TiledLayer::cellRange(const Box& area, jint& col0, jint& row0, jint& col1, jint& row1) const {
    col0 = static_cast<jint>(std::clamp<long long>(floorDiv(area.x, m_tileWidth), 0, m_columns));
    row0 = static_cast<jint>(std::clamp<long long>(floorDiv(area.y, m_tileHeight), 0, m_rows));
    col1 = static_cast<jint>(std::clamp<long long>(
        floorDiv(area.x + area.width + m_tileWidth - 1, m_tileWidth), 0, m_columns));
    row1 = static_cast<jint>(std::clamp<long long>(
        floorDiv(area.y + area.height + m_tileHeight - 1, m_tileHeight), 0, m_rows));
}

bool TiledLayer::emuAnyTileIn(const Box& area) const {
    // Needed before cellRange, whose rounding would still yield a column for zero width: x = 10
    // and width 0 give columns 0 to 1 with 16-pixel tiles.
    if (area.empty()) {
        return false;
    }
    jint col0 = 0;
    jint row0 = 0;
    jint col1 = 0;
    jint row1 = 0;
    cellRange(area, col0, row0, col1, row1);
    for (jint row = row0; row < row1; ++row) {
        for (jint col = col0; col < col1; ++col) {
            if (staticTileAt(col, row) != 0) {
                return true;
            }
        }
    }
    return false;
}

bool TiledLayer::emuOpaqueAt(long long x, long long y) const {
    // Past this check the coordinates are not negative and the divisions below stay within the
    // grid, so plain / and % are enough.
    if (x < 0 || y < 0 || x >= getWidth() || y >= getHeight()) {
        return false;
    }
    const jint tile =
        staticTileAt(static_cast<jint>(x / m_tileWidth), static_cast<jint>(y / m_tileHeight));
    const kxemu::platform::Surface* pixels = m_image->emuPixels();
    if (tile == 0 || !pixels) {
        return false;
    }
    // Tiles count from 1, row by row through the picture. With 4 tiles per row, tile 6 has offset
    // 5, so column 1 and row 1; 16-pixel tiles put its corner at (16, 16). The remainders of x and
    // y then pick the pixel inside the tile.
    const long long tileX = static_cast<long long>((tile - 1) % m_tilesPerRow) * m_tileWidth;
    const long long tileY = static_cast<long long>((tile - 1) / m_tilesPerRow) * m_tileHeight;
    return isOpaquePixel(pixels->view(), tileX + x % m_tileWidth, tileY + y % m_tileHeight);
}

void TiledLayer::paint(std::shared_ptr<Graphics> g) {
    if (!g) {
        throw java::lang::NullPointerException("TiledLayer.paint: graphics is null");
    }
    if (!isVisible()) {
        return;
    }
    // The clip is moved into layer coordinates, where cellRange works; it may start at a negative
    // position when the layer lies to the right of or below the clip's corner.
    const Box clip{static_cast<long long>(g->getClipX()) - getX(),
                   static_cast<long long>(g->getClipY()) - getY(), g->getClipWidth(),
                   g->getClipHeight()};
    if (clip.empty()) {
        return;
    }
    jint col0 = 0;
    jint row0 = 0;
    jint col1 = 0;
    jint row1 = 0;
    cellRange(clip, col0, row0, col1, row1);
    for (jint row = row0; row < row1; ++row) {
        for (jint col = col0; col < col1; ++col) {
            // Animated tiles are resolved at each paint, so a setAnimatedTile call shows the next
            // time the layer is drawn.
            const jint tile = staticTileAt(col, row);
            if (tile == 0) {
                continue;
            }
            g->drawRegion(m_image, ((tile - 1) % m_tilesPerRow) * m_tileWidth,
                          ((tile - 1) / m_tilesPerRow) * m_tileHeight, m_tileWidth, m_tileHeight,
                          SpriteTransforms::TRANS_NONE,
                          static_cast<jint>(getX() + static_cast<long long>(col) * m_tileWidth),
                          static_cast<jint>(getY() + static_cast<long long>(row) * m_tileHeight),
                          Graphics::TOP | Graphics::LEFT);
        }
    }
}

} // namespace javax::microedition::lcdui::game
