// com.siemens.mp.media.PlayerListener: the event callback of Siemens' players, with the same
// event names as the standard media API. Declared for games that implement it; the host has
// no Siemens player to call it.
#pragma once

#include "java/lang.h"
#include "midp/media/PlayerListener.h"

#include <memory>

namespace com::siemens::mp::media {

class Player;

class PlayerListener {
    using Standard = javax::microedition::media::PlayerListener;

public:
    static inline const java::lang::String& STARTED = Standard::STARTED;
    static inline const java::lang::String& STOPPED = Standard::STOPPED;
    static inline const java::lang::String& STOPPED_AT_TIME = Standard::STOPPED_AT_TIME;
    static inline const java::lang::String& END_OF_MEDIA = Standard::END_OF_MEDIA;
    static inline const java::lang::String& DURATION_UPDATED = Standard::DURATION_UPDATED;
    static inline const java::lang::String& DEVICE_UNAVAILABLE = Standard::DEVICE_UNAVAILABLE;
    static inline const java::lang::String& DEVICE_AVAILABLE = Standard::DEVICE_AVAILABLE;
    static inline const java::lang::String& VOLUME_CHANGED = Standard::VOLUME_CHANGED;
    static inline const java::lang::String& ERROR = Standard::ERROR;
    static inline const java::lang::String& CLOSED = Standard::CLOSED;

    virtual ~PlayerListener() = default;
    // `eventData` is the event's Java Object argument, of a type that depends on the event.
    virtual void playerUpdate(std::shared_ptr<Player> player, const java::lang::String& event,
                              std::shared_ptr<void> eventData) = 0;
};

} // namespace com::siemens::mp::media
