// The host's reference to the current Canvas. A Canvas registers itself from its constructor,
// before any std::shared_ptr owns it, so the slot first remembers the object and takes its
// shared reference the first time it is asked after the game has made it owned. Until then
// the previous canvas stays current: a half-built canvas is never painted or sent events.
//
// A template over the canvas class so that this layer, below the API, does not include it:
// get() needs the complete Canvas and is instantiated where the Canvas is known.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace javax::microedition::lcdui {
class Canvas;
} // namespace javax::microedition::lcdui

namespace kxemu {

template <class CanvasType> class BasicCanvasSlot {
public:
    using Canvas = CanvasType;

    // The canvas a slot lets go of may be destroyed with it, and its destructor comes back to
    // the slot: it is released only after the lock.
    std::shared_ptr<Canvas> get() const {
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

    void set(std::shared_ptr<Canvas> canvas) {
        std::shared_ptr<Canvas> released;
        std::lock_guard lock(m_mutex);
        released = std::exchange(m_current, std::move(canvas));
        m_constructed = nullptr;
    }

    // From Canvas's constructor and destructor.
    void emuConstructed(Canvas* canvas) {
        std::lock_guard lock(m_mutex);
        m_constructed = canvas;
    }

    void emuDestroyed(Canvas* canvas) {
        std::lock_guard lock(m_mutex);
        if (m_constructed == canvas) {
            m_constructed = nullptr;
        }
    }

private:
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<Canvas> m_current;
    mutable Canvas* m_constructed = nullptr;
};

using CanvasSlot = BasicCanvasSlot<javax::microedition::lcdui::Canvas>;

} // namespace kxemu
