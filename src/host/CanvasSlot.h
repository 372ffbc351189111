// The host's reference to the current Canvas. A Canvas registers itself from its constructor,
// before any std::shared_ptr owns it, so the slot first remembers the object and takes its
// shared reference the first time it is asked after the game has made it owned. Until then
// the previous canvas stays current: a half-built canvas is never painted or sent events.
#pragma once

#include <memory>
#include <mutex>

namespace javax::microedition::lcdui {
class Canvas;
} // namespace javax::microedition::lcdui

namespace kxemu {

class CanvasSlot {
public:
    using Canvas = javax::microedition::lcdui::Canvas;

    std::shared_ptr<Canvas> get() const;
    void set(std::shared_ptr<Canvas> canvas);
    // From Canvas's constructor and destructor.
    void emuConstructed(Canvas* canvas);
    void emuDestroyed(Canvas* canvas);

private:
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<Canvas> m_current;
    mutable Canvas* m_constructed = nullptr;
};

} // namespace kxemu
