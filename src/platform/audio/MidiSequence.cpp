// Walks events with running status the way sequencers read them: variable-length deltas of at
// most four bytes, meta and sysex events with variable-length sizes, channel messages with one
// or two data bytes. Chunks of unknown type are skipped; a track must end inside its chunk.
#include "platform/audio/private/MidiSequence.h"

#include <algorithm>
#include <cstring>

namespace kxemu::platform::audio {

namespace {

// A bounds-checked cursor over one track's bytes. `m_position` never passes `m_size`, which keeps
// the subtraction in `skip()` from wrapping. A failed read may already have consumed some bytes,
// so callers give up on the track instead of retrying.
class TrackReader {
public:
    TrackReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_position >= m_size; }
    bool byte(std::uint8_t& out) {
        if (m_position >= m_size) {
            return false;
        }
        out = m_data[m_position++];
        return true;
    }
    bool variableLength(std::uint32_t& out) {
        out = 0;
        // Each byte adds seven bits, high group first, and a clear top bit marks the last: 0x81
        // 0x48 gives (1 << 7) | 0x48 = 200. A fourth byte that still has its top bit set is a
        // failure, so results stay at or below 0x0FFFFFFF.
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!byte(b)) {
                return false;
            }
            out = (out << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0) {
                return true;
            }
        }
        return false;
    }
    bool skip(std::uint32_t length) {
        // Compared with the bytes left, not added to the position, so a huge length cannot
        // overflow.
        if (length > m_size - m_position) {
            return false;
        }
        m_position += length;
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

std::uint32_t be32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}
std::uint16_t be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

int dataBytesOf(std::uint8_t status) {
    // Program change (0xC0) and channel pressure (0xD0) carry one data byte. The low four bits are
    // the channel and do not matter here.
    const std::uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Reads the body of a set-tempo meta event (three bytes, big-endian microseconds).
bool readTempo(TrackReader& reader, std::uint32_t& microsPerQuarter) {
    microsPerQuarter = 0;
    for (int i = 0; i < 3; ++i) {
        std::uint8_t b = 0;
        if (!reader.byte(b)) {
            return false;
        }
        microsPerQuarter = (microsPerQuarter << 8) | b;
    }
    return true;
}

// Checks one track; `ticks` receives its length and `tempos` its tempo changes.
bool checkTrack(const std::uint8_t* data, std::size_t size, std::uint32_t& ticks,
                std::vector<MidiSequence::TempoChange>& tempos, std::string& error) {
    TrackReader reader(data, size);
    // Zero means no running status, which cannot clash with a real one since those have the top
    // bit set.
    std::uint8_t running = 0;
    // Sums the deltas in 64 bits, so a long run of them cannot wrap before the clamp to 32 bits.
    std::uint64_t time = 0;
    while (!reader.atEnd()) {
        std::uint32_t delta = 0;
        std::uint8_t status = 0;
        if (!reader.variableLength(delta) || !reader.byte(status)) {
            error = "truncated MIDI event";
            return false;
        }
        time += delta;
        if (status == 0xFF) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            if (!reader.byte(type) || !reader.variableLength(length)) {
                error = "truncated MIDI meta event";
                return false;
            }
            std::uint32_t microsPerQuarter = 0;
            const bool isTempo = type == 0x51 && length == 3;
            // Either branch consumes exactly `length` bytes, leaving the reader on the next delta.
            // A tempo event of any size but three is skipped like other meta events.
            if (isTempo ? !readTempo(reader, microsPerQuarter) : !reader.skip(length)) {
                error = "truncated MIDI meta event";
                return false;
            }
            // A zero tempo is dropped because `tickAt()` divides by this value.
            if (isTempo && microsPerQuarter > 0) {
                const auto tick =
                    static_cast<std::uint32_t>(std::min<std::uint64_t>(time, UINT32_MAX));
                tempos.push_back({tick, microsPerQuarter});
            }
            // End of track stops the walk, and bytes left in the chunk are not checked. The delta
            // before it has been added already, so trailing silence counts towards the length.
            if (type == 0x2F) {
                break;
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            if (!reader.variableLength(length) || !reader.skip(length)) {
                error = "truncated MIDI system exclusive event";
                return false;
            }
            // A system exclusive event cancels running status, so the next channel message must
            // bring its own status byte.
            running = 0;
            continue;
        }
        int dataBytes = 0;
        if (status & 0x80) {
            if (status >= 0xF0) {
                error = "invalid MIDI status byte in a file";
                return false;
            }
            running = status;
            dataBytes = dataBytesOf(status);
        } else {
            // After 90 3C 40, the event 00 3E 40 has 3E where a status would be, so 0x90 is reused
            // and one data byte is left to read. For a program change none is left.
            if (running == 0) {
                error = "MIDI data byte without a status";
                return false;
            }
            dataBytes = dataBytesOf(running) - 1; // `status` was the first data byte
        }
        for (int i = 0; i < dataBytes; ++i) {
            std::uint8_t value = 0;
            if (!reader.byte(value) || (value & 0x80)) {
                error = "invalid MIDI channel message";
                return false;
            }
        }
    }
    ticks = static_cast<std::uint32_t>(std::min<std::uint64_t>(time, UINT32_MAX));
    return true;
}

} // namespace

std::optional<MidiSequence> MidiSequence::parse(const std::uint8_t* data, std::size_t size,
                                                std::string& error) {
    // Fourteen bytes are the chunk id, its length and the three 16-bit fields read below, so those
    // reads need no further checks.
    if (size < 14 || std::memcmp(data, "MThd", 4) != 0) {
        error = "not a standard MIDI file (no MThd header)";
        return std::nullopt;
    }
    const std::uint32_t headerLength = be32(data + 4);
    // A header longer than six bytes is accepted and its extra bytes are stepped over. `size - 8`
    // cannot wrap after the check above.
    if (headerLength < 6 || headerLength > size - 8) {
        error = "invalid MIDI header length";
        return std::nullopt;
    }
    MidiSequence sequence;
    sequence.format = be16(data + 8);
    const int declaredTracks = be16(data + 10);
    // Read as signed because the top bit marks SMPTE timing, which then shows up as a negative
    // number. Zero is refused since the time conversions divide by it.
    sequence.division = static_cast<std::int16_t>(be16(data + 12));
    if (sequence.format > 2 || declaredTracks == 0 || sequence.division == 0) {
        error = "unsupported MIDI header";
        return std::nullopt;
    }
    if (sequence.division < 0) {
        error = "SMPTE time division is not supported";
        return std::nullopt;
    }
    std::size_t position = 8 + static_cast<std::size_t>(headerLength);
    // Stops at the declared number of tracks, so later chunks are not looked at. Fewer tracks than
    // declared are accepted as long as there is one.
    while (position + 8 <= size && sequence.trackCount < declaredTracks) {
        const std::uint32_t length = be32(data + position + 4);
        const std::uint8_t* body = data + position + 8;
        if (length > size - position - 8) {
            error = "truncated MIDI chunk";
            return std::nullopt;
        }
        if (std::memcmp(data + position, "MTrk", 4) == 0) {
            std::uint32_t ticks = 0;
            if (!checkTrack(body, length, ticks, sequence.tempoChanges, error)) {
                return std::nullopt;
            }
            sequence.lengthTicks = std::max(sequence.lengthTicks, ticks);
            ++sequence.trackCount;
        }
        position += 8 + static_cast<std::size_t>(length);
    }
    if (sequence.trackCount == 0) {
        error = "MIDI file has no tracks";
        return std::nullopt;
    }
    // Tracks were read one after another, so their changes are in order only within each track.
    // The stable sort keeps file order for equal ticks, and the conversions below then let the
    // last of them win.
    std::stable_sort(sequence.tempoChanges.begin(), sequence.tempoChanges.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    sequence.bytes.assign(data, data + size);
    return sequence;
}

// Adds up the time of each stretch of constant tempo before `tick`. With division 480, tempo
// 500000 from tick 0 and 250000 from tick 960, tick 1440 is at 1000000 + 250000 = 1250000
// microseconds.
std::int64_t MidiSequence::microsAt(std::uint32_t tick) const {
    std::int64_t micros = 0;
    TempoChange current;
    for (const TempoChange& change : tempoChanges) {
        if (change.tick >= tick) {
            break;
        }
        micros += std::int64_t{change.tick - current.tick} * current.microsPerQuarter / division;
        current = change;
    }
    return micros + std::int64_t{tick - current.tick} * current.microsPerQuarter / division;
}

// The inverse walk: in the same tune 1125000 microseconds passes the change at 1000000 and gives
// 960 + 125000 * 480 / 250000 = 1200. Both directions round down, so a round trip can lose a tick:
// at 500000, tick 1 becomes 1041 microseconds, which maps back to 0.
std::uint32_t MidiSequence::tickAt(std::int64_t micros) const {
    std::int64_t elapsed = 0;
    TempoChange current;
    for (const TempoChange& change : tempoChanges) {
        const std::int64_t span =
            std::int64_t{change.tick - current.tick} * current.microsPerQuarter / division;
        if (elapsed + span > micros) {
            break;
        }
        elapsed += span;
        current = change;
    }
    const std::int64_t ticks =
        current.tick + (micros - elapsed) * division / current.microsPerQuarter;
    // Negative times come out as tick 0 and times past the end as the last tick.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ticks, 0, lengthTicks));
}

} // namespace kxemu::platform::audio
