// The player life cycle shared by the MIDI and sampled players: every transition runs under
// the player's lock and writes its trace line; the sound itself is the player kind's. Events
// are queued under that lock, so they reach the listeners in the order the transitions ran.
#include "midp/media/private/PlayerBase.h"

#include "core/Log.h"
#include "core/MidpConfig.h"
#include "midp/media/private/PlayerEventQueue.h"

#include <algorithm>

namespace javax::microedition::media {

PlayerBase::PlayerBase(jint initialLoopCount) : m_loopCount(initialLoopCount) {}

void PlayerBase::setStateLogged(const char* trace, jint state) {
    // The trace goes out before the lock is taken; only the state write needs it.
    kxemu::Log::println(trace);
    std::lock_guard lock(m_lock);
    m_state = state;
}

void PlayerBase::realize() {
    setStateLogged("Player::public void realize()", REALIZED);
}

void PlayerBase::prefetch() {
    setStateLogged("Player::public void prefetch()", PREFETCHED);
}

void PlayerBase::deallocate() {
    setStateLogged("Player::public void deallocate()", REALIZED);
}

void PlayerBase::start() {
    std::lock_guard lock(m_lock);
    // Only the complete toolkit looks at the state; without it, each call reaches startSound
    // again.
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        if (m_state == STARTED || m_state == CLOSED) {
            return; // a playing player goes on; a closed one stays silent
        }
    }
    startLocked();
}

// The caller must hold m_lock. The clock holds the position to play from: 0 after a finished pass,
// the point of the last stop, or the target of setMediaTime. A player stopped at 2500000
// microseconds therefore starts its sound, seeks to 2.5 seconds and runs the clock from the same
// value.
void PlayerBase::startLocked() {
    startSound();
    m_state = STARTED;
    setCurrent(true);
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        const jlong from = m_clock.micros();
        if (from > 0) {
            seekSound(from);
        }
        m_clock.run(from);
        // Posted after the clock is running, so the event carries the position the sound started
        // from.
        postTimedEvent(PlayerListener::STARTED);
    }
}

void PlayerBase::stop() {
    std::lock_guard lock(m_lock);
    // Read before stopLocked overwrites m_state, so that STOPPED goes out only for a player that
    // was playing.
    const bool wasStarted = m_state == STARTED;
    stopLocked();
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        if (wasStarted) {
            postTimedEvent(PlayerListener::STOPPED);
        }
    }
}

// Shared by stop and close, with m_lock held by the caller. Holding the clock freezes the position
// that the next start resumes from and that the STOPPED event reports.
void PlayerBase::stopLocked() {
    kxemu::Log::println("Player::stop()");
    stopSound();
    m_state = PREFETCHED;
    setCurrent(false);
    m_clock.hold();
}

void PlayerBase::endedLocked() {
    passEndedLocked();
    // Leaving STARTED lets the player be started again, since start in the complete toolkit
    // ignores a playing one.
    m_state = PREFETCHED;
}

void PlayerBase::passEndedLocked() {
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        // The event carries the duration, or the clock's reading when the duration is unknown. It
        // has to be posted before the clock is reset, or the reading would be 0.
        const jlong duration = durationMicros();
        postEvent(PlayerListener::END_OF_MEDIA,
                  std::make_shared<jlong>(duration == TIME_UNKNOWN ? mediaTimeLocked() : duration));
    }
    // The next start plays from the top.
    m_clock.hold();
    // Has to follow hold: set on a running clock keeps it running from the new value, and the
    // position would drift away from 0.
    m_clock.set(0);
}

void PlayerBase::close() {
    kxemu::Log::println("Player::close()");
    std::lock_guard lock(m_lock);
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        // A repeated close ends here, so CLOSED is posted once.
        if (m_state == CLOSED) {
            return;
        }
    }
    // stopLocked leaves the state at PREFETCHED, so CLOSED must be written after it. A player
    // closed while playing posts CLOSED but no STOPPED.
    stopLocked();
    m_state = CLOSED;
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        postEvent(PlayerListener::CLOSED, nullptr);
    }
}

// Clamped to the pass: a time past the end stops at the end, a negative one at the top.
jlong PlayerBase::setMediaTime(jlong now) {
    if constexpr (!kxemu::MidpConfig::KXCompleteMidp) {
        return 0;
    }
    std::lock_guard lock(m_lock);
    const jlong duration = durationMicros();
    // For a duration of 3000000, a request for 5000000 gives 3000000 and one for -1 gives 0. With
    // an unknown duration only the lower bound applies.
    jlong target = std::max<jlong>(now, 0);
    if (duration != TIME_UNKNOWN) {
        target = std::min(target, duration);
    }
    // A player that is not playing just keeps the target in its clock, and startLocked seeks there
    // later.
    if (m_state == STARTED) {
        seekSound(target);
    }
    m_clock.set(target);
    return target;
}

jlong PlayerBase::getMediaTime() {
    if constexpr (!kxemu::MidpConfig::KXCompleteMidp) {
        return 0;
    }
    std::lock_guard lock(m_lock);
    return mediaTimeLocked();
}

jlong PlayerBase::mediaTimeLocked() const {
    const jlong duration = durationMicros();
    const jlong now = m_clock.micros();
    // The clock runs on steady time and knows nothing of the end of the sound, so its reading is
    // capped at the duration.
    return duration == TIME_UNKNOWN ? now : std::min(now, duration);
}

jint PlayerBase::getState() {
    std::lock_guard lock(m_lock);
    return m_state;
}

jlong PlayerBase::getDuration() {
    if constexpr (!kxemu::MidpConfig::KXCompleteMidp) {
        return 0;
    }
    std::lock_guard lock(m_lock);
    return durationMicros();
}

java::lang::String PlayerBase::getContentType() {
    return "";
}

void PlayerBase::setLoopCount(jint count) {
    std::lock_guard lock(m_lock);
    m_loopCount = count;
    // Told under the same lock as the write, so the player kind sees changes in the order they
    // were stored.
    loopCountChanged(count);
}

void PlayerBase::addPlayerListener(std::shared_ptr<PlayerListener> playerListener) {
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        if (!playerListener) {
            return;
        }
        std::weak_ptr<Player> weakSelf = sharedPlayer();
        m_volumeControl->emuSetChangeListener([weakSelf, control = m_volumeControl] {
            // Once the player is gone, lock() gives null and a volume change posts nothing.
            if (auto self = std::static_pointer_cast<PlayerBase>(weakSelf.lock())) {
                self->postEvent(PlayerListener::VOLUME_CHANGED, control);
            }
        });
        std::lock_guard lock(m_listenerLock);
        // Compared by pointer, so a listener added twice is kept once and hears each event once.
        if (std::find(m_listeners.begin(), m_listeners.end(), playerListener) ==
            m_listeners.end()) {
            m_listeners.push_back(std::move(playerListener));
        }
    }
}

void PlayerBase::removePlayerListener(std::shared_ptr<PlayerListener> playerListener) {
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        std::lock_guard lock(m_listenerLock);
        std::erase(m_listeners, playerListener);
    }
}

// The caller must hold m_lock, because mediaTimeLocked reads the clock. The time is passed as a
// shared jlong behind a void pointer.
void PlayerBase::postTimedEvent(const java::lang::String& event) {
    postEvent(event, std::make_shared<jlong>(mediaTimeLocked()));
}

void PlayerBase::postEvent(const java::lang::String& event, std::shared_ptr<void> eventData) {
    std::vector<std::shared_ptr<PlayerListener>> listeners;
    {
        // Transitions take this lock while holding m_lock, so code that holds m_listenerLock must
        // not go on to take m_lock, or two threads could block each other.
        std::lock_guard lock(m_listenerLock);
        // The event goes to the listeners registered at this moment: one removed afterwards can
        // still receive it, and one added afterwards does not.
        listeners = m_listeners;
    }
    if (listeners.empty()) {
        return;
    }
    // The captured shared pointers keep the player, the listeners and the event data alive until
    // the queued call has been made.
    PlayerEventQueue::post([self = sharedPlayer(), listeners = std::move(listeners), event,
                            eventData = std::move(eventData)] {
        for (const auto& listener : listeners) {
            listener->playerUpdate(self, event, eventData);
        }
    });
}

std::shared_ptr<Control> PlayerBase::getControl(const java::lang::String& controlType) {
    // The short name is matched exactly; any other name gives null.
    return controlType.equals("VolumeControl") ? m_volumeControl : nullptr;
}

java::lang::Array<std::shared_ptr<Control>> PlayerBase::getControls() {
    return nullptr;
}

jint PlayerBase::emuGetLoopCount() const {
    std::lock_guard lock(m_lock);
    return m_loopCount;
}

} // namespace javax::microedition::media
