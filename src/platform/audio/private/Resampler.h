// Format conversion for PCM lines: 16-bit little-endian PCM of any rate and channel count to
// the mixer's float stereo at its rate. Channels are folded to stereo (even-numbered channels
// to the left, odd-numbered to the right; mono to both), the rate changed by linear
// interpolation. It holds back at most one input frame, which flush() lets out.
#pragma once

#include "platform/audio/private/PcmFormat.h"

#include <cstdint>
#include <vector>

namespace kxemu::platform::audio {

class Resampler {
public:
    Resampler(const PcmFormat& source, int outputRateHz);

    // Converts `frames` whole frames at `bytes`, appending interleaved stereo samples to `out`.
    void convert(const std::uint8_t* bytes, std::size_t frames, std::vector<float>& out);
    // Appends the output still owed for the input converted so far.
    void flush(std::vector<float>& out);

private:
    void toStereo(const std::uint8_t* frame, float& left, float& right) const;

    const int m_channels;
    const bool m_sameRate;
    // Input frames per output frame.
    const double m_step;
    // Where the next output frame lies between the previous input frame (0) and the next (1).
    double m_position = 0.0;
    float m_previousLeft = 0.0f;
    float m_previousRight = 0.0f;
    bool m_havePrevious = false;
};

} // namespace kxemu::platform::audio
