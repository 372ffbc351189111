// RecordComparator: the game's ordering of two records in an enumeration.
#pragma once

#include "java/lang/Array.h"

namespace javax::microedition::rms {

class RecordComparator {
public:
    static constexpr jint EQUIVALENT = 0;
    static constexpr jint FOLLOWS = 1;
    static constexpr jint PRECEDES = -1;

    virtual ~RecordComparator() = default;
    // EQUIVALENT, FOLLOWS when rec1 sorts after rec2, PRECEDES when before.
    virtual jint compare(const java::lang::Array<jbyte>& rec1,
                         const java::lang::Array<jbyte>& rec2) = 0;
};

} // namespace javax::microedition::rms
