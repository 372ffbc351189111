// The host's sound: one audio output (an SDL device, or a silent clock when none opens), the
// mixer it pulls, PCM output lines on that mixer and the MIDI service rendering into it.
//
// Decision: the phone API reaches sound through one process-wide AudioSystem (shared()),
// because its players are created by static factories that take no context. The host (or a
// test) may install its own with setShared(); otherwise the first user opens the default
// device. Everything else in this folder is plain objects without globals.
#pragma once

#include "platform/audio/private/AudioOutput.h"
#include "platform/audio/private/MidiService.h"
#include "platform/audio/private/Mixer.h"
#include "platform/audio/private/PcmFormat.h"
#include "platform/audio/private/PcmLine.h"

#include <memory>
#include <string>
#include <thread>

namespace kxemu::platform::audio {

struct AudioOptions {
    int sampleRateHz = 44100;
    // 512 frames is 11.6 ms at 44.1 kHz: short enough for sound effects to start promptly.
    int periodFrames = 512;
    // The SDL driver to use; empty lets SDL choose (honouring SDL_AUDIODRIVER) and falls back
    // to "dummy"; "silent" skips SDL and uses the silent clock.
    std::string driver;
    std::string soundFontPath;
    // Line buffer, in milliseconds of sound.
    int lineBufferMs = 150;
    // Load one MIDI synthesizer on a background thread right away.
    bool warmUpMidi = true;
};

class AudioSystem {
public:
    // Opens the output as the options say. Never fails: without any device it runs silently
    // and problem() says why.
    static std::shared_ptr<AudioSystem> create(const AudioOptions& options);
    // The sound font the build was configured with.
    static std::string defaultSoundFontPath();

    // The process-wide system: the installed one, else one with default options made now.
    static std::shared_ptr<AudioSystem> shared();
    // Installs (or with null, drops) the process-wide system.
    static void setShared(std::shared_ptr<AudioSystem> system);

    AudioSystem(const AudioOptions& options, std::shared_ptr<Mixer> mixer,
                std::unique_ptr<AudioOutput> output, std::string problem);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Why no real device is in use; empty when one is.
    const std::string& problem() const { return m_problem; }
    std::string driverName() const { return m_output->driverName(); }
    Mixer& mixer() { return *m_mixer; }
    MidiService& midi() { return *m_midi; }

    // Opens a stopped PCM line for `format` with the configured buffer. Null with `error` set
    // when the format cannot be played.
    std::shared_ptr<PcmLine> openLine(const PcmFormat& format, std::string& error);

private:
    AudioOptions m_options;
    std::shared_ptr<Mixer> m_mixer;
    std::unique_ptr<MidiService> m_midi;
    std::unique_ptr<AudioOutput> m_output;
    std::string m_problem;
    std::thread m_warmUp;
};

} // namespace kxemu::platform::audio
