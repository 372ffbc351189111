// A PCM output line: 16-bit PCM of any rate and channel count, converted to the mixer's format
// and queued in a bounded buffer that the mixer drains in real time. One thread writes; the
// mixer reads on the audio thread; any thread may start, stop, drain or close it.
#pragma once

#include "platform/audio/private/Mixer.h"
#include "platform/audio/private/MixerInput.h"
#include "platform/audio/private/PcmFormat.h"
#include "platform/audio/private/Resampler.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kxemu::platform::audio {

class PcmLine final : public MixerInput, public std::enable_shared_from_this<PcmLine> {
public:
    // Opens a line for `format` on `mixer` with room for `bufferFrames` mixer frames. The line
    // starts stopped: written sound is queued but not heard until start(). Null with `error`
    // set when the format is outside the playable range.
    static std::shared_ptr<PcmLine> open(const PcmFormat& format,
                                         const std::shared_ptr<Mixer>& mixer, int bufferFrames,
                                         std::string& error);

    PcmLine(const PcmFormat& format, int mixerRateHz, int bufferFrames, std::weak_ptr<Mixer> mixer);
    PcmLine(const PcmLine&) = delete;
    PcmLine& operator=(const PcmLine&) = delete;

    const PcmFormat& format() const { return m_format; }

    void start();
    // Pauses playback; queued sound stays queued.
    void stop();
    bool isRunning() const { return m_running.load(); }
    bool isOpen() const { return !m_closed.load(); }

    // Queues `length` bytes of PCM (partial frames are kept for the next write). Blocks while
    // the buffer is full; returns the bytes taken, fewer only when the line is closed meanwhile
    // or the mixer stops taking sound for longer than a second (a piece of up to 4096 frames
    // not queued whole then counts as not taken).
    std::size_t write(const std::uint8_t* bytes, std::size_t length);
    // Blocks until everything written has been played. Returns at once on a stopped or closed
    // line, and gives up when the mixer stops taking sound.
    void drain();
    // Leaves the mixer for good and releases a blocked writer; later writes take nothing.
    void close();

    // Linear gain applied while mixing: 1 is unchanged, 0 silent, 1.5 half as loud again.
    void setVolume(float linear) { m_volume.store(linear); }
    float volume() const { return m_volume.load(); }

    // Mixer frames queued and not yet played.
    int queuedFrames() const;

    void mixInto(float* accumulator, int frames) override;

private:
    bool push(const float* samples, std::size_t count);
    bool waitForProgress(std::unique_lock<std::mutex>& lock, std::uint64_t readBefore,
                         std::chrono::steady_clock::time_point& lastProgress);

    const PcmFormat m_format;
    Resampler m_resampler;
    const std::weak_ptr<Mixer> m_mixer;

    // Ring of interleaved stereo floats; positions count samples since the line opened.
    std::vector<float> m_ring;
    std::atomic<std::uint64_t> m_writePos{0};
    std::atomic<std::uint64_t> m_readPos{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_closed{false};
    std::atomic<float> m_volume{1.0f};

    // Serialises writers and guards the resampler and the buffers below.
    std::mutex m_writeMutex;
    std::vector<std::uint8_t> m_partialFrame;
    std::vector<float> m_converted;
    // Pairs with m_progress for the blocking waits of write and drain.
    std::mutex m_waitMutex;
    std::condition_variable m_progress;
};

} // namespace kxemu::platform::audio
