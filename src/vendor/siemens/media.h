// Umbrella header of com.siemens.mp.media.
#pragma once

#include "vendor/siemens/media/Manager.h"
#include "vendor/siemens/media/MediaException.h"
#include "vendor/siemens/media/Player.h"
#include "vendor/siemens/media/PlayerListener.h"
