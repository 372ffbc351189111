// A player's media time in microseconds: it runs while the player plays and holds still
// otherwise. setMediaTime and the start of every pass set it; the player guards it with its
// lock.
#pragma once

#include "java/lang.h"

#include <chrono>
#include <optional>

namespace javax::microedition::media {

class MediaClock {
public:
    // Runs on from `micros`.
    void run(jlong micros);
    // Holds still at the time reached.
    void hold();
    // Moves to `micros`, running or not.
    void set(jlong micros);
    jlong micros() const;

private:
    using Clock = std::chrono::steady_clock;

    jlong m_heldMicros = 0;
    // Set while running: the moment the clock read m_heldMicros.
    std::optional<Clock::time_point> m_runningSince;
};

} // namespace javax::microedition::media
