// com.siemens.mp.media.Player: the life cycle of a Siemens player, the same interface and state
// values as the standard media API's. Declared so that games compile; the host's Siemens
// Manager makes no players.
#pragma once

#include "java/lang.h"
#include "midp/media/Controllable.h"
#include "midp/media/Player.h"
#include "vendor/siemens/media/PlayerListener.h"

#include <memory>

namespace com::siemens::mp::media {

class Player : public javax::microedition::media::Controllable {
    using Standard = javax::microedition::media::Player;

public:
    static constexpr jint CLOSED = Standard::CLOSED;
    static constexpr jint UNREALIZED = Standard::UNREALIZED;
    static constexpr jint REALIZED = Standard::REALIZED;
    static constexpr jint PREFETCHED = Standard::PREFETCHED;
    static constexpr jint STARTED = Standard::STARTED;
    static constexpr jlong TIME_UNKNOWN = Standard::TIME_UNKNOWN;

    virtual void realize() = 0;
    virtual void prefetch() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void deallocate() = 0;
    virtual void close() = 0;
    virtual jlong setMediaTime(jlong now) = 0;
    virtual jlong getMediaTime() = 0;
    virtual jint getState() = 0;
    virtual jlong getDuration() = 0;
    virtual java::lang::String getContentType() = 0;
    virtual void setLoopCount(jint count) = 0;
    virtual void addPlayerListener(std::shared_ptr<PlayerListener> playerListener) = 0;
    virtual void removePlayerListener(std::shared_ptr<PlayerListener> playerListener) = 0;
};

} // namespace com::siemens::mp::media
