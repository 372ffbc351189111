// Umbrella header of javax.microedition.media and its control package for ported code.
#pragma once

#include "midp/media/Control.h"
#include "midp/media/Controllable.h"
#include "midp/media/Manager.h"
#include "midp/media/MediaException.h"
#include "midp/media/Player.h"
#include "midp/media/PlayerListener.h"
#include "midp/media/control/VolumeControl.h"
