#include "host/CanvasSlot.h"

#include "midp/lcdui/Canvas.h"

#include <utility>

namespace kxemu {

// The canvas a slot lets go of may be destroyed with it, and its destructor comes back to
// the slot: it is released only after the lock.
std::shared_ptr<CanvasSlot::Canvas> CanvasSlot::get() const {
    std::shared_ptr<Canvas> released;
    std::lock_guard lock(m_mutex);
    if (m_constructed) {
        if (std::shared_ptr<Canvas> owned = m_constructed->weak_from_this().lock()) {
            released = std::exchange(m_current, std::move(owned));
            m_constructed = nullptr;
        }
    }
    return m_current;
}

void CanvasSlot::set(std::shared_ptr<Canvas> canvas) {
    std::shared_ptr<Canvas> released;
    std::lock_guard lock(m_mutex);
    released = std::exchange(m_current, std::move(canvas));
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
