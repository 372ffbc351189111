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

    // Parses and checks a standard MIDI file. Empty with `error` set when it is not one.
    static std::optional<MidiSequence> parse(const std::uint8_t* data, std::size_t size,
                                             std::string& error);
};

} // namespace kxemu::platform::audio
