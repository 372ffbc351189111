// The MIDI player: keeps the whole MIDI file and, at every start, parses it again and plays it
// on a fresh sequencer of the platform's MIDI service, which renders into the host's mixer.
// The loop count has the media API's meaning (1 plays once, 3 three times, -1 without end);
// the player returns to PREFETCHED when the sequencer reports the end of the tune. With the
// complete toolkit the player plays each pass itself, so that every pass ends with its own
// END_OF_MEDIA event.
//
// The platform's sequencer carries its own synthesizer (FluidSynth renders where it
// sequences), so there is no separate synthesizer handle to open and connect.
#pragma once

#include "core/SharedRef.h"
#include "java/io.h"
#include "midp/media/private/PlayerBase.h"
#include "platform/audio/private/MidiSequence.h"

#include <memory>
#include <optional>

namespace kxemu::platform::audio {
class MidiSequencer;
}

namespace javax::microedition::media {

class PlayerImpl final : public PlayerBase, public std::enable_shared_from_this<PlayerImpl> {
public:
    // Reads the whole stream (a null stream gives an empty file that plays nothing).
    explicit PlayerImpl(std::shared_ptr<java::io::InputStream> stream);
    ~PlayerImpl() override;

    // Stops the MIDI player started last, if any.
    static void emuStopAllSounds();

    // Host inspection (tests, debugging): whether a sequencer is open.
    bool emuHasSequencer() const;

private:
    void startSound() override;
    void stopSound() override;
    void loopCountChanged(jint count) override;
    void setCurrent(bool current) override;
    std::shared_ptr<Player> sharedPlayer() override { return shared_from_this(); }
    jlong durationMicros() const override { return m_durationMicros; }
    void seekSound(jlong micros) override;
    void onEndOfTrack(kxemu::platform::audio::MidiSequencer& sequencer);

    const java::lang::Array<jbyte> m_data;
    std::optional<kxemu::platform::audio::MidiSequence> m_sequence;
    std::shared_ptr<kxemu::platform::audio::MidiSequencer> m_sequencer;
    jlong m_durationMicros = TIME_UNKNOWN;

    static inline kxemu::SharedRef<PlayerImpl> currentPlayerImpl;
};

} // namespace javax::microedition::media
