// javax.microedition.lcdui.game.LayerManager: draws an ordered list of layers through a view
// window. The build option KX_COMPLETE_MIDP chooses its form: complete/ as MIDP 2.0 defines it,
// inert/ keeping nothing (the default).
#pragma once

#ifdef KX_COMPLETE_MIDP
#include "midp/lcdui/game/complete/LayerManager.h"
#else
#include "midp/lcdui/game/inert/LayerManager.h"
#endif
