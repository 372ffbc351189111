// Test rig for the sound tests: a real AudioSystem on SDL's `disk` driver (the mixed stream
// also lands in a temporary file), a recording of every frame that left the mixer, the
// host's log lines, and helpers that read sound back as bursts of tone.
#pragma once

#include "platform/audio/private/AudioSystem.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kxtest {

// A stretch of sound louder than the threshold, in mixer frames.
struct Burst {
    std::size_t firstFrame = 0;
    std::size_t endFrame = 0;
    // Frames inside the burst where the output fell to exact silence for a while: a line that
    // ran dry on a busy machine. They delay the sound but are not part of it.
    std::size_t dryFrames = 0;
    int peak = 0;
    // How long the burst's sound lasts, dry stretches left out.
    double seconds(int rateHz) const {
        return static_cast<double>(endFrame - firstFrame - dryFrames) / rateHz;
    }
};

// Bursts in interleaved stereo `samples`: runs of frames above `threshold` joined across
// quiet gaps shorter than `minGapMs` (a sine dips below any threshold at its zero crossings).
std::vector<Burst> findBursts(const std::vector<std::int16_t>& samples, int rateHz,
                              int threshold = 2000, int minGapMs = 100);
int peakOf(const std::vector<std::int16_t>& samples);

// The bytes of a file in tests/media/data.
std::vector<std::uint8_t> readDataFile(const std::string& name);

// Polls `condition` until it holds or `timeout` passes; returns whether it held.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class AudioRig {
public:
    // `driver` "" means SDL's disk driver writing to a temporary file.
    explicit AudioRig(const std::string& driver = "");
    ~AudioRig();
    AudioRig(const AudioRig&) = delete;
    AudioRig& operator=(const AudioRig&) = delete;

    kxemu::platform::audio::AudioSystem& system() { return *m_system; }
    const std::shared_ptr<kxemu::platform::audio::AudioSystem>& systemPtr() const {
        return m_system;
    }
    int rateHz() const { return m_system->mixer().sampleRateHz(); }
    const std::string& diskFile() const { return m_diskFile; }

    // Everything that left the mixer since the rig started or the last clear().
    std::vector<std::int16_t> recorded() const;
    void clearRecording();
    std::vector<Burst> bursts() const { return findBursts(recorded(), rateHz()); }

    // The host's output lines (debug log included) since the rig started or clearLog().
    std::vector<std::string> log() const;
    std::vector<std::string> errorLog() const;
    void clearLog();
    int countLines(const std::string& line) const;

private:
    std::string m_diskFile;
    std::shared_ptr<kxemu::platform::audio::AudioSystem> m_system;
    mutable std::mutex m_mutex;
    std::vector<std::int16_t> m_recorded;
    std::vector<std::string> m_log;
    std::vector<std::string> m_errors;
};

} // namespace kxtest
