// com.nokia.mid.ui.FullCanvas: Nokia's full-screen Canvas with its own key codes. Every canvas
// of this host is full screen already; a FullCanvas refuses commands, as on the handset.
#pragma once

#include "midp/lcdui/Canvas.h"

#include <memory>

namespace javax::microedition::lcdui {
class Command;
class CommandListener;
} // namespace javax::microedition::lcdui

namespace com::nokia::mid::ui {

class FullCanvas : public javax::microedition::lcdui::Canvas {
public:
    static constexpr jint KEY_UP_ARROW = -1;
    static constexpr jint KEY_DOWN_ARROW = -2;
    static constexpr jint KEY_LEFT_ARROW = -3;
    static constexpr jint KEY_RIGHT_ARROW = -4;
    static constexpr jint KEY_SOFTKEY3 = -5;
    static constexpr jint KEY_SOFTKEY1 = -6;
    static constexpr jint KEY_SOFTKEY2 = -7;
    static constexpr jint KEY_SEND = -10;
    static constexpr jint KEY_END = -11;

    // Becomes the host's current screen, like every Canvas.
    FullCanvas();

    // Always throw IllegalStateException.
    void addCommand(const std::shared_ptr<javax::microedition::lcdui::Command>& cmd);
    void setCommandListener(const std::shared_ptr<javax::microedition::lcdui::CommandListener>& l);
};

} // namespace com::nokia::mid::ui
