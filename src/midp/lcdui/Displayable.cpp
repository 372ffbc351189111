/*
 * Answers size queries from the host's shared canvas dimensions, read afresh on each call.
 */
#include "midp/lcdui/Displayable.h"

#include "core/EmulatorState.h"

namespace javax::microedition::lcdui {

jint Displayable::getWidth() {
    return kxemu::EmulatorState::canvasWidth;
}

jint Displayable::getHeight() {
    return kxemu::EmulatorState::canvasHeight;
}

} // namespace javax::microedition::lcdui
