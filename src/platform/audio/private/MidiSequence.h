// A standard MIDI file, checked: the header chunk and every track's events are walked once so
// that the synthesizer only ever sees well-formed data. Keeps the file's bytes for playing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kxemu::platform::audio {

struct MidiSequence {
    std::vector<std::uint8_t> bytes;
    int format = 0;                // 0, 1 or 2
    int trackCount = 0;            // tracks actually present
    int division = 0;              // ticks per quarter note (SMPTE timing is refused)
    std::uint32_t lengthTicks = 0; // end of the longest track

    // A set-tempo meta event of any track: from `tick` on, a quarter note lasts
    // `microsPerQuarter`. Sorted by tick; before the first, the standard 500000 (120 bpm).
    struct TempoChange {
        std::uint32_t tick = 0;
        std::uint32_t microsPerQuarter = 500000;
    };
    std::vector<TempoChange> tempoChanges;

    // Microseconds from the top to `tick`, following the tempo changes.
    std::int64_t microsAt(std::uint32_t tick) const;
    // The tick reached `micros` from the top (the end of the tune at most).
    std::uint32_t tickAt(std::int64_t micros) const;

    // Parses and checks a standard MIDI file. Empty with `error` set when it is not one.
    static std::optional<MidiSequence> parse(const std::uint8_t* data, std::size_t size,
                                             std::string& error);
};

} // namespace kxemu::platform::audio
