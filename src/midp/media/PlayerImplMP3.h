// The sampled player (WAV and MP3): decodes the resource stream to 16-bit PCM and feeds a PCM
// output line from a playback thread of its own, one thread and one line per start. The
// stream is marked at its top with a 10 MiB read limit so every pass can rewind to it.
//
// The playback thread's body is run(line, buffer) rather than a bare run(): each thread gets
// the line and transfer buffer of the start that made it, so it never touches another's.
#pragma once

#include "core/SharedRef.h"
#include "java/io.h"
#include "midp/media/Player.h"
#include "midp/media/control/VolumeControlImpl.h"
#include "platform/audio/PcmFormat.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace kxemu::platform::audio {
class PcmDecoder;
class PcmLine;
class RewindableSource;
} // namespace kxemu::platform::audio

namespace javax::microedition::media {

class PlayerImplMP3 final : public Player, public std::enable_shared_from_this<PlayerImplMP3> {
public:
    static constexpr jint EMU_MARK_LIMIT = 10485760; // 0xA00000
    static constexpr jint EMU_TRANSFER_BYTES = 4096;

    explicit PlayerImplMP3(std::shared_ptr<java::io::InputStream> stream);
    ~PlayerImplMP3() override;

    void realize() override;
    void prefetch() override;
    void start() override;
    void stop() override;
    void deallocate() override;
    void close() override;
    jlong setMediaTime(jlong now) override;
    jlong getMediaTime() override;
    jint getState() override;
    jlong getDuration() override;
    java::lang::String getContentType() override;
    void setLoopCount(jint count) override;
    void addPlayerListener(std::shared_ptr<PlayerListener> playerListener) override;
    void removePlayerListener(std::shared_ptr<PlayerListener> playerListener) override;
    std::shared_ptr<Control> getControl(const java::lang::String& controlType) override;
    java::lang::Array<std::shared_ptr<Control>> getControls() override;

    // Stops the sampled player started last, if any.
    static void emuStopAllSounds();

    // Host inspection (tests, debugging).
    jint emuGetLoopCount() const;
    // Playback threads of this player still running (a stopped pass may still be draining).
    int emuRunningThreads() const { return m_runningThreads.load(); }

private:
    // A start; `continuing` is the thread whose pass ended and asks for the next one, which
    // happens only if that thread is still the active one.
    void startPass(const std::shared_ptr<java::lang::Thread>& continuing);
    void run(const std::shared_ptr<kxemu::platform::audio::PcmLine>& line,
             java::lang::Array<jbyte> buffer);
    // Rewinds `in` to its mark and opens a new `din` over it. False with `error` set on failure.
    bool rewind(std::string& error);

    mutable std::recursive_mutex m_lock;
    jint state = UNREALIZED;
    std::unique_ptr<kxemu::platform::audio::RewindableSource> in;
    kxemu::platform::audio::PcmFormat decodedFormat;
    std::unique_ptr<kxemu::platform::audio::PcmDecoder> din;
    std::shared_ptr<kxemu::platform::audio::PcmLine> line;
    java::lang::Array<jbyte> data;
    jint loopCount = 0;
    std::shared_ptr<java::lang::Thread> mp3Thread;
    std::shared_ptr<control::VolumeControlImpl> volumeControl;
    std::atomic<int> m_runningThreads{0};

    static inline kxemu::SharedRef<PlayerImplMP3> currentPlayerImpl;
};

} // namespace javax::microedition::media
