#include "midp/lcdui/Graphics.h"

#include <algorithm>

namespace javax::microedition::lcdui {

void Graphics::resetClip() {
    m_clipX = 0;
    m_clipY = 0;
    m_clipWidth = m_target ? m_target->width() : 0;
    m_clipHeight = m_target ? m_target->height() : 0;
}

void Graphics::setClip(jint x, jint y, jint width, jint height) {
    m_clipX = x + m_translateX;
    m_clipY = y + m_translateY;
    m_clipWidth = width;
    m_clipHeight = height;
}

void Graphics::fillRect(jint x, jint y, jint width, jint height) {
    if (!m_target) {
        return;
    }
    const jint left = std::max({x + m_translateX, m_clipX, 0});
    const jint top = std::max({y + m_translateY, m_clipY, 0});
    const jint right =
        std::min({x + m_translateX + width, m_clipX + m_clipWidth, m_target->width()});
    const jint bottom =
        std::min({y + m_translateY + height, m_clipY + m_clipHeight, m_target->height()});
    for (jint row = top; row < bottom; ++row) {
        std::fill(m_target->row(row) + left, m_target->row(row) + std::max(left, right), m_color);
    }
}

} // namespace javax::microedition::lcdui
