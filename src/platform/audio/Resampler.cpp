// Linear interpolation is enough for the phone sounds this host plays (8 to 48 kHz effects and
// music already band-limited by their encoders) and adds no delay, unlike SDL_AudioStream in
// SDL 2.26, whose flush keeps the last ~512 input frames back and so cut the end off every
// sound.
#include "platform/audio/private/Resampler.h"

namespace kxemu::platform::audio {

namespace {

float sampleAt(const std::uint8_t* p) {
    return static_cast<float>(static_cast<std::int16_t>(p[0] | (p[1] << 8))) / 32768.0f;
}

} // namespace

Resampler::Resampler(const PcmFormat& source, int outputRateHz)
    : m_channels(source.channels), m_sameRate(source.sampleRateHz == outputRateHz),
      m_step(static_cast<double>(source.sampleRateHz) / outputRateHz) {}

void Resampler::toStereo(const std::uint8_t* frame, float& left, float& right) const {
    if (m_channels == 1) {
        left = right = sampleAt(frame);
        return;
    }
    float sums[2] = {0.0f, 0.0f};
    for (int c = 0; c < m_channels; ++c) {
        sums[c % 2] += sampleAt(frame + 2 * c);
    }
    const int rightCount = m_channels / 2;
    const int leftCount = m_channels - rightCount;
    left = sums[0] / static_cast<float>(leftCount);
    right = sums[1] / static_cast<float>(rightCount);
}

void Resampler::convert(const std::uint8_t* bytes, std::size_t frames, std::vector<float>& out) {
    const std::size_t frameBytes = static_cast<std::size_t>(m_channels) * 2;
    if (m_sameRate) {
        out.reserve(out.size() + frames * 2);
        for (std::size_t i = 0; i < frames; ++i) {
            float left = 0.0f;
            float right = 0.0f;
            toStereo(bytes + i * frameBytes, left, right);
            out.push_back(left);
            out.push_back(right);
        }
        return;
    }
    out.reserve(out.size() + static_cast<std::size_t>(static_cast<double>(frames) / m_step) * 2 +
                4);
    for (std::size_t i = 0; i < frames; ++i) {
        float left = 0.0f;
        float right = 0.0f;
        toStereo(bytes + i * frameBytes, left, right);
        if (!m_havePrevious) {
            m_previousLeft = left;
            m_previousRight = right;
            m_havePrevious = true;
            continue;
        }
        while (m_position < 1.0) {
            const auto t = static_cast<float>(m_position);
            out.push_back(m_previousLeft + (left - m_previousLeft) * t);
            out.push_back(m_previousRight + (right - m_previousRight) * t);
            m_position += m_step;
        }
        m_position -= 1.0;
        m_previousLeft = left;
        m_previousRight = right;
    }
}

void Resampler::flush(std::vector<float>& out) {
    if (m_sameRate || !m_havePrevious) {
        return;
    }
    // The last input frame covers one input period of output, like every other frame.
    while (m_position < 1.0) {
        out.push_back(m_previousLeft);
        out.push_back(m_previousRight);
        m_position += m_step;
    }
    m_position -= 1.0;
    m_havePrevious = false;
}

} // namespace kxemu::platform::audio
