#include "media/support/AudioRig.h"
#include "platform/audio/private/AudioSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

using namespace std::chrono_literals;
using kxemu::platform::audio::AudioOptions;
using kxemu::platform::audio::AudioSystem;
using kxemu::platform::audio::PcmFormat;

namespace {

std::vector<std::uint8_t> tone(int rateHz, double seconds, double amplitude) {
    std::vector<std::uint8_t> bytes;
    const int frames = static_cast<int>(rateHz * seconds);
    for (int i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(amplitude * 32767.0 *
                                                 std::sin(2.0 * M_PI * 440.0 * i / rateHz));
        bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return bytes;
}

} // namespace

TEST(AudioSystem, DiskDriverWritesExactlyWhatTheMixerProduced) {
    std::vector<std::int16_t> recorded;
    {
        kxtest::AudioRig rig;
        ASSERT_EQ(rig.system().driverName(), "disk");
        EXPECT_TRUE(rig.system().problem().empty());
        std::string error;
        auto line = rig.system().openLine(PcmFormat{22050, 1}, error);
        ASSERT_NE(line, nullptr) << error;
        line->start();
        const auto bytes = tone(22050, 0.3, 0.5);
        line->write(bytes.data(), bytes.size());
        line->drain();
        line->close();
        std::this_thread::sleep_for(50ms);
        const auto bursts = rig.bursts();
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_NEAR(bursts[0].seconds(rig.rateHz()), 0.3, 0.01);
        recorded = rig.recorded();
        // Read the device's file back while the rig (and the file) still exist.
        std::ifstream file(rig.diskFile(), std::ios::binary);
        std::vector<char> raw((std::istreambuf_iterator<char>(file)), {});
        std::vector<std::int16_t> written(raw.size() / 2);
        std::memcpy(written.data(), raw.data(), written.size() * 2);
        // The monitor was attached after the device started, and SDL may not have written the
        // last period yet: align both on the first sound and compare what both hold.
        auto firstSound = [](const std::vector<std::int16_t>& v) {
            return std::find_if(v.begin(), v.end(), [](std::int16_t s) { return s != 0; });
        };
        const auto fileStart = firstSound(written);
        const auto monitorStart = firstSound(recorded);
        ASSERT_NE(fileStart, written.end());
        ASSERT_NE(monitorStart, recorded.end());
        const auto common = std::min(written.end() - fileStart, recorded.end() - monitorStart);
        EXPECT_GT(common, 44100 / 4 * 2); // at least 0.25 s of the 0.3 s tone
        EXPECT_TRUE(std::equal(fileStart, fileStart + common, monitorStart));
        EXPECT_GT(kxtest::peakOf(written), 15000);
    }
}

TEST(AudioSystem, WithoutADeviceItRunsSilentlyInRealTime) {
    AudioOptions options;
    options.driver = "silent";
    options.warmUpMidi = false;
    auto system = AudioSystem::create(options);
    EXPECT_EQ(system->driverName(), "silent");
    EXPECT_FALSE(system->problem().empty());
    std::string error;
    auto line = system->openLine(PcmFormat{44100, 2}, error);
    ASSERT_NE(line, nullptr);
    line->start();
    std::vector<std::uint8_t> bytes(44100 / 5 * 4, 0); // 0.2 s
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(line->write(bytes.data(), bytes.size()), bytes.size());
    line->drain();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    EXPECT_GT(seconds, 0.15);
    EXPECT_LT(seconds, 1.0);
    line->close();
}

TEST(AudioSystem, AnUnknownDriverFallsBackToTheSilentClock) {
    AudioOptions options;
    options.driver = "no-such-driver";
    options.warmUpMidi = false;
    auto system = AudioSystem::create(options);
    EXPECT_EQ(system->driverName(), "silent");
    EXPECT_FALSE(system->problem().empty());
}
