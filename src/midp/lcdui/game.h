// Umbrella header of javax.microedition.lcdui.game.
#pragma once

#include "midp/lcdui/game/GameCanvas.h"
#include "midp/lcdui/game/Layer.h"
#include "midp/lcdui/game/LayerManager.h"
#include "midp/lcdui/game/Sprite.h"
#include "midp/lcdui/game/TiledLayer.h"
