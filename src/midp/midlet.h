// Umbrella header of javax.microedition.midlet.
#pragma once

#include "midp/midlet/MIDlet.h"
#include "midp/midlet/MIDletStateChangeException.h"
