// Summing is done in float, and the sum goes through a soft limiter before it becomes 16-bit,
// so loud inputs that overlap are squashed smoothly instead of being cut flat at full scale;
// the accumulator is sized once so the audio thread never allocates.
#include "platform/audio/private/Mixer.h"

#include <algorithm>
#include <cmath>

namespace kxemu::platform::audio {

float Mixer::softLimit(float sample) {
    const float magnitude = std::fabs(sample);
    if (magnitude <= kLimiterKnee) {
        return sample;
    }
    // tanh leaves the knee with slope 1, so the bend adds no edge, and never reaches 1: the
    // output approaches the ceiling however loud the sum gets.
    const float room = kLimiterCeiling - kLimiterKnee;
    return std::copysign(kLimiterKnee + room * std::tanh((magnitude - kLimiterKnee) / room),
                         sample);
}

Mixer::Mixer(int sampleRateHz)
    : m_sampleRateHz(sampleRateHz),
      m_accumulator(static_cast<std::size_t>(kMaxChunkFrames) * kChannels, 0.0f) {}

void Mixer::add(std::shared_ptr<MixerInput> input) {
    std::lock_guard lock(m_mutex);
    if (std::find(m_inputs.begin(), m_inputs.end(), input) == m_inputs.end()) {
        m_inputs.push_back(std::move(input));
    }
}

void Mixer::remove(const MixerInput* input) {
    std::shared_ptr<MixerInput> removed;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_inputs.begin(), m_inputs.end(),
                               [input](const auto& candidate) { return candidate.get() == input; });
        if (it == m_inputs.end()) {
            return;
        }
        removed = std::move(*it);
        m_inputs.erase(it);
    }
    // `removed` may be the last owner; it is released here, outside the lock.
}

int Mixer::inputCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_inputs.size());
}

void Mixer::setMonitor(Monitor monitor) {
    std::lock_guard lock(m_mutex);
    m_monitor = std::move(monitor);
}

void Mixer::render(std::int16_t* out, int frames) {
    std::lock_guard lock(m_mutex);
    while (frames > 0) {
        const int chunk = std::min(frames, kMaxChunkFrames);
        renderChunk(out, chunk);
        if (m_monitor) {
            m_monitor(out, chunk);
        }
        out += static_cast<std::ptrdiff_t>(chunk) * kChannels;
        frames -= chunk;
    }
}

void Mixer::renderChunk(std::int16_t* out, int frames) {
    const std::size_t samples = static_cast<std::size_t>(frames) * kChannels;
    float* acc = m_accumulator.data();
    std::fill_n(acc, samples, 0.0f);
    for (const auto& input : m_inputs) {
        input->mixInto(acc, frames);
    }
    for (std::size_t i = 0; i < samples; ++i) {
        const float scaled = softLimit(acc[i]) * 32768.0f;
        out[i] = static_cast<std::int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
    }
}

} // namespace kxemu::platform::audio
