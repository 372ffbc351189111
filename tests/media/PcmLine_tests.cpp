/*
 * Checks the mixer's summing and limiting, and the PCM line that feeds it, by calling
 * Mixer::render by hand, so that playback advances exactly as far as a test asks. Input comes from
 * constants or from lines opened with openLine, whose written bytes wait in a queue until a render
 * takes them. Where a write or a drain has to block, it runs on a second thread while the main
 * thread renders or closes the line to release it. Output is interleaved 16-bit stereo, and a
 * float level of 1.0 corresponds to 32768.
 */
#include "platform/audio/private/Mixer.h"
#include "platform/audio/private/PcmLine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace std::chrono_literals;
using kxemu::platform::audio::Mixer;
using kxemu::platform::audio::MixerInput;
using kxemu::platform::audio::PcmFormat;
using kxemu::platform::audio::PcmLine;

namespace {

// An input that adds a constant to every sample.
class ConstantInput final : public MixerInput {
public:
    explicit ConstantInput(float value) : m_value(value) {}
    void mixInto(float* accumulator, int frames) override {
        // Adds to the accumulator instead of assigning, so inputs mixed earlier stay in the sum.
        for (int i = 0; i < frames * Mixer::kChannels; ++i) {
            accumulator[i] += m_value;
        }
    }

private:
    float m_value;
};

// Lays samples out low byte first, the order the lines read: 1000 is 0x03E8 and becomes E8 03. The
// mask also cuts the sign bits of negative samples, so -1000 becomes 18 FC.
std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes;
    for (std::int16_t s : samples) {
        bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return bytes;
}

// A refused open fails the test with the line's own error text, but the null pointer is still
// returned, because EXPECT does not end the test.
std::shared_ptr<PcmLine> openLine(const std::shared_ptr<Mixer>& mixer, PcmFormat format,
                                  int bufferFrames) {
    std::string error;
    auto line = PcmLine::open(format, mixer, bufferFrames, error);
    EXPECT_NE(line, nullptr) << error;
    return line;
}

// Two samples per frame: rendering 4 frames gives the 8 values the tests compare with.
std::vector<std::int16_t> render(Mixer& mixer, int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    mixer.render(out.data(), frames);
    return out;
}

} // namespace

TEST(Mixer, SumsInputsAndLimitsLoudSumsBelowFullScale) {
    Mixer mixerObject(44100);
    Mixer* mixer = &mixerObject;
    auto a = std::make_shared<ConstantInput>(0.125f);
    auto b = std::make_shared<ConstantInput>(0.25f);
    EXPECT_EQ(render(*mixer, 4), std::vector<std::int16_t>(8, 0));
    mixer->add(a);
    mixer->add(b);
    // Adding the same input again must not count twice: the sum stays 0.125 + 0.25 = 0.375, and
    // 0.375 * 32768 = 12288.
    mixer->add(b);
    EXPECT_EQ(mixer->inputCount(), 2);
    // Below the knee the sum passes untouched.
    EXPECT_EQ(render(*mixer, 4), std::vector<std::int16_t>(8, 12288));
    // Above it, louder sums still come out louder, but none reaches full scale.
    auto loud = std::make_shared<ConstantInput>(0.5f);
    // The sum is now 0.875, which would be 28672 without the limiter; the result has to land
    // between half scale and that value.
    mixer->add(loud);
    const std::int16_t bent = render(*mixer, 4)[0];
    EXPECT_GT(bent, 16384);
    EXPECT_LT(bent, static_cast<std::int16_t>(0.875f * 32768.0f));
    auto overload = std::make_shared<ConstantInput>(4.0f);
    mixer->add(overload);
    const std::int16_t top = render(*mixer, 4)[0];
    EXPECT_GT(top, bent);
    EXPECT_LT(top, 32767);
    mixer->remove(overload.get());
    // With the overload gone, the sum is -6 + 0.875 = -5.125, so the negative side is held short
    // of full scale as well.
    auto negative = std::make_shared<ConstantInput>(-6.0f);
    mixer->add(negative);
    const std::int16_t bottom = render(*mixer, 4)[0];
    EXPECT_LT(bottom, -30000);
    EXPECT_GT(bottom, -32768);
    mixer->remove(negative.get());
    mixer->remove(loud.get());
    mixer->remove(a.get());
    // One input of 0.25 is left, and it is heard at 0.25 * 32768 = 8192 again: the limiter keeps
    // no trace of the loud sums.
    EXPECT_EQ(render(*mixer, 4), std::vector<std::int16_t>(8, 8192));
}

TEST(Mixer, LimiterCurveIsContinuousAndRisingAtTheKnee) {
    float previous = Mixer::softLimit(0.0f);
    for (float x = 0.001f; x <= 8.0f; x += 0.001f) {
        const float y = Mixer::softLimit(x);
        ASSERT_GE(y, previous) << "at " << x;
        // Inputs are 0.001 apart, so a curve with a slope of at most 1 rises by no more than that;
        // the extra 0.0001 absorbs float rounding. A jump where the knee begins would exceed it.
        ASSERT_LT(y - previous, 0.0011f) << "a step at " << x;
        ASSERT_LE(y, Mixer::kLimiterCeiling) << "at " << x;
        EXPECT_EQ(Mixer::softLimit(-x), -y);
        previous = y;
    }
}

TEST(Mixer, MonitorSeesEveryRenderedFrameInChunks) {
    Mixer mixerObject(44100);
    Mixer* mixer = &mixerObject;
    mixer->add(std::make_shared<ConstantInput>(0.125f));
    std::size_t seen = 0;
    int maxChunk = 0;
    // The callback writes to locals by reference, and they are read right after render returns, so
    // it must have run for every chunk by then. The level 0.125 appears as 4096.
    mixer->setMonitor([&](const std::int16_t* samples, int frames) {
        seen += static_cast<std::size_t>(frames);
        maxChunk = std::max(maxChunk, frames);
        EXPECT_EQ(samples[0], 4096);
    });
    render(*mixer, 3000);
    EXPECT_EQ(seen, 3000u);
    EXPECT_LE(maxChunk, Mixer::kMaxChunkFrames);
}

TEST(PcmLine, ConvertsRateAndChannelsToTheMixer) {
    auto mixer = std::make_shared<Mixer>(44100);
    // 22050 Hz mono at a constant level becomes twice as many stereo frames at that level.
    auto line = openLine(mixer, PcmFormat{22050, 1}, 8192);
    const auto bytes = pcm16(std::vector<std::int16_t>(1000, 8000));
    // The 1000 mono frames are 2000 bytes, and all of them have to be accepted in one call.
    EXPECT_EQ(line->write(bytes.data(), bytes.size()), bytes.size());
    EXPECT_EQ(render(*mixer, 100), std::vector<std::int16_t>(200, 0)) << "a stopped line is silent";
    line->start();
    // The silent render above must not have used up any queued frames, or fewer than 2000 would be
    // left to find here.
    const auto out = render(*mixer, 3000);
    int loudFrames = 0;
    for (std::size_t f = 0; f < 3000; ++f) {
        EXPECT_EQ(out[2 * f], out[2 * f + 1]);
        if (std::abs(out[2 * f] - 8000) <= 40) {
            ++loudFrames;
        }
    }
    // 1000 frames * 44100 / 22050 = 2000; the remaining third of the render is silence. The slack
    // allows for a few frames at the edges of the signal.
    EXPECT_NEAR(loudFrames, 2000, 40);
}

TEST(PcmLine, VolumeScalesLinearly) {
    auto mixer = std::make_shared<Mixer>(48000);
    auto line = openLine(mixer, PcmFormat{48000, 2}, 4096);
    // 2000 samples are 1000 stereo frames, and the four renders below take 400, so the line does
    // not run dry between volumes.
    const auto bytes = pcm16(std::vector<std::int16_t>(2000, 10000));
    line->write(bytes.data(), bytes.size());
    line->start();
    const std::pair<float, int> cases[] = {{1.0f, 10000}, {0.5f, 5000}, {1.5f, 15000}, {0.0f, 0}};
    for (const auto& [volume, expected] : cases) {
        line->setVolume(volume);
        const auto out = render(*mixer, 100);
        EXPECT_NEAR(out[50], expected, 2) << volume;
    }
}

TEST(PcmLine, KeepsPartialFramesForTheNextWrite) {
    auto mixer = std::make_shared<Mixer>(44100);
    auto line = openLine(mixer, PcmFormat{44100, 2}, 4096);
    const auto bytes = pcm16({1000, -1000, 2000, -2000, 3000, -3000});
    // A stereo frame is 4 bytes. The pieces end at bytes 3, 9 and 12, so the first stops inside a
    // sample and the second one byte into the third frame. Losing or padding a leftover would
    // shift every later sample. The fourth frame rendered finds the queue empty and is zero.
    line->write(bytes.data(), 3);
    line->write(bytes.data() + 3, 6);
    line->write(bytes.data() + 9, 3);
    line->start();
    const auto out = render(*mixer, 4);
    EXPECT_EQ(out, (std::vector<std::int16_t>{1000, -1000, 2000, -2000, 3000, -3000, 0, 0}));
}

TEST(PcmLine, WriteBlocksWhileFullAndCloseReleasesIt) {
    auto mixer = std::make_shared<Mixer>(44100);
    auto line = openLine(mixer, PcmFormat{44100, 2}, 1000);
    line->start();
    const auto bytes = pcm16(std::vector<std::int16_t>(2 * 3000, 100));
    std::atomic<std::size_t> written{0};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        written = line->write(bytes.data(), bytes.size());
        done = true;
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(done.load()) << "3000 frames do not fit a 1000-frame buffer";
    EXPECT_EQ(line->queuedFrames(), 1000);
    // Makes room for the second thousand frames; the last thousand still has to wait, so the
    // writer stays blocked.
    render(*mixer, 1000);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(done.load());
    // Has to come before join: nothing renders any more, so close is what can wake the writer. The
    // interrupted write then returns the smaller count it got through.
    line->close();
    writer.join();
    EXPECT_LT(written.load(), bytes.size());
    EXPECT_EQ(mixer->inputCount(), 0);
    EXPECT_EQ(line->write(bytes.data(), 4), 0u);
}

TEST(PcmLine, DrainWaitsUntilEverythingWasPlayed) {
    auto mixer = std::make_shared<Mixer>(44100);
    auto line = openLine(mixer, PcmFormat{44100, 2}, 4096);
    line->start();
    const auto bytes = pcm16(std::vector<std::int16_t>(2 * 2048, 100));
    line->write(bytes.data(), bytes.size());
    std::atomic<bool> drained{false};
    std::thread drainer([&] {
        line->drain();
        drained = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(drained.load());
    // Plays half of the 2048 queued frames, which must not be enough to end the drain.
    render(*mixer, 1024);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(drained.load());
    render(*mixer, 1024);
    drainer.join();
    EXPECT_EQ(line->queuedFrames(), 0);
    // A stopped line does not wait.
    line->write(bytes.data(), bytes.size());
    line->stop();
    line->drain();
    // Stopping keeps the queue, so the frames are still there. The drain above runs on the main
    // thread and would hang the test if it waited.
    EXPECT_EQ(line->queuedFrames(), 2048);
}

TEST(PcmLine, RefusesFormatsItCannotPlay) {
    auto mixer = std::make_shared<Mixer>(44100);
    // A zero rate, zero channels, too many channels and too high a rate each have to give a null
    // line and an error text.
    for (PcmFormat format :
         {PcmFormat{0, 2}, PcmFormat{44100, 0}, PcmFormat{44100, 9}, PcmFormat{10000000, 1}}) {
        std::string error;
        EXPECT_EQ(PcmLine::open(format, mixer, 1024, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    // A refused open must leave nothing registered with the mixer.
    EXPECT_EQ(mixer->inputCount(), 0);
}
