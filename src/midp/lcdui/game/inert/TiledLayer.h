// javax.microedition.lcdui.game.TiledLayer: accepted and ignored (it keeps no cells, answers
// every query with 0 and paints nothing).
#pragma once

#include "java/lang.h"
#include "midp/lcdui/game/inert/Layer.h"

#include <memory>

namespace javax::microedition::lcdui {
class Image;
} // namespace javax::microedition::lcdui

namespace javax::microedition::lcdui::game {

class TiledLayer : public Layer {
public:
    // Accepts a grid or tile size of any value and a null image without throwing.
    TiledLayer(jint, jint, const std::shared_ptr<Image>&, jint, jint) {}

    // Every call returns the same 0, so animated tiles cannot be told apart by index.
    jint createAnimatedTile(jint) { return 0; }
    jint getAnimatedTile(jint) const { return 0; }
    // Reads as an empty cell even after setCell or fillCells, and the coordinates are not checked.
    jint getCell(jint, jint) const { return 0; }
    jint getCellWidth() const { return 0; }
    jint getCellHeight() const { return 0; }
    jint getColumns() const { return 0; }
    jint getRows() const { return 0; }

    void setAnimatedTile(jint, jint) {}
    void setCell(jint, jint, jint) {}
    void fillCells(jint, jint, jint, jint, jint) {}
    void setStaticTileSet(const std::shared_ptr<Image>&, jint, jint) {}
    // Overrides the pure virtual Layer::paint, so that the class can be instantiated.
    void paint(std::shared_ptr<Graphics>) override {}
};

} // namespace javax::microedition::lcdui::game
