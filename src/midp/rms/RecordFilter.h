// RecordFilter: the game's test of whether a record belongs in an enumeration.
#pragma once

#include "java/lang/Array.h"

namespace javax::microedition::rms {

class RecordFilter {
public:
    virtual ~RecordFilter() = default;
    virtual bool matches(const java::lang::Array<jbyte>& candidate) = 0;
};

} // namespace javax::microedition::rms
