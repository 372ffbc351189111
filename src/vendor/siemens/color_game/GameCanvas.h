// com.siemens.mp.color_game.GameCanvas: Siemens' GameCanvas, which behaves as the MIDP one in
// every operation (screen Graphics, flushGraphics presenting the whole screen, no key states).
// It derives from the MIDP class so that the two share one implementation.
#pragma once

#include "midp/lcdui/game/GameCanvas.h"

namespace com::siemens::mp::color_game {

class GameCanvas : public javax::microedition::lcdui::game::GameCanvas {
public:
    // Key events are always delivered, whatever the flag says.
    explicit GameCanvas(bool suppressKeyEvents);
};

} // namespace com::siemens::mp::color_game
