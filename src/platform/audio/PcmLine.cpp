// Conversion happens on the writer's thread (the Resampler changes rate and folds channels to
// the mixer's float stereo), so the audio thread only copies from the ring and scales.
#include "platform/audio/private/PcmLine.h"

#include <algorithm>
#include <cstring>

namespace kxemu::platform::audio {

namespace {

// A writer or drain that sees no playback progress for this long stops waiting: the device
// has stopped taking sound and blocking a thread for ever would help nobody.
constexpr auto kStallLimit = std::chrono::seconds(1);
constexpr auto kWaitSlice = std::chrono::milliseconds(10);
// Frames converted at a time: bounds the conversion buffer and the wait for room.
constexpr std::size_t kPieceFrames = 4096;

} // namespace

std::shared_ptr<PcmLine> PcmLine::open(const PcmFormat& format, const std::shared_ptr<Mixer>& mixer,
                                       int bufferFrames, std::string& error) {
    if (!isPlayable(format)) {
        error = "unsupported PCM format: " + std::to_string(format.sampleRateHz) + " Hz, " +
                std::to_string(format.channels) + " channels";
        return nullptr;
    }
    auto line =
        std::make_shared<PcmLine>(format, mixer->sampleRateHz(), std::max(bufferFrames, 64), mixer);
    mixer->add(line);
    return line;
}

PcmLine::PcmLine(const PcmFormat& format, int mixerRateHz, int bufferFrames,
                 std::weak_ptr<Mixer> mixer)
    : m_format(format), m_resampler(format, mixerRateHz), m_mixer(std::move(mixer)),
      m_ring(static_cast<std::size_t>(bufferFrames) * Mixer::kChannels, 0.0f) {
    m_partialFrame.reserve(m_format.frameBytes());
}

void PcmLine::start() {
    m_running.store(true);
    m_progress.notify_all();
}

void PcmLine::stop() {
    m_running.store(false);
    m_progress.notify_all();
}

void PcmLine::close() {
    if (m_closed.exchange(true)) {
        return;
    }
    m_running.store(false);
    if (auto mixer = m_mixer.lock()) {
        mixer->remove(this);
    }
    {
        // Taking the wait lock orders this notification after any waiter's last check.
        std::lock_guard lock(m_waitMutex);
    }
    m_progress.notify_all();
}

int PcmLine::queuedFrames() const {
    return static_cast<int>((m_writePos.load() - m_readPos.load()) / Mixer::kChannels);
}

std::size_t PcmLine::write(const std::uint8_t* bytes, std::size_t length) {
    std::lock_guard writer(m_writeMutex);
    const std::size_t frameBytes = m_format.frameBytes();
    std::size_t taken = 0;
    while (taken < length && !m_closed.load()) {
        const std::size_t takenBefore = taken;
        m_converted.clear();
        if (!m_partialFrame.empty()) {
            // Complete the frame left over from the last write first.
            const std::size_t use = std::min(frameBytes - m_partialFrame.size(), length - taken);
            m_partialFrame.insert(m_partialFrame.end(), bytes + taken, bytes + taken + use);
            taken += use;
            if (m_partialFrame.size() < frameBytes) {
                break;
            }
            m_resampler.convert(m_partialFrame.data(), 1, m_converted);
            m_partialFrame.clear();
        } else {
            const std::size_t frames = std::min((length - taken) / frameBytes, kPieceFrames);
            if (frames == 0) {
                m_partialFrame.assign(bytes + taken, bytes + length);
                taken = length;
                break;
            }
            m_resampler.convert(bytes + taken, frames, m_converted);
            taken += frames * frameBytes;
        }
        if (!push(m_converted.data(), m_converted.size())) {
            return takenBefore;
        }
    }
    return taken;
}

bool PcmLine::push(const float* samples, std::size_t count) {
    const std::size_t capacity = m_ring.size();
    auto lastProgress = std::chrono::steady_clock::now();
    while (count > 0) {
        if (m_closed.load()) {
            return false;
        }
        const std::uint64_t write = m_writePos.load(std::memory_order_relaxed);
        const std::uint64_t read = m_readPos.load(std::memory_order_acquire);
        const std::size_t room = capacity - static_cast<std::size_t>(write - read);
        if (room == 0) {
            std::unique_lock lock(m_waitMutex);
            if (!waitForProgress(lock, read, lastProgress)) {
                return false;
            }
            continue;
        }
        const std::size_t n = std::min(room, count);
        const std::size_t at = static_cast<std::size_t>(write % capacity);
        const std::size_t first = std::min(n, capacity - at);
        std::memcpy(m_ring.data() + at, samples, first * sizeof(float));
        std::memcpy(m_ring.data(), samples + first, (n - first) * sizeof(float));
        m_writePos.store(write + n, std::memory_order_release);
        samples += n;
        count -= n;
    }
    return true;
}

// Waits a slice for the mixer to take sound. False when the line closed or, while running, no
// sound was taken for kStallLimit. A stopped line waits until it is started or closed.
bool PcmLine::waitForProgress(std::unique_lock<std::mutex>& lock, std::uint64_t readBefore,
                              std::chrono::steady_clock::time_point& lastProgress) {
    m_progress.wait_for(lock, kWaitSlice,
                        [&] { return m_closed.load() || m_readPos.load() != readBefore; });
    if (m_closed.load()) {
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (m_readPos.load() != readBefore || !m_running.load()) {
        lastProgress = now;
        return true;
    }
    return now - lastProgress < kStallLimit;
}

void PcmLine::drain() {
    {
        std::lock_guard writer(m_writeMutex);
        if (!m_closed.load()) {
            // The resampler holds back its last input frame waiting for more; let it out.
            m_converted.clear();
            m_resampler.flush(m_converted);
            push(m_converted.data(), m_converted.size());
        }
    }
    auto lastProgress = std::chrono::steady_clock::now();
    std::unique_lock lock(m_waitMutex);
    for (;;) {
        const std::uint64_t read = m_readPos.load();
        if (m_closed.load() || !m_running.load() || read == m_writePos.load()) {
            return;
        }
        if (!waitForProgress(lock, read, lastProgress)) {
            return;
        }
    }
}

void PcmLine::mixInto(float* accumulator, int frames) {
    if (!m_running.load(std::memory_order_acquire)) {
        return;
    }
    const std::size_t capacity = m_ring.size();
    const std::uint64_t read = m_readPos.load(std::memory_order_relaxed);
    const std::uint64_t write = m_writePos.load(std::memory_order_acquire);
    const std::size_t n = std::min(static_cast<std::size_t>(write - read),
                                   static_cast<std::size_t>(frames) * Mixer::kChannels);
    if (n == 0) {
        return;
    }
    const float gain = m_volume.load(std::memory_order_relaxed);
    const std::size_t at = static_cast<std::size_t>(read % capacity);
    const std::size_t first = std::min(n, capacity - at);
    const float* ring = m_ring.data();
    for (std::size_t i = 0; i < first; ++i) {
        accumulator[i] += ring[at + i] * gain;
    }
    for (std::size_t i = first; i < n; ++i) {
        accumulator[i] += ring[i - first] * gain;
    }
    m_readPos.store(read + n, std::memory_order_release);
    m_progress.notify_all();
}

} // namespace kxemu::platform::audio
