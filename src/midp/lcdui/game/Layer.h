// javax.microedition.lcdui.game.Layer: the base of Sprite and TiledLayer. The build option
// KX_COMPLETE_MIDP chooses its form: complete/ as MIDP 2.0 defines it, inert/ keeping nothing (the
// default).
#pragma once

#ifdef KX_COMPLETE_MIDP
#include "midp/lcdui/game/complete/Layer.h"
#else
#include "midp/lcdui/game/inert/Layer.h"
#endif
