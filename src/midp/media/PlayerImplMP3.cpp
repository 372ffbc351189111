// One lock per player guards the stream, decoder, thread handle, state and loop count; the
// playback thread holds it to read one chunk and to decide what follows a pass, and writes to
// its line outside it, so stop() never waits for a blocking write.
#include "midp/media/PlayerImplMP3.h"

#include "core/Log.h"
#include "midp/media/Manager.h"
#include "midp/media/StreamByteSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/PcmDecoder.h"
#include "platform/audio/PcmLine.h"
#include "platform/audio/RewindableSource.h"

#include <algorithm>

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

PlayerImplMP3::PlayerImplMP3(std::shared_ptr<java::io::InputStream> stream)
    : volumeControl(std::make_shared<control::VolumeControlImpl>()) {
    kxemu::Log::println("Player: Loading Mp3");
    in = std::make_unique<RewindableSource>(std::make_unique<StreamByteSource>(std::move(stream)));
    in->mark(EMU_MARK_LIMIT);
    std::string error;
    din = openPcmDecoder(*in, error);
    if (din) {
        decodedFormat = din->format();
    } else {
        kxemu::Log::println("MP3 load exception: " + String(error));
    }
}

PlayerImplMP3::~PlayerImplMP3() = default;

void PlayerImplMP3::realize() {
    kxemu::Log::println("Player::public void realize()");
    std::lock_guard lock(m_lock);
    state = REALIZED;
}

void PlayerImplMP3::prefetch() {
    kxemu::Log::println("Player::public void prefetch()");
    std::lock_guard lock(m_lock);
    state = PREFETCHED;
}

void PlayerImplMP3::start() {
    startPass(nullptr);
}

void PlayerImplMP3::startPass(const std::shared_ptr<Thread>& continuing) {
    std::lock_guard lock(m_lock);
    if (continuing && mp3Thread != continuing) {
        return; // stopped or restarted while the last pass drained
    }
    kxemu::Log::println("Player::public void start()");
    if (mp3Thread) {
        stop();
    }
    data = java::lang::Array<jbyte>(EMU_TRANSFER_BYTES);
    std::string error;
    if (!din) {
        kxemu::Log::println("MP3 Start Exception: no audio stream to play");
    } else if (auto opened = Manager::emuAudioSystem()->openLine(decodedFormat, error)) {
        line = opened;
        // The level is a linear volume: 50 halves the amplitude, 150 raises it by half.
        const float volume = static_cast<float>(volumeControl->getLevel()) / 100.0f;
        line->setVolume(std::max(volume, 0.0f));
        line->start();
        kxemu::Log::println("*** MP3 START");
        auto self = shared_from_this();
        mp3Thread =
            std::make_shared<Thread>([self, opened, buffer = data] { self->run(opened, buffer); });
        mp3Thread->start();
    } else {
        kxemu::Log::println("MP3 Start Exception: " + String(error));
    }
    state = STARTED;
    currentPlayerImpl.set(shared_from_this());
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
            std::lock_guard lock(m_lock);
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
        std::lock_guard lock(m_lock);
        if (mp3Thread == self && (loopCount < 0 || loopCount > 1)) {
            if (loopCount > 1) {
                --loopCount;
            }
            kxemu::Log::println("loop: " + String::valueOf(loopCount) + " " +
                                (in->markSupported() ? "true" : "false"));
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
        startPass(self);
        return;
    }
    passLine->drain();
    passLine->stop();
    passLine->close();
    kxemu::Log::println("ready for next play");
    std::lock_guard lock(m_lock);
    if (mp3Thread == self) {
        if (!rewind(error)) {
            return;
        }
        mp3Thread.reset();
        state = PREFETCHED;
    }
}

bool PlayerImplMP3::rewind(std::string& error) {
    if (!in->reset(error)) {
        return false;
    }
    din = openPcmDecoder(*in, error);
    return din != nullptr;
}

void PlayerImplMP3::stop() {
    kxemu::Log::println("Player::stop()");
    {
        std::lock_guard lock(m_lock);
        if (mp3Thread) {
            mp3Thread.reset();
            kxemu::Log::println("Stop: ready for next play");
            std::string error;
            if (!rewind(error)) {
                kxemu::Log::println("Stop:" + String(error));
            }
        }
        state = PREFETCHED;
    }
    currentPlayerImpl.set(nullptr);
}

void PlayerImplMP3::deallocate() {
    kxemu::Log::println("Player::public void deallocate()");
    std::lock_guard lock(m_lock);
    state = REALIZED;
}

void PlayerImplMP3::close() {
    kxemu::Log::println("Player::close()");
    std::lock_guard lock(m_lock);
    stop();
    state = CLOSED;
}

jlong PlayerImplMP3::setMediaTime(jlong /*now*/) {
    return 0;
}

jlong PlayerImplMP3::getMediaTime() {
    return 0;
}

jint PlayerImplMP3::getState() {
    std::lock_guard lock(m_lock);
    return state;
}

jlong PlayerImplMP3::getDuration() {
    return 0;
}

String PlayerImplMP3::getContentType() {
    return "";
}

void PlayerImplMP3::setLoopCount(jint count) {
    {
        std::lock_guard lock(m_lock);
        loopCount = count;
    }
    kxemu::Log::println("Player::public void setLoopCount(int loops)");
}

void PlayerImplMP3::addPlayerListener(std::shared_ptr<PlayerListener> /*playerListener*/) {}

void PlayerImplMP3::removePlayerListener(std::shared_ptr<PlayerListener> /*playerListener*/) {}

std::shared_ptr<Control> PlayerImplMP3::getControl(const String& controlType) {
    return controlType.equals("VolumeControl") ? volumeControl : nullptr;
}

java::lang::Array<std::shared_ptr<Control>> PlayerImplMP3::getControls() {
    return nullptr;
}

void PlayerImplMP3::emuStopAllSounds() {
    if (std::shared_ptr<PlayerImplMP3> player = currentPlayerImpl.get()) {
        player->stop();
    }
}

jint PlayerImplMP3::emuGetLoopCount() const {
    std::lock_guard lock(m_lock);
    return loopCount;
}

} // namespace javax::microedition::media
