// javax.microedition.lcdui.game.Layer, complete form: position, size and visibility.
// Built only with KX_COMPLETE_MIDP.
#include "midp/lcdui/game/complete/Layer.h"

#include <cstdint>

namespace javax::microedition::lcdui::game {

namespace {

jint wrapAdd(jint a, jint b) {
    return static_cast<jint>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

void Layer::move(jint dx, jint dy) {
    m_x = wrapAdd(m_x, dx);
    m_y = wrapAdd(m_y, dy);
}

void Layer::setPosition(jint x, jint y) {
    m_x = x;
    m_y = y;
}

void Layer::setSize(jint width, jint height) {
    m_width = width;
    m_height = height;
}

} // namespace javax::microedition::lcdui::game
