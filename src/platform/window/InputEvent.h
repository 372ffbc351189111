// One input event as the desktop would send it: what a script replays through the window's
// event queue.
#pragma once

#include <string>

namespace kxemu::platform {

struct InputEvent {
    enum class Kind {
        KeyPress,
        KeyRelease,
        MousePress,
        MouseRelease,
        MouseMove,
        Wheel,
        FocusLost,
        FocusGained
    };

    Kind kind = Kind::KeyPress;
    // Key events: the desktop's name of the key ("A", "Return", "Keypad 5", "Left Shift").
    std::string keyName;
    // Mouse events: drawing-area pixels.
    int x = 0;
    int y = 0;
    // Mouse press/release: the button (1 left, 2 middle, 3 right). Move: the button held, 0
    // for none.
    int button = 1;
    // Wheel: unit steps, negative away from the user.
    int wheel = 0;
};

// Whether the desktop knows a key of that name.
bool isDesktopKeyName(const std::string& name);

} // namespace kxemu::platform
