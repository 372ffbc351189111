// Umbrella header of java.util for ported code.
#pragma once

#include "java/util/Random.h"
