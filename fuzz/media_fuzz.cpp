// Feeds arbitrary bytes to player creation and one pass of decoding for each sound content
// type: MIDI (parsed, then played through FluidSynth for up to half a second of sound), WAV or
// MP3 (decoded to the end). Data that starts like a sound file ("MThd", "RIFF", "ID3" or an
// MPEG frame sync) goes whole to that type, so real files serve as seeds as they are; any
// other data picks the type with its first byte (0 MIDI, 1 WAV, 2 MP3) and is the rest.
#include "host/Emulator.h"
#include "java/io.h"
#include "midp/media.h"
#include "platform/audio/private/AudioSystem.h"
#include "platform/audio/private/MidiSequence.h"
#include "platform/audio/private/MidiSequencer.h"
#include "platform/audio/private/MidiService.h"
#include "platform/audio/private/Mixer.h"
#include "platform/audio/private/PcmDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kxemu::platform::audio;

constexpr int kRateHz = 44100;
constexpr int kMaxMidiFrames = kRateHz / 2;

struct MidiRig {
    std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>(kRateHz);
    MidiService service{mixer, AudioSystem::defaultSoundFontPath()};
};

MidiRig& midiRig() {
    static MidiRig rig;
    return rig;
}

std::shared_ptr<java::io::InputStream> streamOf(const std::uint8_t* data, std::size_t size) {
    return std::make_shared<java::io::ByteArrayInputStream>(
        java::lang::Array<jbyte>(data, data + size));
}

void playMidi(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<MidiSequence> sequence = MidiSequence::parse(data, size, error);
    if (!sequence) {
        return;
    }
    MidiRig& rig = midiRig();
    std::shared_ptr<MidiSequencer> sequencer = rig.service.openSequencer(error);
    if (!sequencer) {
        return;
    }
    sequencer->setSequence(std::move(*sequence));
    sequencer->start();
    std::vector<std::int16_t> out(static_cast<std::size_t>(Mixer::kMaxChunkFrames) * 2);
    for (int frames = 0; frames < kMaxMidiFrames && sequencer->isRunning();
         frames += Mixer::kMaxChunkFrames) {
        rig.mixer->render(out.data(), Mixer::kMaxChunkFrames);
    }
    sequencer->close();
}

void decodeSampled(const std::uint8_t* data, std::size_t size) {
    MemoryByteSource source(data, size);
    std::string error;
    std::unique_ptr<PcmDecoder> decoder = openPcmDecoder(source, error);
    if (!decoder) {
        return;
    }
    std::vector<std::uint8_t> buffer(4096);
    while (decoder->read(buffer.data(), buffer.size()) > 0) {
    }
}

enum Kind : std::uint8_t { kMidi, kWav, kMp3 };

// The type a real file of that kind starts with, or -1.
int kindBySignature(const std::uint8_t* data, std::size_t size) {
    const auto startsWith = [data, size](const char* magic, std::size_t length) {
        return size >= length && std::memcmp(data, magic, length) == 0;
    };
    if (startsWith("MThd", 4)) {
        return kMidi;
    }
    if (startsWith("RIFF", 4)) {
        return kWav;
    }
    if (startsWith("ID3", 3) || (size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0)) {
        return kMp3;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    int kind = kindBySignature(data, size);
    if (kind < 0) {
        kind = data[0] % 3;
        ++data;
        --size;
    }
    using javax::microedition::media::Manager;
    static const char* const kTypes[] = {"audio/mid", "audio/wav", "audio/mpeg"};
    // Player creation reads (MIDI) or opens a decoder over (WAV, MP3) the whole stream.
    std::shared_ptr<javax::microedition::media::Player> player =
        Manager::createPlayer(streamOf(data, size), kTypes[kind]);
    if (!player) {
        __builtin_trap();
    }
    if (kind == kMidi) {
        playMidi(data, size);
    } else {
        decodeSampled(data, size);
    }
    return 0;
}
