// What every host player shares: the state value and its transitions, the player's one lock,
// the loop count, the volume control, the listeners and the media time (both live only with
// the complete toolkit; otherwise listeners are dropped and media time is 0). A player kind
// adds only its sound, through the hooks below.
//
// Decision: one plain std::mutex per player, not a recursive one, because nothing the lock
// guards may be re-entered half-changed. The lock is never held while calling out to code
// that could call the player back (listeners, were they ever delivered, would get their event
// after the lock is released; platform callbacks such as the MIDI end of track take the lock
// themselves on their own thread). A recursive mutex would let such a call-back walk into a
// transition half done without a sign; a plain one turns that mistake into a deadlock a test
// shows at once. Operations that compose others (close stops; a restart stops the pass before
// it) call the ...Locked forms instead of locking twice.
#pragma once

#include "java/lang.h"
#include "midp/media/Player.h"
#include "midp/media/control/private/VolumeControlImpl.h"
#include "midp/media/private/MediaClock.h"

#include <memory>
#include <mutex>
#include <vector>

namespace javax::microedition::media {

class PlayerBase : public Player {
public:
    ~PlayerBase() override = default;
    PlayerBase(const PlayerBase&) = delete;
    PlayerBase& operator=(const PlayerBase&) = delete;

    // No operation checks the current state: start() plays from any state, also after close().
    void realize() final;
    void prefetch() final;
    void start() final;
    void stop() final;
    void deallocate() final;
    void close() final;
    jlong setMediaTime(jlong now) final;
    jlong getMediaTime() final;
    jint getState() final;
    jlong getDuration() final;
    java::lang::String getContentType() final;
    void setLoopCount(jint count) final;
    // Without the complete toolkit the listeners are accepted and dropped.
    void addPlayerListener(std::shared_ptr<PlayerListener> playerListener) final;
    void removePlayerListener(std::shared_ptr<PlayerListener> playerListener) final;
    std::shared_ptr<Control> getControl(const java::lang::String& controlType) final;
    java::lang::Array<std::shared_ptr<Control>> getControls() final;

    // Host inspection (tests, debugging): the stored loop count.
    jint emuGetLoopCount() const;

protected:
    explicit PlayerBase(jint initialLoopCount);

    // ---- Hooks of a player kind; each runs with the lock held ---------------------------
    // Starts a pass of the sound (stopping one still under way first).
    virtual void startSound() = 0;
    // Stops the sound; called also when nothing plays.
    virtual void stopSound() = 0;
    // The game has set a new loop count (already stored).
    virtual void loopCountChanged(jint count) = 0;
    // Records or clears this player as its kind's player started last.
    virtual void setCurrent(bool current) = 0;
    // This player, as its listeners receive it.
    virtual std::shared_ptr<Player> sharedPlayer() = 0;
    // The length of one pass in microseconds, or TIME_UNKNOWN.
    virtual jlong durationMicros() const = 0;
    // Moves the sound under way (if any) to `micros` from the top of the pass.
    virtual void seekSound(jlong micros) = 0;

    // ---- For the player kinds ------------------------------------------------------------
    std::mutex& playerLock() const { return m_lock; }
    // The ...Locked operations expect playerLock() held by the caller.
    void startLocked();
    void stopLocked();
    // The sound has played to its end by itself.
    void endedLocked();
    // One pass has played to its end and another follows (startLocked comes next).
    void passEndedLocked();
    jint loopCountLocked() const { return m_loopCount; }
    void setLoopCountLocked(jint count) { m_loopCount = count; }
    control::VolumeControlImpl& volumeControl() const { return *m_volumeControl; }

private:
    void setStateLogged(const char* trace, jint state);
    // Queues `event` for every listener registered now.
    void postEvent(const java::lang::String& event, std::shared_ptr<void> eventData);
    void postTimedEvent(const java::lang::String& event);
    jlong mediaTimeLocked() const;

    mutable std::mutex m_lock;
    // Read under the lock too: a restart passes through PREFETCHED on its way to STARTED, and
    // nobody outside may see that step.
    jint m_state = UNREALIZED;
    jint m_loopCount;
    const std::shared_ptr<control::VolumeControlImpl> m_volumeControl =
        std::make_shared<control::VolumeControlImpl>();
    MediaClock m_clock;

    // Guarded by a lock of their own: listeners are added from any thread, also from a
    // listener while its player's lock is free.
    std::mutex m_listenerLock;
    std::vector<std::shared_ptr<PlayerListener>> m_listeners;
};

} // namespace javax::microedition::media
