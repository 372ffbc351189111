#include "host/CanvasSlot.h"

#include "midp/lcdui/Canvas.h"

namespace kxemu {

std::shared_ptr<CanvasSlot::Canvas> CanvasSlot::get() const {
    std::lock_guard lock(m_mutex);
    if (m_constructed) {
        if (std::shared_ptr<Canvas> owned = m_constructed->weak_from_this().lock()) {
            m_current = std::move(owned);
            m_constructed = nullptr;
        }
    }
    return m_current;
}

void CanvasSlot::set(std::shared_ptr<Canvas> canvas) {
    std::lock_guard lock(m_mutex);
    m_current = std::move(canvas);
    m_constructed = nullptr;
}

void CanvasSlot::emuConstructed(Canvas* canvas) {
    std::lock_guard lock(m_mutex);
    m_constructed = canvas;
}

void CanvasSlot::emuDestroyed(Canvas* canvas) {
    std::lock_guard lock(m_mutex);
    if (m_constructed == canvas) {
        m_constructed = nullptr;
    }
}

} // namespace kxemu
