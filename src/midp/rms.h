// Umbrella header of javax.microedition.rms for ported code.
#pragma once

#include "core/ByteArray.h"
#include "midp/rms/RecordComparator.h"
#include "midp/rms/RecordEnumeration.h"
#include "midp/rms/RecordFilter.h"
#include "midp/rms/RecordListener.h"
#include "midp/rms/RecordStore.h"
#include "midp/rms/RecordStoreException.h"
