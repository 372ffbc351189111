// Umbrella header of com.nokia.mid.sound.
#pragma once

#include "vendor/nokia/sound/Sound.h"
#include "vendor/nokia/sound/SoundListener.h"
