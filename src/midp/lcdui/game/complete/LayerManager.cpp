// javax.microedition.lcdui.game.LayerManager, complete form: layer order and painting through
// the view window. Built only with KX_COMPLETE_MIDP.
#include "midp/lcdui/game/complete/LayerManager.h"

#include "midp/lcdui/Graphics.h"

#include <algorithm>

namespace javax::microedition::lcdui::game {

using java::lang::String;

// Keeps layers in an ordered list without duplicates and paints the visible ones through a view
// window. Adding a layer that is already in the list moves it, because append and insert both
// remove it first. Painting walks the list backwards, so index 0 is drawn last and ends up on top.
// The view window affects painting alone; it does not change the layers' own positions.
void LayerManager::requireLayer(const std::shared_ptr<Layer>& layer, const char* operation) {
    if (!layer) {
        throw java::lang::NullPointerException("LayerManager." + String(operation) +
                                               ": layer is null");
    }
}

void LayerManager::append(const std::shared_ptr<Layer>& layer) {
    requireLayer(layer, "append");
    remove(layer);
    m_layers.push_back(layer);
}

// For a managed layer the highest index is one lower, since the removal shortens the list before
// the insertion. With A, B, C, inserting A at 2 leaves B, C and then gives B, C, A.
void LayerManager::insert(const std::shared_ptr<Layer>& layer, jint index) {
    requireLayer(layer, "insert");
    const bool managed = std::find(m_layers.begin(), m_layers.end(), layer) != m_layers.end();
    const jint last = managed ? getSize() - 1 : getSize();
    // Checked before the removal, so a bad index leaves the list unchanged.
    if (index < 0 || index > last) {
        throw java::lang::IndexOutOfBoundsException("LayerManager.insert: index " +
                                                    String::valueOf(index) + " outside 0.." +
                                                    String::valueOf(last));
    }
    remove(layer);
    m_layers.insert(m_layers.begin() + index, layer);
}

// Layers are compared by pointer, so two separate layers with equal properties stay distinct.
void LayerManager::remove(const std::shared_ptr<Layer>& layer) {
    requireLayer(layer, "remove");
    m_layers.erase(std::remove(m_layers.begin(), m_layers.end(), layer), m_layers.end());
}

std::shared_ptr<Layer> LayerManager::getLayerAt(jint index) const {
    if (index < 0 || index >= getSize()) {
        throw java::lang::IndexOutOfBoundsException("LayerManager.getLayerAt(" +
                                                    String::valueOf(index) +
                                                    "): " + String::valueOf(getSize()) + " layers");
    }
    return m_layers[static_cast<std::size_t>(index)];
}

void LayerManager::setViewWindow(jint x, jint y, jint width, jint height) {
    // Zero is accepted and gives an empty window; a rejected size leaves the previous window in
    // place.
    if (width < 0 || height < 0) {
        throw java::lang::IllegalArgumentException("LayerManager.setViewWindow: negative size " +
                                                   String::valueOf(width) + "x" +
                                                   String::valueOf(height));
    }
    m_viewX = x;
    m_viewY = y;
    m_viewWidth = width;
    m_viewHeight = height;
}

void LayerManager::paint(const std::shared_ptr<Graphics>& g, jint x, jint y) {
    if (!g) {
        throw java::lang::NullPointerException("LayerManager.paint: graphics is null");
    }
    // The clip is read under the caller's translation and must be put back under that same
    // translation.
    const jint clipX = g->getClipX();
    const jint clipY = g->getClipY();
    const jint clipWidth = g->getClipWidth();
    const jint clipHeight = g->getClipHeight();
    // Java int arithmetic: the conversions wrap instead of overflowing.
    const jint dx = static_cast<jint>(static_cast<long long>(x) - m_viewX);
    // The shift moves the window's corner onto (x, y). With the window at 100 and x at 10, dx is
    // -90, so a layer at 120 appears at 30.
    const jint dy = static_cast<jint>(static_cast<long long>(y) - m_viewY);
    // Must precede the translate, because x and y are in the caller's coordinates, not the
    // layers'.
    g->clipRect(x, y, m_viewWidth, m_viewHeight);
    g->translate(dx, dy);
    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer) {
        if ((*layer)->isVisible()) {
            (*layer)->paint(g);
        }
    }
    // The translation is undone before the clip is restored. Negating in 64 bits avoids signed
    // overflow for the smallest jint.
    g->translate(static_cast<jint>(-static_cast<long long>(dx)),
                 static_cast<jint>(-static_cast<long long>(dy)));
    g->setClip(clipX, clipY, clipWidth, clipHeight);
}

} // namespace javax::microedition::lcdui::game
