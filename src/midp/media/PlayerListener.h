// javax.microedition.media.PlayerListener: the event callback interface with the standard
// event names. The host's players accept listeners but never call them.
#pragma once

#include "java/lang.h"

#include <memory>

namespace javax::microedition::media {

class Player;

class PlayerListener {
public:
    static inline const java::lang::String STARTED{"started"};
    static inline const java::lang::String STOPPED{"stopped"};
    static inline const java::lang::String STOPPED_AT_TIME{"stoppedAtTime"};
    static inline const java::lang::String END_OF_MEDIA{"endOfMedia"};
    static inline const java::lang::String DURATION_UPDATED{"durationUpdated"};
    static inline const java::lang::String DEVICE_UNAVAILABLE{"deviceUnavailable"};
    static inline const java::lang::String DEVICE_AVAILABLE{"deviceAvailable"};
    static inline const java::lang::String VOLUME_CHANGED{"volumeChanged"};
    static inline const java::lang::String ERROR{"error"};
    static inline const java::lang::String CLOSED{"closed"};
    static inline const java::lang::String BUFFERING_STARTED{"bufferingStarted"};
    static inline const java::lang::String BUFFERING_STOPPED{"bufferingStopped"};
    static inline const java::lang::String RECORD_STARTED{"recordStarted"};
    static inline const java::lang::String RECORD_STOPPED{"recordStopped"};
    static inline const java::lang::String RECORD_ERROR{"recordError"};

    virtual ~PlayerListener() = default;
    // `eventData` is the event's Java Object argument, of a type that depends on the event.
    virtual void playerUpdate(std::shared_ptr<Player> player, const java::lang::String& event,
                              std::shared_ptr<void> eventData) = 0;
};

} // namespace javax::microedition::media
