// javax.microedition.media.Player: the life cycle and controls of one sound. States are the
// standard values; the host's players set them as the media API describes.
#pragma once

#include "java/lang.h"
#include "midp/media/Controllable.h"
#include "midp/media/PlayerListener.h"

#include <memory>

namespace javax::microedition::media {

class Player : public Controllable {
public:
    static constexpr jint CLOSED = 0;
    static constexpr jint UNREALIZED = 100;
    static constexpr jint REALIZED = 200;
    static constexpr jint PREFETCHED = 300;
    static constexpr jint STARTED = 400;
    static constexpr jlong TIME_UNKNOWN = -1;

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

} // namespace javax::microedition::media
