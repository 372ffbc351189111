// One MIDI sequencer: plays a parsed MIDI sequence from the top through its own FluidSynth
// synthesizer into the mixer, as many times as its loop count says, and reports the end of
// the tune to its listener on the MIDI service's thread.
#pragma once

#include "platform/audio/private/MidiSequence.h"
#include "platform/audio/private/Mixer.h"
#include "platform/audio/private/MixerInput.h"

#include <fluidsynth/types.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kxemu::platform::audio {

class MidiServiceCore;

class MidiSequencer final : public MixerInput, public std::enable_shared_from_this<MidiSequencer> {
public:
    // Use MidiService::openSequencer.
    struct Synth;
    MidiSequencer(std::shared_ptr<MidiServiceCore> core, std::weak_ptr<Mixer> mixer,
                  std::unique_ptr<Synth> synth);
    ~MidiSequencer() override;
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    // Called once, on the MIDI service's thread, when the last pass of the tune has ended.
    // Not called after stop() or close().
    using EndOfTrackListener = std::function<void(MidiSequencer&)>;
    void setEndOfTrackListener(EndOfTrackListener listener);

    void setSequence(MidiSequence sequence);
    // How many times the tune plays: 1 once, 3 three times, below 0 without end (0 counts as
    // 1). While playing, the count includes the pass being played.
    void setLoopCount(int count);
    int loopCount() const;

    // Plays the sequence from the top. False when the sequencer is closed or has no sequence.
    bool start();
    // Moves the tune under way to `tick` (applied at the next rendered block).
    void seek(int tick);
    // Stops playing and silences the synthesizer at once.
    void stop();
    // Stops and gives the synthesizer back; the sequencer cannot play again. Idempotent.
    void close();
    bool isOpen() const;
    bool isRunning() const;

    void mixInto(float* accumulator, int frames) override;

    // MIDI service thread: delivers a pending end of track to the listener.
    void deliverEndOfTrack();
    bool takeEndOfTrack() { return m_endPending.exchange(false); }

private:
    void deletePlayer();
    // Audio thread, after rendering: whether the last pass has played to its end.
    bool reachedEnd();
    // Audio thread: hands a seek asked for to FluidSynth once it accepts it.
    void applyPendingSeek();

    std::shared_ptr<MidiServiceCore> m_core;
    std::weak_ptr<Mixer> m_mixer;

    // Guards the synthesizer and player: the audio thread renders under it.
    mutable std::mutex m_renderMutex;
    std::unique_ptr<Synth> m_synth;
    fluid_player_t* m_player = nullptr;
    std::vector<float> m_scratch;
    MidiSequence m_sequence;
    int m_loopCount = 1;
    // Mirrors FluidSynth's count of passes after the current one (-1: without end).
    int m_passesAfterCurrent = 0;
    int m_lastTick = 0;
    bool m_endReported = false;
    int m_pendingSeekTick = -1; // none

    std::atomic<bool> m_endPending{false};
    std::mutex m_listenerMutex;
    EndOfTrackListener m_listener;
};

} // namespace kxemu::platform::audio
