// Sound benchmarks. BM_StartLatency: time from PlayerImplMP3::start() to the first non-silent
// sample leaving the mixer, on SDL's disk driver at 44.1 kHz with 512-frame periods.
// BM_MixerLoad: CPU time of rendering one 512-frame period (11.6 ms of sound) with one MIDI
// tune and eight PCM lines playing; its baseline renders the same period with no inputs. The
// share of one core is the time per period divided by 11.6 ms.
#include "host/Emulator.h"
#include "java/io.h"
#include "midp/media.h"
#include "midp/media/private/PlayerImplMP3.h"
#include "platform/audio/private/AudioSystem.h"
#include "platform/audio/private/MidiSequence.h"
#include "platform/audio/private/MidiSequencer.h"
#include "platform/audio/private/MidiService.h"
#include "platform/audio/private/Mixer.h"
#include "platform/audio/private/PcmLine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using namespace kxemu::platform::audio;
using Clock = std::chrono::steady_clock;

constexpr int kRateHz = 44100;
constexpr int kPeriodFrames = 512;

#ifndef KX_SOURCE_DIR
// Without a definition from the build, assets are looked up relative to the working directory, so
// the benchmark has to run from the source root.
#define KX_SOURCE_DIR "."
#endif

// A file that cannot be opened yields an empty vector rather than an error, because iterators over
// a failed stream compare equal to the end at once.
std::vector<std::uint8_t> readAsset(const char* name) {
    std::ifstream file(std::string(KX_SOURCE_DIR) + "/tests/media/data/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void BM_StartLatency(benchmark::State& state) {
    // Both variables have to be set before AudioSystem::create, since SDL looks at them when its
    // audio starts. The last argument overrides values already in the environment, and /dev/null
    // discards what the disk driver writes.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    AudioOptions options;
    options.warmUpMidi = false;
    auto system = AudioSystem::create(options);
    AudioSystem::setShared(system);
    std::atomic<Clock::rep> firstSound{0};
    // Samples are interleaved stereo, hence 2 * frames. Zero in firstSound means that nothing has
    // been heard yet, and the exchange succeeds only from zero, so later periods of the same sound
    // cannot overwrite the first time.
    system->mixer().setMonitor([&](const std::int16_t* samples, int frames) {
        for (int i = 0; i < 2 * frames; ++i) {
            if (samples[i] != 0) {
                Clock::rep expected = 0;
                firstSound.compare_exchange_strong(expected,
                                                   Clock::now().time_since_epoch().count());
                return;
            }
        }
    });
    const auto wav = readAsset("blip.wav");
    for (auto _ : state) {
        auto player = javax::microedition::media::Manager::createPlayer(
            std::make_shared<java::io::ByteArrayInputStream>(
                java::lang::Array<jbyte>(wav.begin(), wav.end())),
            "audio/wav");
        // The reset has to come before start(): done afterwards, it could erase a sound already
        // recorded and leave the loop below waiting.
        firstSound = 0;
        const auto started = Clock::now();
        player->start();
        // The coarse polling adds nothing to the result, because the time is taken inside the
        // monitor and not when this thread wakes.
        while (firstSound.load() == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const Clock::time_point heard{Clock::duration{firstSound.load()}};
        state.SetIterationTime(std::chrono::duration<double>(heard - started).count());
        player->stop();
        auto sampled = std::dynamic_pointer_cast<javax::microedition::media::PlayerImplMP3>(player);
        // Wait until the player's threads and mixer inputs are gone. A leftover tail would
        // otherwise count as the next iteration's first sound, just after the reset.
        while (sampled->emuRunningThreads() > 0 || system->mixer().inputCount() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The monitor refers to the local firstSound, so it is removed before that variable goes out
    // of scope.
    system->mixer().setMonitor({});
    AudioSystem::setShared(nullptr);
}
BENCHMARK(BM_StartLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A mixer with no output: the benchmark thread renders it directly and refills the lines.
void renderPeriods(benchmark::State& state, bool loaded) {
    auto mixer = std::make_shared<Mixer>(kRateHz);
    MidiService midi(mixer, AudioSystem::defaultSoundFontPath());
    // Without load these stay null and empty, so the refill loop and the closing steps at the end
    // do nothing for the baseline.
    std::shared_ptr<MidiSequencer> sequencer;
    std::vector<std::shared_ptr<PcmLine>> lines;
    // Eight effects at the rates games use, each a full-scale 440 Hz tone.
    const PcmFormat formats[] = {{8000, 1},  {11025, 1}, {16000, 1}, {22050, 1},
                                 {22050, 2}, {32000, 2}, {44100, 2}, {48000, 2}};
    std::vector<std::vector<std::uint8_t>> periods;
    if (loaded) {
        std::string error;
        const auto tune = readAsset("tune.mid");
        sequencer = midi.openSequencer(error);
        if (!sequencer) {
            state.SkipWithError(error.c_str());
            return;
        }
        sequencer->setSequence(*MidiSequence::parse(tune.data(), tune.size(), error));
        sequencer->setLoopCount(-1);
        sequencer->start();
        for (const PcmFormat& format : formats) {
            auto line = PcmLine::open(format, mixer, kRateHz / 10, error);
            line->start();
            lines.push_back(line);
            std::vector<std::uint8_t> period;
            // One mixer period at the line's own rate, rounded up so that a block covers what a
            // period uses: at 8000 Hz 8000 * 512 / 44100 gives 92, plus 1 is 93; at 48000 Hz it is
            // 558.
            const int frames = format.sampleRateHz * kPeriodFrames / kRateHz + 1;
            for (int i = 0; i < frames; ++i) {
                const auto s = static_cast<std::int16_t>(
                    16000 * std::sin(2.0 * M_PI * 440.0 * i / format.sampleRateHz));
                // Each channel gets the same sample, low byte first: -2 is stored as FE FF.
                for (int c = 0; c < format.channels; ++c) {
                    period.push_back(static_cast<std::uint8_t>(s & 0xFF));
                    period.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
                }
            }
            periods.push_back(std::move(period));
        }
    }
    std::vector<std::int16_t> out(static_cast<std::size_t>(kPeriodFrames) * 2);
    for (auto _ : state) {
        // Refilling is kept out of the measured time. A line with 1024 or more queued frames gets
        // nothing, which bounds its queue; otherwise it gets one block, periods[i] being the block
        // made for lines[i].
        state.PauseTiming();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i]->queuedFrames() < kPeriodFrames * 2) {
                lines[i]->write(periods[i].data(), periods[i].size());
            }
        }
        state.ResumeTiming();
        mixer->render(out.data(), kPeriodFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of processing per second of sound, in percent of one core.
    state.counters["core_%"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kPeriodFrames / kRateHz / 100.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (const auto& line : lines) {
        line->close();
    }
    if (sequencer) {
        sequencer->close();
    }
}
void BM_MixerLoad(benchmark::State& state) {
    renderPeriods(state, true);
}
BENCHMARK(BM_MixerLoad)->Unit(benchmark::kMicrosecond);

// The mixer and MidiService are constructed here too, but outside the timed loop in both
// benchmarks.
void BM_MixerLoad_Baseline(benchmark::State& state) {
    renderPeriods(state, false);
}
BENCHMARK(BM_MixerLoad_Baseline)->Unit(benchmark::kMicrosecond);

} // namespace
