// One track at one millisecond per tick (1000 ticks per quarter note at one quarter note per
// second), so the note-off lands exactly `durationMs` after the note-on.
#include "midp/media/private/ToneSequence.h"

#include <cstdint>
#include <vector>

namespace javax::microedition::media {

namespace {

// A square lead: it holds its level for the whole note, unlike the decaying piano.
constexpr std::uint8_t kToneProgram = 80;

void appendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    }
    out.push_back(groups[0]);
}

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

} // namespace

java::lang::Array<jbyte> toneMidiFile(jint note, jint durationMs, jint volume) {
    const auto key = static_cast<std::uint8_t>(note);
    const auto velocity = static_cast<std::uint8_t>(volume * 127 / 100);
    std::vector<std::uint8_t> track = {0x00, 0xFF, 0x51,         0x03,
                                       0x0F, 0x42, 0x40,         // one quarter note per second
                                       0x00, 0xC0, kToneProgram, //
                                       0x00, 0x90, key,          velocity};
    appendVariableLength(track, static_cast<std::uint32_t>(durationMs));
    track.insert(track.end(), {0x80, key, 0x00, 0x00, 0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xE8};
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    appendBigEndian32(file, static_cast<std::uint32_t>(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return java::lang::Array<jbyte>(file.begin(), file.end());
}

} // namespace javax::microedition::media
