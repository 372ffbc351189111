// The built-in game's music against its sound effects, as the mixer puts them out: the tune
// must be heard under the effects, and loud effects that overlap must not clip.
#include "platform/audio/private/AudioSystem.h"
#include "platform/audio/private/ByteSource.h"
#include "platform/audio/private/MidiSequence.h"
#include "platform/audio/private/MidiSequencer.h"
#include "platform/audio/private/MidiService.h"
#include "platform/audio/private/Mixer.h"
#include "platform/audio/private/PcmDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

using namespace kxemu::platform::audio;

namespace {

constexpr int kRateHz = 44100;

std::vector<std::uint8_t> gameSound(const std::string& name) {
    std::ifstream file(std::string(KX_SOURCE_DIR) + "/src/game/res/snd/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

double dbfs(double level) {
    return 20.0 * std::log10(std::max(level, 1e-9));
}

// RMS of the frames that carry sound (the tune's rests would lower it), full scale 1.0.
double rmsOfSound(const std::vector<float>& samples) {
    double sum = 0.0;
    std::size_t counted = 0;
    for (float s : samples) {
        if (std::fabs(s) > 1e-4f) {
            sum += static_cast<double>(s) * s;
            ++counted;
        }
    }
    return counted == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(counted));
}

// The game's tune rendered by the synthesizer for `seconds`, as the mixer receives it.
std::vector<float> renderTune(double seconds) {
    auto mixer = std::make_shared<Mixer>(kRateHz);
    MidiService service(mixer, AudioSystem::defaultSoundFontPath());
    std::string error;
    auto sequencer = service.openSequencer(error);
    EXPECT_NE(sequencer, nullptr) << error;
    if (sequencer == nullptr) {
        return {};
    }
    const auto bytes = gameSound("tune.mid");
    auto sequence = MidiSequence::parse(bytes.data(), bytes.size(), error);
    EXPECT_TRUE(sequence.has_value()) << error;
    sequencer->setSequence(std::move(*sequence));
    sequencer->setLoopCount(-1);
    sequencer->start();
    std::vector<float> out(static_cast<std::size_t>(seconds * kRateHz) * Mixer::kChannels, 0.0f);
    for (std::size_t at = 0; at < out.size(); at += Mixer::kMaxChunkFrames * Mixer::kChannels) {
        const auto frames =
            std::min<std::size_t>(Mixer::kMaxChunkFrames, (out.size() - at) / Mixer::kChannels);
        sequencer->mixInto(out.data() + at, static_cast<int>(frames));
    }
    sequencer->close();
    return out;
}

// A sound effect decoded to floats, full scale 1.0.
std::vector<float> decodeEffect(const std::string& name) {
    const auto bytes = gameSound(name);
    MemoryByteSource source(bytes.data(), bytes.size());
    std::string error;
    auto decoder = openPcmDecoder(source, error);
    EXPECT_NE(decoder, nullptr) << name << ": " << error;
    std::vector<float> out;
    if (decoder == nullptr) {
        return out;
    }
    std::vector<std::uint8_t> buffer(4096);
    while (const std::size_t got = decoder->read(buffer.data(), buffer.size())) {
        for (std::size_t i = 0; i + 1 < got; i += 2) {
            const auto sample = static_cast<std::int16_t>(buffer[i] | (buffer[i + 1] << 8));
            out.push_back(static_cast<float>(sample) / 32768.0f);
        }
    }
    return out;
}

// Plays a decoded effect into the mixer once, from its first sample.
class EffectInput final : public MixerInput {
public:
    explicit EffectInput(std::vector<float> samples, float gain)
        : m_samples(std::move(samples)), m_gain(gain) {}
    void mixInto(float* accumulator, int frames) override {
        const std::size_t wanted = static_cast<std::size_t>(frames) * Mixer::kChannels;
        for (std::size_t i = 0; i < wanted && m_at < m_samples.size(); ++i, ++m_at) {
            accumulator[i] += m_samples[m_at] * m_gain;
        }
    }

private:
    std::vector<float> m_samples;
    float m_gain;
    std::size_t m_at = 0;
};

// Mono to interleaved stereo, as the PCM lines hand sound to the mixer.
std::vector<float> toStereo(const std::vector<float>& mono) {
    std::vector<float> stereo;
    stereo.reserve(mono.size() * 2);
    for (float s : mono) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    return stereo;
}

} // namespace

TEST(SoundBalance, TheTuneSitsBetweenTheQuietestAndTheLoudestEffect) {
    const double music = dbfs(rmsOfSound(renderTune(8.0)));
    double quietest = 0.0;
    double loudest = -200.0;
    for (const char* effect : {"bounce.wav", "pearl.mp3", "crumble.mp3", "gameover.wav"}) {
        const double level = dbfs(rmsOfSound(decodeEffect(effect)));
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
    }
    // Heard under the effects (no more than 6 dB below the quietest), never above the loudest.
    EXPECT_GT(music, quietest - 6.0) << "tune " << music << " dBFS RMS";
    EXPECT_LT(music, loudest) << "tune " << music << " dBFS RMS";
}

TEST(SoundBalance, OverlappingEffectsAtFullScaleNeverReachIt) {
    // The loudest effect, normalised to full scale, started twice 5 ms apart over the tune.
    auto effect = decodeEffect("bounce.wav");
    ASSERT_FALSE(effect.empty());
    float peak = 0.0f;
    for (float s : effect) {
        peak = std::max(peak, std::fabs(s));
    }
    const auto stereo = toStereo(effect);
    Mixer mixer(kRateHz);
    mixer.add(std::make_shared<EffectInput>(stereo, 1.0f / peak));
    std::vector<std::int16_t> out(static_cast<std::size_t>(kRateHz) / 200 * Mixer::kChannels);
    mixer.render(out.data(), kRateHz / 200);
    mixer.add(std::make_shared<EffectInput>(stereo, 1.0f / peak));
    std::vector<std::int16_t> rest(stereo.size());
    mixer.render(rest.data(), static_cast<int>(stereo.size() / Mixer::kChannels));
    out.insert(out.end(), rest.begin(), rest.end());
    int loudest = 0;
    for (std::int16_t s : out) {
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    EXPECT_GT(loudest, 30000) << "the overlap should drive the limiter";
    EXPECT_LT(loudest, 32767);
}
