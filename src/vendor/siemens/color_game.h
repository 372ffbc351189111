// Umbrella header of com.siemens.mp.color_game.
#pragma once

#include "vendor/siemens/color_game/GameCanvas.h"
