#include "media/support/AudioRig.h"
#include "platform/audio/private/Mp3Decoder.h"
#include "platform/audio/private/PcmDecoder.h"
#include "platform/audio/private/WavDecoder.h"

#include <gtest/gtest.h>

#include <cmath>

using kxemu::platform::audio::MemoryByteSource;
using kxemu::platform::audio::openPcmDecoder;
using kxemu::platform::audio::PcmFormat;

namespace {

struct Decoded {
    PcmFormat format;
    std::vector<std::int16_t> samples;
    std::string error;
};

Decoded decode(const std::vector<std::uint8_t>& bytes, std::size_t chunk = 4096) {
    MemoryByteSource source(bytes.data(), bytes.size());
    Decoded result;
    auto decoder = openPcmDecoder(source, result.error);
    if (!decoder) {
        return result;
    }
    result.format = decoder->format();
    std::vector<std::uint8_t> buffer(chunk);
    while (std::size_t n = decoder->read(buffer.data(), buffer.size())) {
        EXPECT_EQ(n % result.format.frameBytes(), 0u);
        for (std::size_t i = 0; i + 1 < n; i += 2) {
            result.samples.push_back(static_cast<std::int16_t>(buffer[i] | (buffer[i + 1] << 8)));
        }
    }
    return result;
}

// The burst every asset holds: 0.25 s of 440 Hz at half scale, then 0.15 s of silence.
double expectedBurst(std::size_t frame, int rateHz) {
    const double t = static_cast<double>(frame) / rateHz;
    if (t >= 0.25) {
        return 0.0;
    }
    const double fade = std::min({1.0, t / 0.005, (0.25 - t) / 0.005});
    return 0.5 * fade * std::sin(2.0 * M_PI * 440.0 * t) * 32767.0;
}

// Root-mean-square difference between the decoded first channel and the burst, as a fraction
// of full scale.
double errorAgainstBurst(const Decoded& d) {
    const std::size_t channels = static_cast<std::size_t>(d.format.channels);
    const std::size_t frames = d.samples.size() / channels;
    double sum = 0.0;
    for (std::size_t f = 0; f < frames; ++f) {
        const double diff = d.samples[f * channels] - expectedBurst(f, d.format.sampleRateHz);
        sum += diff * diff;
    }
    return std::sqrt(sum / static_cast<double>(frames)) / 32768.0;
}

} // namespace

TEST(PcmDecoder, EveryAssetDecodesToTheBurst) {
    struct Case {
        const char* file;
        PcmFormat format;
        double maxError;
    };
    const Case cases[] = {
        {"blip.wav", {22050, 1}, 0.0005},     {"blip_u8.wav", {11025, 1}, 0.006},
        {"blip_s24.wav", {22050, 1}, 0.0005}, {"blip_s32.wav", {11025, 2}, 0.0005},
        {"blip_f32.wav", {22050, 1}, 0.0005}, {"blip_f64.wav", {11025, 1}, 0.0005},
        {"blip_ima.wav", {22050, 1}, 0.01},   {"blip_ms.wav", {22050, 1}, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (std::size_t chunk : {std::size_t{4096}, std::size_t{7}}) {
            const Decoded d = decode(kxtest::readDataFile(c.file), chunk);
            ASSERT_TRUE(d.error.empty()) << d.error;
            EXPECT_EQ(d.format, c.format);
            const double frames = static_cast<double>(d.samples.size()) / c.format.channels;
            // ADPCM encoders pad the last block: up to a few hundred frames more.
            EXPECT_NEAR(frames / c.format.sampleRateHz, 0.405, 0.01);
            EXPECT_LT(errorAgainstBurst(d), c.maxError);
        }
    }
}

TEST(PcmDecoder, Mp3DecodesGaplesslyToTheBurst) {
    const Decoded d = decode(kxtest::readDataFile("blip.mp3"));
    ASSERT_TRUE(d.error.empty()) << d.error;
    EXPECT_EQ(d.format, (PcmFormat{44100, 2}));
    // The encoder's delay and padding are trimmed by the LAME tag: 0.4 s, give or take.
    EXPECT_NEAR(static_cast<double>(d.samples.size()) / 2 / 44100, 0.4, 0.005);
    EXPECT_LT(errorAgainstBurst(d), 0.02);
}

TEST(PcmDecoder, RefusesDataThatIsNoSound) {
    std::vector<std::uint8_t> wav = kxtest::readDataFile("blip.wav");
    auto patched = [&wav](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> copy = wav;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
        return copy;
    };
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'}},
        {"WAV header only", std::vector<std::uint8_t>(wav.begin(), wav.begin() + 12)},
        {"WAV cut in the fmt chunk", std::vector<std::uint8_t>(wav.begin(), wav.begin() + 30)},
        {"zero channels", patched(22, {0, 0})},
        {"twelve channels", patched(22, {12, 0})},
        {"zero rate", patched(24, {0, 0, 0, 0})},
        {"huge rate", patched(24, {0, 0, 0, 0x7F})},
        {"12-bit samples", patched(34, {12, 0})},
        {"unknown encoding", patched(20, {0x55, 0x77})},
        {"MIDI file", kxtest::readDataFile("tune.mid")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const Decoded d = decode(bytes);
        EXPECT_FALSE(d.error.empty());
    }
}

TEST(PcmDecoder, TruncatedOrDamagedDataEndsTheSoundEarly) {
    for (const char* file :
         {"blip.wav", "blip_s24.wav", "blip_f32.wav", "blip_ima.wav", "blip_ms.wav", "blip.mp3"}) {
        SCOPED_TRACE(file);
        std::vector<std::uint8_t> bytes = kxtest::readDataFile(file);
        const std::size_t full = decode(bytes).samples.size();
        bytes.resize(bytes.size() / 2);
        const Decoded half = decode(bytes);
        ASSERT_TRUE(half.error.empty()) << half.error;
        EXPECT_GT(half.samples.size(), full / 4);
        EXPECT_LT(half.samples.size(), full);
        // Garbage in the middle: the decoder resynchronises or stops; it never fails.
        std::vector<std::uint8_t> damaged = kxtest::readDataFile(file);
        for (std::size_t i = damaged.size() / 3; i < damaged.size() / 2; ++i) {
            damaged[i] = static_cast<std::uint8_t>(i * 151);
        }
        EXPECT_TRUE(decode(damaged).error.empty());
    }
}
