// The MIDI player: keeps the whole MIDI file and, at every start, parses it again and plays it
// on a fresh sequencer of the platform's MIDI service, which renders into the host's mixer.
// The loop count has the media API's meaning (1 plays once, 3 three times, -1 without end);
// the player returns to PREFETCHED when the sequencer reports the end of the tune.
//
// The platform's sequencer carries its own synthesizer (FluidSynth renders where it
// sequences), so there is no separate synthesizer handle to open and connect.
#pragma once

#include "core/SharedRef.h"
#include "java/io.h"
#include "midp/media/Player.h"
#include "midp/media/control/VolumeControlImpl.h"
#include "platform/audio/MidiSequence.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace kxemu::platform::audio {
class MidiSequencer;
}

namespace javax::microedition::media {

class PlayerImpl final : public Player, public std::enable_shared_from_this<PlayerImpl> {
public:
    // Reads the whole stream (a null stream gives an empty file that plays nothing).
    explicit PlayerImpl(std::shared_ptr<java::io::InputStream> stream);
    ~PlayerImpl() override;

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

    // Stops the MIDI player started last, if any.
    static void emuStopAllSounds();

    // Host inspection (tests, debugging): the stored loop count and whether a sequencer is open.
    jint emuGetLoopCount() const;
    bool emuHasSequencer() const;

private:
    void startSound();
    void stopSound();
    void onEndOfTrack(kxemu::platform::audio::MidiSequencer& sequencer);

    mutable std::mutex m_lock;
    std::atomic<jint> state{UNREALIZED};
    java::lang::Array<jbyte> m_data;
    jint mLoopCount = 1;
    std::optional<kxemu::platform::audio::MidiSequence> m_sequence;
    std::shared_ptr<kxemu::platform::audio::MidiSequencer> m_sequencer;
    std::shared_ptr<control::VolumeControlImpl> volumeControl;

    static inline kxemu::SharedRef<PlayerImpl> currentPlayerImpl;
};

} // namespace javax::microedition::media
