// RecordEnumeration: a walk over the records of a store, forwards and backwards.
#pragma once

#include "java/lang/Array.h"

namespace javax::microedition::rms {

class RecordEnumeration {
public:
    virtual ~RecordEnumeration() = default;
    virtual void destroy() = 0;
    virtual bool hasNextElement() = 0;
    virtual bool hasPreviousElement() = 0;
    virtual bool isKeptUpdated() = 0;
    virtual void keepUpdated(bool keepUpdated) = 0;
    virtual java::lang::Array<jbyte> nextRecord() = 0;
    virtual jint nextRecordId() = 0;
    virtual jint numRecords() = 0;
    virtual java::lang::Array<jbyte> previousRecord() = 0;
    virtual jint previousRecordId() = 0;
    virtual void rebuild() = 0;
    virtual void reset() = 0;
};

} // namespace javax::microedition::rms
