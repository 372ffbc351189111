// End-of-track listeners run on the service's own thread, never on the audio thread: they
// close sequencers, which needs the mixer's lock that the audio thread holds while rendering.
#include "platform/audio/private/MidiService.h"

#include "platform/audio/private/MidiSequencer.h"
#include "platform/audio/private/MidiServiceCore.h"

namespace kxemu::platform::audio {

MidiService::MidiService(std::shared_ptr<Mixer> mixer, const std::string& soundFontPath)
    : m_mixer(std::move(mixer)),
      m_core(std::make_shared<MidiServiceCore>(m_mixer->sampleRateHz(), soundFontPath)),
      m_eventThread([this] { deliverEvents(); }) {}

MidiService::~MidiService() {
    m_core->quit();
    m_eventThread.join();
}

std::shared_ptr<MidiSequencer> MidiService::openSequencer(std::string& error) {
    FluidSynthPtr synth = m_core->takeSynth(error);
    if (!synth) {
        return nullptr;
    }
    auto holder = std::make_unique<MidiSequencer::Synth>();
    holder->synth = std::move(synth);
    auto sequencer = std::make_shared<MidiSequencer>(m_core, m_mixer, std::move(holder));
    m_core->registerSequencer(sequencer);
    return sequencer;
}

int MidiService::openSequencerCount() const {
    return m_core->openSequencerCount();
}

void MidiService::warmUp() {
    m_core->warmUp();
}

void MidiService::deliverEvents() {
    while (m_core->waitForSignal()) {
        for (const auto& sequencer : m_core->takeEnded()) {
            sequencer->deliverEndOfTrack();
        }
    }
}

} // namespace kxemu::platform::audio
