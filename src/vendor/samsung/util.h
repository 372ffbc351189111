// Umbrella header of com.samsung.util.
#pragma once

#include "vendor/samsung/util/AudioClip.h"
#include "vendor/samsung/util/LCDLight.h"
