// javax.microedition.lcdui.Screen: the base of the form classes, which show nothing.
#pragma once

#include "midp/lcdui/Displayable.h"

namespace javax::microedition::lcdui {

class Screen : public Displayable {
protected:
    Screen() = default;
};

} // namespace javax::microedition::lcdui
