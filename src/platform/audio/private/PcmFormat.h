// The PCM layouts the audio services exchange: signed 16-bit little-endian interleaved samples
// at some rate and channel count, the only sample type decoders deliver and lines accept.
#pragma once

#include <cstddef>

namespace kxemu::platform::audio {

struct PcmFormat {
    int sampleRateHz = 44100;
    int channels = 2;

    // Bytes of one frame (one sample for every channel).
    std::size_t frameBytes() const { return static_cast<std::size_t>(channels) * 2; }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

// Limits every decoder and line enforces, so that a hostile header cannot ask for absurd
// buffers or conversions.
inline constexpr int kMinSampleRateHz = 1000;
inline constexpr int kMaxSampleRateHz = 384000;
inline constexpr int kMaxChannels = 8;

inline bool isPlayable(const PcmFormat& format) {
    return format.sampleRateHz >= kMinSampleRateHz && format.sampleRateHz <= kMaxSampleRateHz &&
           format.channels >= 1 && format.channels <= kMaxChannels;
}

} // namespace kxemu::platform::audio
