// Umbrella header of javax.microedition.lcdui.game.
#pragma once

#include "midp/lcdui/game/GameCanvas.h"
