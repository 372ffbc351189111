// Umbrella header of com.nokia.mid.ui.
#pragma once

#include "vendor/nokia/ui/DeviceControl.h"
#include "vendor/nokia/ui/DirectGraphics.h"
#include "vendor/nokia/ui/DirectUtils.h"
#include "vendor/nokia/ui/FullCanvas.h"
