// javax.microedition.lcdui.game.TiledLayer: a grid of tiles cut from one picture. The build option
// KX_COMPLETE_MIDP chooses its form: complete/ as MIDP 2.0 defines it, inert/ keeping nothing (the
// default).
#pragma once

#ifdef KX_COMPLETE_MIDP
#include "midp/lcdui/game/complete/TiledLayer.h"
#else
#include "midp/lcdui/game/inert/TiledLayer.h"
#endif
