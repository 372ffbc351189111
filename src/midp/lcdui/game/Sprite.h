// javax.microedition.lcdui.game.Sprite: an animated, transformable picture that collides. The build
// option KX_COMPLETE_MIDP chooses its form: complete/ as MIDP 2.0 defines it, inert/ keeping
// nothing (the default).
#pragma once

#ifdef KX_COMPLETE_MIDP
#include "midp/lcdui/game/complete/Sprite.h"
#else
#include "midp/lcdui/game/inert/Sprite.h"
#endif
