#include "midp/lcdui/Displayable.h"

#include "host/Emulator.h"

namespace javax::microedition::lcdui {

jint Displayable::getWidth() {
    return kxemu::Emulator::canvasWidth;
}

jint Displayable::getHeight() {
    return kxemu::Emulator::canvasHeight;
}

} // namespace javax::microedition::lcdui
