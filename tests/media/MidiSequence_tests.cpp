#include "media/support/AudioRig.h"
#include "platform/audio/private/MidiSequence.h"

#include <gtest/gtest.h>

using kxemu::platform::audio::MidiSequence;

namespace {

std::optional<MidiSequence> parse(const std::vector<std::uint8_t>& bytes, std::string& error) {
    return MidiSequence::parse(bytes.data(), bytes.size(), error);
}

// A format 0 file with one track holding `events` and an end-of-track meta event.
std::vector<std::uint8_t> smf(std::vector<std::uint8_t> events, std::uint8_t division = 96) {
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> bytes = {'M', 'T', 'h',      'd', 0,   0,   0,   6, 0, 0, 0,
                                       1,   0,   division, 'M', 'T', 'r', 'k', 0, 0, 0};
    bytes.push_back(static_cast<std::uint8_t>(events.size()));
    bytes.insert(bytes.end(), events.begin(), events.end());
    return bytes;
}

} // namespace

TEST(MidiSequence, ParsesTheTune) {
    std::string error;
    const auto sequence = parse(kxtest::readDataFile("tune.mid"), error);
    ASSERT_TRUE(sequence) << error;
    EXPECT_EQ(sequence->format, 0);
    EXPECT_EQ(sequence->trackCount, 1);
    EXPECT_EQ(sequence->division, 480);
    EXPECT_EQ(sequence->lengthTicks, 480u);
    EXPECT_EQ(sequence->bytes, kxtest::readDataFile("tune.mid"));
}

TEST(MidiSequence, AcceptsRunningStatusSysexAndUnknownChunks) {
    std::string error;
    // Note on, then two more notes in running status, a sysex, a long delta (0x81 0x00 = 128).
    auto bytes = smf({0x00, 0x90, 60, 100, 0x10, 62, 100, 0x10, 64, 0, 0x00, 0xF0, 0x02, 0x7E, 0xF7,
                      0x81, 0x00, 0xC0, 5});
    bytes.insert(bytes.begin() + 14, {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2});
    const auto sequence = parse(bytes, error);
    ASSERT_TRUE(sequence) << error;
    EXPECT_EQ(sequence->lengthTicks, 0x10u + 0x10u + 128u);
}

// Channel pressure carries one data byte and pitch bend two. Each case is laid out so that
// reading either with the other's count walks out of step: the following deltas are misread
// and the track's length comes out wrong, or a status byte is taken as data and refused.
TEST(MidiSequence, ChannelPressureAndPitchBendKeepTheEventsInStep) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> events;
        std::uint32_t lengthTicks;
    };
    const Case cases[] = {
        {"channel pressure", {0x00, 0xD0, 0x40, 0x20, 0x90, 60, 100}, 0x20},
        {"channel pressure in running status", {0x00, 0xD3, 0x40, 0x10, 0x50, 0x10, 0x60}, 0x20},
        {"pitch bend", {0x00, 0xE0, 0x00, 0x40, 0x20, 0x90, 60, 100}, 0x20},
        {"pitch bend in running status",
         {0x00, 0xEF, 0x00, 0x40, 0x10, 0x7F, 0x7F, 0x10, 0x00, 0x00},
         0x20},
        {"pressure, bend and note in turn",
         {0x00, 0x90, 60,   100,  0x08, 0xD0, 0x30, 0x08, 0x20, 0x08,
          0xE0, 0x10, 0x40, 0x08, 0x10, 0x50, 0x08, 0x80, 60,   64},
         0x28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto sequence = parse(smf(c.events), error);
        if (!sequence) {
            ADD_FAILURE() << "refused: " << error;
            continue;
        }
        EXPECT_EQ(sequence->lengthTicks, c.lengthTicks);
    }
}

TEST(MidiSequence, RefusesWhatIsNotAStandardMidiFile) {
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"empty", {}},
        {"RIFF", kxtest::readDataFile("blip.wav")},
        {"header only", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}},
        {"format 3",
         [] {
             auto b = smf({});
             b[9] = 3;
             return b;
         }()},
        {"no tracks declared",
         [] {
             auto b = smf({});
             b[11] = 0;
             return b;
         }()},
        {"zero division", smf({}, 0)},
        {"SMPTE division",
         [] {
             auto b = smf({});
             b[12] = 0xE7;
             return b;
         }()},
        {"header length past the end",
         [] {
             auto b = smf({});
             b[7] = 200;
             return b;
         }()},
        {"track length past the end",
         [] {
             auto b = smf({});
             b[21] = 200;
             return b;
         }()},
        {"data byte without status", smf({0x00, 60, 100})},
        {"status byte as data", smf({0x00, 0x90, 60, 0x90})},
        {"five-byte delta", smf({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100})},
        {"meta length past the track", smf({0x00, 0xFF, 0x01, 0x7F, 'a'})},
        {"system message in a track", smf({0x00, 0xF2, 0, 0})},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(parse(bytes, error));
        EXPECT_FALSE(error.empty());
    }
}
