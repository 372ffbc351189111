// Device choice: SDL's own pick first (a real device, or whatever SDL_AUDIODRIVER names, such
// as "disk" for tests), then SDL's "dummy" driver, then the silent clock. Every path pulls the
// mixer in real time, so nothing above this layer knows which one it got.
#include "platform/audio/private/AudioSystem.h"

#include "platform/audio/private/SdlAudioOutput.h"
#include "platform/audio/private/SilentAudioOutput.h"

#include <mutex>
#include <utility>

#ifndef KX_SOUNDFONT
#define KX_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2"
#endif

namespace kxemu::platform::audio {

namespace {

// Guards `g_shared`. `shared()` holds it across the whole of `create()`, so threads that race for
// the first use wait and then get the same system.
std::mutex g_sharedMutex;
std::shared_ptr<AudioSystem> g_shared;

std::unique_ptr<AudioOutput> openOutput(const std::shared_ptr<Mixer>& mixer,
                                        const AudioOptions& options, std::string& problem) {
    // No device is tried here. The null result makes `create()` fall back to the silent clock, and
    // `problem` survives to say why.
    if (options.driver == "silent") {
        problem = "sound output disabled";
        return nullptr;
    }
    std::string error;
    if (auto output = SdlAudioOutput::open(mixer, options.driver, options.periodFrames, error)) {
        return output;
    }
    problem = error;
    // Only an empty driver name gets the dummy attempt. A named driver that fails goes straight to
    // the silent clock, with its own error alone in `problem`.
    if (options.driver.empty()) {
        std::string dummyError;
        if (auto output = SdlAudioOutput::open(mixer, "dummy", options.periodFrames, dummyError)) {
            return output;
        }
        problem += "; " + dummyError;
    }
    return nullptr;
}

} // namespace

std::string AudioSystem::defaultSoundFontPath() {
    return KX_SOUNDFONT;
}

std::shared_ptr<AudioSystem> AudioSystem::create(const AudioOptions& options) {
    auto mixer = std::make_shared<Mixer>(options.sampleRateHz);
    std::string problem;
    std::unique_ptr<AudioOutput> output = openOutput(mixer, options, problem);
    // A real device leaves no problem behind. When dummy stands in for a failed default, the first
    // error is kept, so the caller can still learn why nothing is heard.
    if (output && output->driverName() != "dummy") {
        problem.clear();
    } else if (!output) {
        output = std::make_unique<SilentAudioOutput>(mixer, options.periodFrames);
    }
    return std::make_shared<AudioSystem>(options, std::move(mixer), std::move(output),
                                         std::move(problem));
}

std::shared_ptr<AudioSystem> AudioSystem::shared() {
    std::lock_guard lock(g_sharedMutex);
    if (!g_shared) {
        g_shared = create(AudioOptions{});
    }
    return g_shared;
}

void AudioSystem::setShared(std::shared_ptr<AudioSystem> system) {
    // Declared before the lock, so it is destroyed after the mutex is released. Dropping the last
    // owner runs a destructor that joins threads, which should not happen while `shared()` callers
    // are blocked.
    std::shared_ptr<AudioSystem> previous;
    std::lock_guard lock(g_sharedMutex);
    previous = std::exchange(g_shared, std::move(system));
}

AudioSystem::AudioSystem(const AudioOptions& options, std::shared_ptr<Mixer> mixer,
                         std::unique_ptr<AudioOutput> output, std::string problem)
    : m_options(options), m_mixer(std::move(mixer)),
      m_midi(std::make_unique<MidiService>(
          m_mixer, options.soundFontPath.empty() ? defaultSoundFontPath() : options.soundFontPath)),
      m_output(std::move(output)), m_problem(std::move(problem)) {
    // Started in the constructor body because the thread uses `m_midi`, which must be built by
    // then.
    if (m_options.warmUpMidi) {
        m_warmUp = std::thread([this] { m_midi->warmUp(); });
    }
}

AudioSystem::~AudioSystem() {
    // The warm-up thread reaches through `m_midi`, so it has to finish before that is reset.
    if (m_warmUp.joinable()) {
        m_warmUp.join();
    }
    // The output goes first so that the audio thread stops calling the mixer and its inputs.
    m_output.reset();
    m_midi.reset();
}

std::shared_ptr<PcmLine> AudioSystem::openLine(const PcmFormat& format, std::string& error) {
    // Milliseconds become frames at the mixer's rate, not the line's own: 44100 Hz and 100 ms give
    // 4410. The product is taken in `long long` because it could overflow an `int` before the
    // division.
    const int bufferFrames = static_cast<int>(static_cast<long long>(m_mixer->sampleRateHz()) *
                                              m_options.lineBufferMs / 1000);
    return PcmLine::open(format, m_mixer, bufferFrames, error);
}

} // namespace kxemu::platform::audio
