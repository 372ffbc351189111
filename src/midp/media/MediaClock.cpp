// Media time measured on the steady clock from the moment a player's sound started, so it
// needs nothing from the audio thread.
#include "midp/media/private/MediaClock.h"

namespace javax::microedition::media {

void MediaClock::run(jlong micros) {
    m_heldMicros = micros;
    m_runningSince = Clock::now();
}

void MediaClock::hold() {
    m_heldMicros = micros();
    m_runningSince.reset();
}

void MediaClock::set(jlong micros) {
    m_heldMicros = micros;
    if (m_runningSince) {
        m_runningSince = Clock::now();
    }
}

jlong MediaClock::micros() const {
    if (!m_runningSince) {
        return m_heldMicros;
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *m_runningSince);
    return m_heldMicros + static_cast<jlong>(elapsed.count());
}

} // namespace javax::microedition::media
