// Umbrella header of javax.microedition.io.
#pragma once

#include "midp/io/Connection.h"
#include "midp/io/ConnectionNotFoundException.h"
#include "midp/io/Connector.h"
