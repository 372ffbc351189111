// Helpers the probe MIDlets use to report to the test that runs them.
#pragma once

#include "host/Emulator.h"

#include <chrono>
#include <string>

namespace kxprobe {

// Steady-clock nanoseconds: the same clock the test reads, so times compare across processes.
inline long long steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void report(const std::string& line) {
    kxemu::Emulator::printLine("probe: " + line);
}

} // namespace kxprobe
