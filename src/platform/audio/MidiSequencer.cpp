// The FluidSynth player runs on the synthesizer's sample clock ("player.timing-source" =
// "sample"), so the tune advances exactly as fast as the mixer pulls sound. FluidSynth's loop
// counter already means "passes to play" (1 once, -1 for ever), the same as the media API's.
//
// FluidSynth reports DONE only about two seconds after the last pass (it lets voices ring
// out), so the end of the tune is detected here instead: the sequencer mirrors the passes
// left, sees a new pass begin when the tick position falls back, and ends when the last pass
// has reached the sequence's final tick. DONE still ends it, should that come first.
#include "platform/audio/private/MidiSequencer.h"

#include "platform/audio/private/MidiServiceCore.h"

namespace kxemu::platform::audio {

namespace {

// The count FluidSynth keeps while playing is the passes left after the current one.
int passesForStart(int count) {
    return count < 0 ? -1 : (count == 0 ? 1 : count);
}
int passesAfterCurrent(int count) {
    return count < 0 ? -1 : (count == 0 ? 0 : count - 1);
}

} // namespace

MidiSequencer::MidiSequencer(std::shared_ptr<MidiServiceCore> core, std::weak_ptr<Mixer> mixer,
                             std::unique_ptr<Synth> synth)
    : m_core(std::move(core)), m_mixer(std::move(mixer)), m_synth(std::move(synth)),
      m_scratch(static_cast<std::size_t>(Mixer::kMaxChunkFrames) * Mixer::kChannels, 0.0f) {}

MidiSequencer::~MidiSequencer() {
    std::lock_guard lock(m_renderMutex);
    deletePlayer();
    if (m_synth) {
        m_core->returnSynth(std::move(m_synth->synth));
    }
}

void MidiSequencer::setEndOfTrackListener(EndOfTrackListener listener) {
    std::lock_guard lock(m_listenerMutex);
    m_listener = std::move(listener);
}

void MidiSequencer::setSequence(MidiSequence sequence) {
    std::lock_guard lock(m_renderMutex);
    m_sequence = std::move(sequence);
}

void MidiSequencer::setLoopCount(int count) {
    std::lock_guard lock(m_renderMutex);
    m_loopCount = count;
    if (m_player) {
        fluid_player_set_loop(m_player, passesAfterCurrent(count));
        m_passesAfterCurrent = passesAfterCurrent(count);
    }
}

int MidiSequencer::loopCount() const {
    std::lock_guard lock(m_renderMutex);
    return m_loopCount;
}

bool MidiSequencer::start() {
    {
        std::lock_guard lock(m_renderMutex);
        if (!m_synth || m_sequence.bytes.empty()) {
            return false;
        }
        deletePlayer();
        fluid_synth_t* synth = m_synth->synth.get();
        m_player = new_fluid_player(synth);
        if (!m_player) {
            return false;
        }
        fluid_player_add_mem(m_player, m_sequence.bytes.data(), m_sequence.bytes.size());
        fluid_player_set_loop(m_player, passesForStart(m_loopCount));
        fluid_player_play(m_player);
        m_passesAfterCurrent = passesAfterCurrent(m_loopCount);
        m_lastTick = 0;
        m_pendingSeekTick = -1;
        m_endReported = false;
    }
    if (auto mixer = m_mixer.lock()) {
        mixer->add(shared_from_this());
    }
    return true;
}

// FluidSynth refuses a seek until it has loaded the file, which it does while rendering the
// first block; the seek waits for the render until FluidSynth takes it.
void MidiSequencer::seek(int tick) {
    std::lock_guard lock(m_renderMutex);
    m_pendingSeekTick = tick;
}

void MidiSequencer::applyPendingSeek() {
    if (m_pendingSeekTick >= 0 && fluid_player_seek(m_player, m_pendingSeekTick) == FLUID_OK) {
        m_pendingSeekTick = -1;
    }
}

void MidiSequencer::stop() {
    if (auto mixer = m_mixer.lock()) {
        mixer->remove(this);
    }
    std::lock_guard lock(m_renderMutex);
    deletePlayer();
    m_endPending.store(false);
}

void MidiSequencer::close() {
    stop();
    {
        std::lock_guard lock(m_renderMutex);
        if (!m_synth) {
            return;
        }
        m_core->returnSynth(std::move(m_synth->synth));
        m_synth.reset();
    }
    {
        std::lock_guard lock(m_listenerMutex);
        m_listener = nullptr;
    }
    m_core->unregisterSequencer(this);
}

bool MidiSequencer::isOpen() const {
    std::lock_guard lock(m_renderMutex);
    return m_synth != nullptr;
}

bool MidiSequencer::isRunning() const {
    std::lock_guard lock(m_renderMutex);
    return m_player != nullptr && !m_endReported;
}

void MidiSequencer::deletePlayer() {
    if (!m_player) {
        return;
    }
    fluid_player_stop(m_player);
    delete_fluid_player(m_player);
    m_player = nullptr;
    // Notes still sounding would otherwise ring on into the next tune.
    fluid_synth_system_reset(m_synth->synth.get());
}

void MidiSequencer::mixInto(float* accumulator, int frames) {
    std::lock_guard lock(m_renderMutex);
    if (!m_synth || !m_player) {
        return;
    }
    applyPendingSeek();
    float* scratch = m_scratch.data();
    fluid_synth_write_float(m_synth->synth.get(), frames, scratch, 0, 2, scratch, 1, 2);
    const std::size_t samples = static_cast<std::size_t>(frames) * Mixer::kChannels;
    for (std::size_t i = 0; i < samples; ++i) {
        accumulator[i] += scratch[i];
    }
    if (!m_endReported && reachedEnd()) {
        m_endReported = true;
        m_endPending.store(true);
        m_core->signalEndOfTrack();
    }
}

bool MidiSequencer::reachedEnd() {
    if (fluid_player_get_status(m_player) == FLUID_PLAYER_DONE) {
        return true;
    }
    const int tick = fluid_player_get_current_tick(m_player);
    if (tick < m_lastTick && m_passesAfterCurrent > 0) {
        --m_passesAfterCurrent; // FluidSynth went back to the top for the next pass
    }
    m_lastTick = tick;
    return m_passesAfterCurrent == 0 && tick >= fluid_player_get_total_ticks(m_player);
}

void MidiSequencer::deliverEndOfTrack() {
    EndOfTrackListener listener;
    {
        std::lock_guard lock(m_listenerMutex);
        listener = m_listener;
    }
    bool ended = false;
    {
        std::lock_guard lock(m_renderMutex);
        ended = m_synth && m_player && m_endReported;
    }
    if (listener && ended) {
        listener(*this);
    }
}

} // namespace kxemu::platform::audio
