/*
 * Turns every getLayerAt call into an exception that quotes the index, so no caller receives a
 * null layer.
 */
#include "midp/lcdui/game/inert/LayerManager.h"

namespace javax::microedition::lcdui::game {

std::shared_ptr<Layer> LayerManager::getLayerAt(jint index) const {
    throw java::lang::IndexOutOfBoundsException(
        "LayerManager.getLayerAt(" + java::lang::String::valueOf(index) + "): no layers");
}

} // namespace javax::microedition::lcdui::game
