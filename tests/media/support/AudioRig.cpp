/*
 * Captures what a live audio system plays and prints so that tests can measure it afterwards. The
 * constructor creates the system, then hangs a monitor on its mixer and a sink on the emulator.
 * Both callbacks append to buffers under one mutex, and the accessors return copies under the same
 * mutex, so a test can look while sound is still playing. The shared system, the emulator's flags
 * and the sink are process-wide, so rigs must not overlap.
 */
#include "media/support/AudioRig.h"

#include "host/Emulator.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace kxtest {

using kxemu::Emulator;
using kxemu::platform::audio::AudioOptions;
using kxemu::platform::audio::AudioSystem;

std::vector<Burst> findBursts(const std::vector<std::int16_t>& samples, int rateHz, int threshold,
                              int minGapMs) {
    std::vector<Burst> bursts;
    const std::size_t frames = samples.size() / 2;
    const std::size_t minGap = static_cast<std::size_t>(rateHz) * minGapMs / 1000;
    bool inBurst = false;
    std::size_t lastLoud = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        const int level = std::max(std::abs(samples[2 * f]), std::abs(samples[2 * f + 1]));
        if (level <= threshold) {
            continue;
        }
        // At 44100 Hz and 100 ms minGap is 4410: a loud frame up to 4410 frames after the last one
        // extends the burst, one 4411 frames after it starts a new burst.
        if (!inBurst || f - lastLoud > minGap) {
            bursts.push_back(Burst{f, f + 1, 0, level});
            inBurst = true;
        }
        bursts.back().endFrame = f + 1;
        bursts.back().peak = std::max(bursts.back().peak, level);
        lastLoud = f;
    }
    // Ten frames of exact zeros never occur inside a tone; only a dry line makes them.
    constexpr std::size_t kDryRun = 10;
    for (Burst& burst : bursts) {
        std::size_t run = 0;
        for (std::size_t f = burst.firstFrame; f < burst.endFrame; ++f) {
            if (samples[2 * f] == 0 && samples[2 * f + 1] == 0) {
                ++run;
                continue;
            }
            // A run is added when a non-zero frame ends it: nine zero frames add 0, ten add 10. No
            // run is left open at the end, because a burst's last frame is a loud one.
            burst.dryFrames += run >= kDryRun ? run : 0;
            run = 0;
        }
    }
    return bursts;
}

int peakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

std::vector<std::uint8_t> readDataFile(const std::string& name) {
    std::ifstream file(std::string(KX_SOURCE_DIR) + "/tests/media/data/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // The deadline is looked at after the condition, so even a zero timeout tests the
        // condition once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

AudioRig::AudioRig(const std::string& driver) {
    AudioOptions options;
    if (driver.empty()) {
        char pattern[] = "/tmp/kx_audio_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) {
            close(fd);
        }
        m_diskFile = pattern;
        // SDL picks its audio driver from the environment when audio starts, so both variables
        // must be set before the system is created.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_diskFile.c_str(), 1);
    } else {
        options.driver = driver;
    }
    m_system = AudioSystem::create(options);
    m_system->mixer().setMonitor([this](const std::int16_t* samples, int frames) {
        std::lock_guard lock(m_mutex);
        m_recorded.insert(m_recorded.end(), samples, samples + 2 * frames);
    });
    AudioSystem::setShared(m_system);
    Emulator::emuMIDletStarted = true;
    Emulator::emuShowDebugInfo = true;
    Emulator::setOutputSink([this](bool toError, const std::string& line) {
        std::lock_guard lock(m_mutex);
        (toError ? m_errors : m_log).push_back(line);
    });
}

AudioRig::~AudioRig() {
    // The sink and the monitor capture this rig, so both are detached before its buffers and mutex
    // go away. The disk file is removed only after the rig has let go of the system.
    Emulator::setOutputSink({});
    Emulator::emuShowDebugInfo = false;
    Emulator::emuMIDletStarted = false;
    AudioSystem::setShared(nullptr);
    m_system->mixer().setMonitor({});
    m_system.reset();
    if (!m_diskFile.empty()) {
        std::remove(m_diskFile.c_str());
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
}

std::vector<std::int16_t> AudioRig::recorded() const {
    std::lock_guard lock(m_mutex);
    return m_recorded;
}

void AudioRig::clearRecording() {
    std::lock_guard lock(m_mutex);
    m_recorded.clear();
}

std::vector<std::string> AudioRig::log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<std::string> AudioRig::errorLog() const {
    std::lock_guard lock(m_mutex);
    return m_errors;
}

void AudioRig::clearLog() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
    m_errors.clear();
}

int AudioRig::countLines(const std::string& line) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_log.begin(), m_log.end(), line));
}

} // namespace kxtest
