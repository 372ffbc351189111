// The MIDI service: sequencers that play standard MIDI files through FluidSynth with the GM
// sound font, rendered into the host's mixer, and a thread of its own that tells their
// listeners when a tune has ended.
#pragma once

#include "platform/audio/private/Mixer.h"

#include <memory>
#include <string>
#include <thread>

namespace kxemu::platform::audio {

class MidiSequencer;
class MidiServiceCore;

class MidiService {
public:
    MidiService(std::shared_ptr<Mixer> mixer, const std::string& soundFontPath);
    ~MidiService();
    MidiService(const MidiService&) = delete;
    MidiService& operator=(const MidiService&) = delete;

    // A new open sequencer with a synthesizer of its own, connected to the mixer (its sound is
    // heard once it is started). Null with `error` set when no synthesizer can be made, for
    // instance when the sound font is missing.
    std::shared_ptr<MidiSequencer> openSequencer(std::string& error);
    // Sequencers opened and not yet closed.
    int openSequencerCount() const;
    // Loads one synthesizer ahead of the first tune (loading the sound font takes a while).
    void warmUp();

private:
    void deliverEvents();

    std::shared_ptr<Mixer> m_mixer;
    std::shared_ptr<MidiServiceCore> m_core;
    std::thread m_eventThread;
};

} // namespace kxemu::platform::audio
