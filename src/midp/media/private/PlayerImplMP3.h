// The sampled player (WAV and MP3): decodes the resource stream to 16-bit PCM and feeds a PCM
// output line from a playback thread of its own, one thread and one line per start. The
// stream is marked at its top with a 10 MiB read limit so every pass can rewind to it.
//
// The playback thread's body is run(line, buffer) rather than a bare run(): each thread gets
// the line and transfer buffer of the start that made it, so it never touches another's.
#pragma once

#include "core/SharedRef.h"
#include "java/io.h"
#include "midp/media/private/PlayerBase.h"
#include "platform/audio/private/PcmFormat.h"

#include <atomic>
#include <memory>

namespace kxemu::platform::audio {
class PcmDecoder;
class PcmLine;
class RewindableSource;
} // namespace kxemu::platform::audio

namespace javax::microedition::media {

class PlayerImplMP3 final : public PlayerBase, public std::enable_shared_from_this<PlayerImplMP3> {
public:
    static constexpr jint EMU_MARK_LIMIT = 10485760; // 0xA00000
    static constexpr jint EMU_TRANSFER_BYTES = 4096;

    explicit PlayerImplMP3(std::shared_ptr<java::io::InputStream> stream);
    ~PlayerImplMP3() override;

    // Stops the sampled player started last, if any.
    static void emuStopAllSounds();

    // Host inspection (tests, debugging): playback threads of this player still running (a
    // stopped pass may still be draining).
    int emuRunningThreads() const { return m_runningThreads.load(); }

private:
    void startSound() override;
    void stopSound() override;
    void loopCountChanged(jint count) override;
    void setCurrent(bool current) override;
    std::shared_ptr<Player> sharedPlayer() override { return shared_from_this(); }
    jlong durationMicros() const override { return m_durationMicros; }
    void seekSound(jlong micros) override;
    // Decodes and drops up to `maxBytes` of PCM (whole frames); returns how many.
    std::uint64_t skipPcm(std::uint64_t maxBytes);
    // Decodes the whole sound once to learn its length, then rewinds.
    void measureDuration();
    // The next pass of a loop, started by the playback thread `finished` whose pass ended; it
    // starts only if that thread is still the active one.
    void startNextPass(const std::shared_ptr<java::lang::Thread>& finished);
    void run(const std::shared_ptr<kxemu::platform::audio::PcmLine>& line,
             java::lang::Array<jbyte> buffer);
    // Rewinds `in` to its mark and opens a new `din` over it. False with `error` set on failure.
    bool rewind(std::string& error);

    std::unique_ptr<kxemu::platform::audio::RewindableSource> in;
    kxemu::platform::audio::PcmFormat decodedFormat;
    std::unique_ptr<kxemu::platform::audio::PcmDecoder> din;
    std::shared_ptr<kxemu::platform::audio::PcmLine> line;
    java::lang::Array<jbyte> data;
    std::shared_ptr<java::lang::Thread> mp3Thread;
    std::atomic<int> m_runningThreads{0};
    jlong m_durationMicros = TIME_UNKNOWN;

    static inline kxemu::SharedRef<PlayerImplMP3> currentPlayerImpl;
};

} // namespace javax::microedition::media
