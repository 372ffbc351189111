// The software mixer: sums any number of inputs (PCM lines, MIDI synthesizers) into the
// device's signed 16-bit stereo stream. The audio output pulls it once per device period.
#pragma once

#include "platform/audio/private/MixerInput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kxemu::platform::audio {

class Mixer {
public:
    // Inputs are asked for at most this many frames per call; render() splits longer periods.
    static constexpr int kMaxChunkFrames = 1024;
    static constexpr int kChannels = 2;
    // The limiter passes samples up to the knee (-6 dBFS) unchanged and bends louder ones
    // towards the ceiling (-0.18 dBFS), which no output sample reaches.
    static constexpr float kLimiterKnee = 0.5f;
    static constexpr float kLimiterCeiling = 0.98f;
    static float softLimit(float sample);

    explicit Mixer(int sampleRateHz);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRateHz() const { return m_sampleRateHz; }

    // Adds an input; it is heard from the next period on. Adding one twice has no effect.
    void add(std::shared_ptr<MixerInput> input);
    // Removes an input. When this returns, the audio thread no longer uses it.
    void remove(const MixerInput* input);
    int inputCount() const;

    // Renders `frames` stereo frames into `out` (2 * frames samples): the sum of all inputs,
    // through the soft limiter, in 16 bits. Called by the audio output on its own thread.
    void render(std::int16_t* out, int frames);

    // Observes every rendered period on the audio thread, after mixing (tests and benchmarks
    // read back what left the mixer). The monitor must be quick and must not call the mixer.
    using Monitor = std::function<void(const std::int16_t* samples, int frames)>;
    void setMonitor(Monitor monitor);

private:
    void renderChunk(std::int16_t* out, int frames);

    const int m_sampleRateHz;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<MixerInput>> m_inputs;
    std::vector<float> m_accumulator;
    Monitor m_monitor;
};

} // namespace kxemu::platform::audio
