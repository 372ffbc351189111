// javax.microedition.lcdui.game.LayerManager, complete form: an ordered list of layers (index 0
// nearest the viewer) painted bottom to top through a view window onto a Graphics.
#pragma once

#include "java/lang.h"
#include "midp/lcdui/game/complete/Layer.h"

#include <memory>
#include <vector>

namespace javax::microedition::lcdui::game {

class LayerManager {
public:
    LayerManager() = default;

    // Adds the layer at the bottom, removing it first if it is already managed. Throws
    // NullPointerException for null.
    void append(const std::shared_ptr<Layer>& layer);
    // Adds the layer at `index`, removing it first if it is already managed. Throws
    // NullPointerException for null, IndexOutOfBoundsException for an index outside
    // 0..getSize() (0..getSize()-1 for a layer already managed).
    void insert(const std::shared_ptr<Layer>& layer, jint index);
    // A layer that is not managed is ignored. Throws NullPointerException for null.
    void remove(const std::shared_ptr<Layer>& layer);
    jint getSize() const { return static_cast<jint>(m_layers.size()); }
    // Throws IndexOutOfBoundsException outside 0..getSize()-1.
    std::shared_ptr<Layer> getLayerAt(jint index) const;
    // The part of the layers' coordinate space that paint shows. Throws
    // IllegalArgumentException for a negative size.
    void setViewWindow(jint x, jint y, jint width, jint height);
    // Shows the view window with its top-left corner at (x, y) of g, inside g's clip; g's
    // translation and clip are restored afterwards. Throws NullPointerException for null.
    void paint(const std::shared_ptr<Graphics>& g, jint x, jint y);

private:
    std::vector<std::shared_ptr<Layer>> m_layers;
    jint m_viewX = 0;
    jint m_viewY = 0;
    jint m_viewWidth = 0x7FFFFFFF;
    jint m_viewHeight = 0x7FFFFFFF;

    static void requireLayer(const std::shared_ptr<Layer>& layer, const char* operation);
};

} // namespace javax::microedition::lcdui::game
