// Siemens' GameCanvas: the MIDP GameCanvas plus its own class-open trace.
#include "vendor/siemens/color_game/GameCanvas.h"

#include "core/Log.h"
#include "vendor/kxemu/private/ClassOpenTrace.h"

namespace com::siemens::mp::color_game {

namespace {
constinit kxemu::ClassOpenTrace g_classOpen{"com.siemens.mp.color_game.GameCanvas"};
}

GameCanvas::GameCanvas(bool suppressKeyEvents)
    : javax::microedition::lcdui::game::GameCanvas(suppressKeyEvents) {
    g_classOpen.touch();
}

} // namespace com::siemens::mp::color_game
