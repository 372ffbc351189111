// RecordListener: what the game hears about changes to a record store.
#pragma once

#include "java/lang/types.h"

#include <memory>

namespace javax::microedition::rms {

class RecordStore;

class RecordListener {
public:
    virtual ~RecordListener() = default;
    virtual void recordAdded(std::shared_ptr<RecordStore> recordStore, jint recordId) = 0;
    virtual void recordChanged(std::shared_ptr<RecordStore> recordStore, jint recordId) = 0;
    virtual void recordDeleted(std::shared_ptr<RecordStore> recordStore, jint recordId) = 0;
};

} // namespace javax::microedition::rms
