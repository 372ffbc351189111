// One lock per player guards the stream, decoder, thread handle, state and loop count; the
// playback thread holds it to read one chunk and to decide what follows a pass, and writes to
// its line outside it, so stop() never waits for a blocking write.
#include "midp/media/private/PlayerImplMP3.h"

#include "core/Log.h"
#include "core/MidpConfig.h"
#include "midp/media/Manager.h"
#include "midp/media/private/StreamByteSource.h"
#include "platform/audio/private/AudioSystem.h"
#include "platform/audio/private/PcmDecoder.h"
#include "platform/audio/private/PcmLine.h"
#include "platform/audio/private/RewindableSource.h"

#include <algorithm>
#include <limits>

namespace javax::microedition::media {

using java::lang::String;
using java::lang::Thread;
using kxemu::platform::audio::openPcmDecoder;
using kxemu::platform::audio::PcmLine;
using kxemu::platform::audio::RewindableSource;

namespace {

// Counts a playback thread for as long as it runs.
class RunningThread {
public:
    explicit RunningThread(std::atomic<int>& count) : m_count(count) { ++m_count; }
    ~RunningThread() { --m_count; }
    RunningThread(const RunningThread&) = delete;
    RunningThread& operator=(const RunningThread&) = delete;

private:
    std::atomic<int>& m_count;
};

} // namespace

PlayerImplMP3::PlayerImplMP3(std::shared_ptr<java::io::InputStream> stream) : PlayerBase(0) {
    kxemu::Log::println("Player: Loading Mp3");
    in = std::make_unique<RewindableSource>(std::make_unique<StreamByteSource>(std::move(stream)));
    in->mark(EMU_MARK_LIMIT);
    std::string error;
    din = openPcmDecoder(*in, error);
    if (din) {
        decodedFormat = din->format();
        if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
            measureDuration();
        }
    } else {
        kxemu::Log::println("MP3 load exception: " + String(error));
    }
}

PlayerImplMP3::~PlayerImplMP3() = default;

// Decodes up to maxBytes and throws the result away, returning the bytes dropped. The count falls
// short when the sound ends first or when less than one frame is left to skip. Needs an open din.
std::uint64_t PlayerImplMP3::skipPcm(std::uint64_t maxBytes) {
    const std::size_t frameBytes = decodedFormat.frameBytes();
    java::lang::Array<jbyte> scratch(EMU_TRANSFER_BYTES);
    auto* bytes = reinterpret_cast<std::uint8_t*>(scratch.data());
    std::uint64_t skipped = 0;
    while (maxBytes - skipped >= frameBytes) {
        // Rounded down to whole frames: with 4-byte frames and 10002 bytes asked for, full reads
        // take 4096, 4096 and 1808, and the last 2 bytes are left.
        const auto chunk = static_cast<std::size_t>(
            std::min<std::uint64_t>(maxBytes - skipped, EMU_TRANSFER_BYTES) / frameBytes *
            frameBytes);
        const std::size_t n = din->read(bytes, chunk);
        if (n == 0) {
            break;
        }
        skipped += n;
    }
    return skipped;
}

void PlayerImplMP3::measureDuration() {
    const std::uint64_t frames =
        skipPcm(std::numeric_limits<std::uint64_t>::max()) / decodedFormat.frameBytes();
    std::string error;
    if (!rewind(error)) {
        kxemu::Log::println("MP3 load exception: " + String(error));
        return;
    }
    // Multiplied before dividing to keep fractions of a second: 66150 frames at 44100 Hz give
    // 1500000 microseconds.
    m_durationMicros = static_cast<jlong>(frames * 1000000 / decodedFormat.sampleRateHz);
}

// Rewinds and decodes up to the target frame: exact for every format the decoder reads.
void PlayerImplMP3::seekSound(jlong micros) {
    std::string error;
    if (!din || !rewind(error)) {
        return;
    }
    const auto frames = static_cast<std::uint64_t>(micros) * decodedFormat.sampleRateHz / 1000000;
    // At 44100 Hz with 4-byte frames, 1500000 microseconds is 66150 frames or 264600 bytes. run()
    // fetches din afresh for each chunk, so a pass under way goes on from the new place.
    skipPcm(frames * decodedFormat.frameBytes());
}

void PlayerImplMP3::startNextPass(const std::shared_ptr<Thread>& finished) {
    std::lock_guard lock(playerLock());
    // The lock was free while the finished thread drained its line, so a stop or a new start may
    // have come in between; then mp3Thread differs and no pass follows.
    if (mp3Thread == finished) {
        passEndedLocked();
        startLocked();
    }
}

void PlayerImplMP3::startSound() {
    kxemu::Log::println("Player::public void start()");
    if (mp3Thread) {
        stopLocked();
    }
    data = java::lang::Array<jbyte>(EMU_TRANSFER_BYTES);
    std::string error;
    if (!din) {
        kxemu::Log::println("MP3 Start Exception: no audio stream to play");
    } else if (auto opened = Manager::emuAudioSystem()->openLine(decodedFormat, error)) {
        line = opened;
        // The level is a linear volume: 50 halves the amplitude, 150 raises it by half.
        const float volume = static_cast<float>(volumeControl().getLevel()) / 100.0f;
        line->setVolume(std::max(volume, 0.0f));
        line->start();
        kxemu::Log::println("*** MP3 START");
        auto self = shared_from_this();
        mp3Thread =
            std::make_shared<Thread>([self, opened, buffer = data] { self->run(opened, buffer); });
        // Started after mp3Thread is stored, because run() plays only while that handle is its own
        // thread.
        mp3Thread->start();
    } else {
        kxemu::Log::println("MP3 Start Exception: " + String(error));
    }
}

void PlayerImplMP3::run(const std::shared_ptr<PcmLine>& passLine, java::lang::Array<jbyte> buffer) {
    RunningThread counted(m_runningThreads);
    const std::shared_ptr<Thread> self = Thread::currentThread();
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
    const auto capacity = static_cast<std::size_t>(buffer.length());
    std::string error;
    for (;;) {
        std::size_t n = 0;
        {
            std::lock_guard lock(playerLock());
            // stopSound() clears the handle rather than waiting for the thread, which notices here
            // before it touches din again.
            if (mp3Thread != self) {
                break;
            }
            n = din->read(bytes, capacity);
        }
        if (n == 0) {
            break;
        }
        passLine->write(bytes, n);
    }
    bool nextPass = false;
    {
        std::lock_guard lock(playerLock());
        const jint loopCount = loopCountLocked();
        // A count of 3 becomes 2, then 1, and the pass that finds 1 is the last: three passes. A
        // negative count stays as it is and repeats without end.
        if (mp3Thread == self && (loopCount < 0 || loopCount > 1)) {
            const jint remaining = loopCount > 1 ? loopCount - 1 : loopCount;
            setLoopCountLocked(remaining);
            kxemu::Log::println("loop: " + String::valueOf(remaining) + " " +
                                (in->markSupported() ? "true" : "false"));
            // Rewound in the same locked step as the ownership check, so it cannot pull the
            // decoder from under a newer pass.
            if (!rewind(error)) {
                passLine->close(); // a stream that cannot be rewound ends the playback quietly
                return;
            }
            nextPass = true;
        }
    }
    if (nextPass) {
        passLine->drain();
        passLine->close();
        startNextPass(self);
        return;
    }
    // Reached at the end of the last pass and also by a thread that was stopped or replaced, which
    // still has its own line to play out and close.
    passLine->drain();
    passLine->stop();
    passLine->close();
    kxemu::Log::println("ready for next play");
    std::lock_guard lock(playerLock());
    // Asked again since the drain ran without the lock; a thread no longer active must leave the
    // decoder and state alone.
    if (mp3Thread == self) {
        if (!rewind(error)) {
            return;
        }
        mp3Thread.reset();
        endedLocked();
    }
}

bool PlayerImplMP3::rewind(std::string& error) {
    if (!in->reset(error)) {
        return false;
    }
    // A decoder carries on from its own position, so the reset source needs a new one. If the
    // reset fails the old din stays; if opening fails din becomes null.
    din = openPcmDecoder(*in, error);
    return din != nullptr;
}

void PlayerImplMP3::stopSound() {
    if (!mp3Thread) {
        return;
    }
    // With the lock held, the old thread cannot read from the decoder rewound below: it checks
    // this handle first.
    mp3Thread.reset();
    kxemu::Log::println("Stop: ready for next play");
    std::string error;
    if (!rewind(error)) {
        kxemu::Log::println("Stop:" + String(error));
    }
}

// Takes effect at the end of the pass under way.
void PlayerImplMP3::loopCountChanged(jint /*count*/) {
    // Nothing to pass on: run() asks for the count after its read loop.
    kxemu::Log::println("Player::public void setLoopCount(int loops)");
}

void PlayerImplMP3::setCurrent(bool current) {
    currentPlayerImpl.set(current ? shared_from_this() : nullptr);
}

void PlayerImplMP3::emuStopAllSounds() {
    if (std::shared_ptr<PlayerImplMP3> player = currentPlayerImpl.get()) {
        player->stop();
    }
}

} // namespace javax::microedition::media
