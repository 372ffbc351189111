// Private to the MIDI service and its sequencers: the FluidSynth settings, the pool of loaded
// synthesizers and the end-of-track signal from the audio thread to the service's thread.
#pragma once

#include "platform/audio/private/MidiSequencer.h"

#include <fluidsynth.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kxemu::platform::audio {

struct FluidSynthDeleter {
    void operator()(fluid_synth_t* synth) const;
};
using FluidSynthPtr = std::unique_ptr<fluid_synth_t, FluidSynthDeleter>;

struct MidiSequencer::Synth {
    FluidSynthPtr synth;
};

class MidiServiceCore {
public:
    MidiServiceCore(int sampleRateHz, std::string soundFontPath);
    ~MidiServiceCore();
    MidiServiceCore(const MidiServiceCore&) = delete;
    MidiServiceCore& operator=(const MidiServiceCore&) = delete;

    // An idle synthesizer with the sound font loaded, from the pool or made now. Null with
    // `error` set when FluidSynth or the sound font cannot be loaded.
    FluidSynthPtr takeSynth(std::string& error);
    // Back to the pool after a sequencer closes (reset to its power-on state).
    void returnSynth(FluidSynthPtr synth);
    // Loads one synthesizer into the pool if it is empty.
    void warmUp();

    void registerSequencer(const std::shared_ptr<MidiSequencer>& sequencer);
    void unregisterSequencer(const MidiSequencer* sequencer);
    int openSequencerCount() const;
    // Sequencers whose end of track is waiting to be delivered.
    std::vector<std::shared_ptr<MidiSequencer>> takeEnded();

    // Audio thread: a sequencer reached its end; wakes the service's thread. Lock-free.
    void signalEndOfTrack();
    // Service thread: waits for a signal or for quit(); false once quit.
    bool waitForSignal();
    void quit();

private:
    FluidSynthPtr makeSynth(std::string& error);

    const std::string m_soundFontPath;
    fluid_settings_t* m_settings = nullptr;

    std::mutex m_poolMutex;
    std::condition_variable m_poolChanged;
    std::vector<FluidSynthPtr> m_pool;
    bool m_warmingUp = false;

    mutable std::mutex m_registryMutex;
    std::vector<std::weak_ptr<MidiSequencer>> m_sequencers;

    std::mutex m_signalMutex;
    std::condition_variable m_signalled;
    std::atomic<std::uint32_t> m_signals{0};
    std::uint32_t m_signalsSeen = 0;
    std::atomic<bool> m_quit{false};
};

} // namespace kxemu::platform::audio
