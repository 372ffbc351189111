// javax.microedition.lcdui.game.LayerManager, in the same form as the layer classes: it keeps
// no layers (so it always holds 0 of them) and paints nothing.
#pragma once

#include "java/lang.h"
#include "midp/lcdui/game/inert/Layer.h"

#include <memory>

namespace javax::microedition::lcdui::game {

class LayerManager {
public:
    LayerManager() = default;

    void append(const std::shared_ptr<Layer>&) {}
    void insert(const std::shared_ptr<Layer>&, jint) {}
    void remove(const std::shared_ptr<Layer>&) {}
    jint getSize() const { return 0; }
    // There is never a layer to return: every index is outside the empty list.
    std::shared_ptr<Layer> getLayerAt(jint index) const;
    void setViewWindow(jint, jint, jint, jint) {}
    void paint(const std::shared_ptr<Graphics>&, jint, jint) {}
};

} // namespace javax::microedition::lcdui::game
