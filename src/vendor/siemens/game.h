// Umbrella header of com.siemens.mp.game.
#pragma once

#include "vendor/siemens/game/Light.h"
#include "vendor/siemens/game/Sound.h"
