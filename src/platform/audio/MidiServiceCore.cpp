// Loading the sound font is the slow part of making a synthesizer (FluidSynth caches the
// sample data, but presets are parsed again), so closed sequencers hand theirs back to a
// small pool instead of freeing it.
#include "platform/audio/private/MidiServiceCore.h"

#include <algorithm>
#include <chrono>

namespace kxemu::platform::audio {

namespace {

// FluidSynth's default gain (0.2) leaves General MIDI tunes some 14 dB under typical sampled
// effects; at 1.0 a tune sits just below them, and the mixer's limiter takes care of the rare
// chord that would go past full scale.
constexpr double kSynthGain = 1.0;

constexpr std::size_t kMaxIdleSynths = 2;

// Synthesizers of every service in the process share FluidSynth's cache of loaded sound fonts,
// which it guards with GLib locks that ThreadSanitizer cannot see. Making and freeing them one
// at a time costs nothing (both are rare) and orders those cache changes visibly.
std::mutex& synthLifetimeMutex() {
    static std::mutex mutex;
    return mutex;
}

// FluidSynth's own console chatter would bypass the host's log; real failures come back to
// the caller as results instead.
void silenceFluidLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

} // namespace

#if defined(__SANITIZE_THREAD__)
// Defaults for ThreadSanitizer builds, kept here because this file brings the synthesizer
// into every program that can make sound. FluidSynth renders on OpenMP, and libgomp hands
// memory between its worker threads with raw futexes ThreadSanitizer cannot see, so every
// such hand-over would read as a race. Only calls made from inside libgomp are ignored; our
// own code around the synthesizer is still checked.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libgomp.so.1\n";
}
#endif

void FluidSynthDeleter::operator()(fluid_synth_t* synth) const {
    std::lock_guard lifetime(synthLifetimeMutex());
    delete_fluid_synth(synth);
}

MidiServiceCore::MidiServiceCore(int sampleRateHz, std::string soundFontPath)
    : m_soundFontPath(std::move(soundFontPath)) {
    silenceFluidLog();
    m_settings = new_fluid_settings();
    if (m_settings) {
        fluid_settings_setnum(m_settings, "synth.sample-rate", sampleRateHz);
        fluid_settings_setint(m_settings, "synth.cpu-cores", 1);
        fluid_settings_setint(m_settings, "synth.polyphony", 64);
        fluid_settings_setnum(m_settings, "synth.gain", kSynthGain);
        fluid_settings_setstr(m_settings, "player.timing-source", "sample");
        fluid_settings_setint(m_settings, "player.reset-synth", 1);
    }
}

MidiServiceCore::~MidiServiceCore() {
    m_pool.clear();
    if (m_settings) {
        delete_fluid_settings(m_settings);
    }
}

FluidSynthPtr MidiServiceCore::makeSynth(std::string& error) {
    if (!m_settings) {
        error = "FluidSynth settings unavailable";
        return nullptr;
    }
    std::lock_guard lifetime(synthLifetimeMutex());
    fluid_synth_t* synth = new_fluid_synth(m_settings);
    if (!synth) {
        error = "FluidSynth synthesizer unavailable";
        return nullptr;
    }
    if (fluid_synth_sfload(synth, m_soundFontPath.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth); // under the lock already held, not through the deleter
        error = "cannot load the sound font " + m_soundFontPath;
        return nullptr;
    }
    return FluidSynthPtr(synth);
}

FluidSynthPtr MidiServiceCore::takeSynth(std::string& error) {
    {
        std::unique_lock lock(m_poolMutex);
        // A synthesizer being loaded ahead is nearer to ready than a new one.
        m_poolChanged.wait(lock, [this] { return !m_pool.empty() || !m_warmingUp; });
        if (!m_pool.empty()) {
            FluidSynthPtr synth = std::move(m_pool.back());
            m_pool.pop_back();
            return synth;
        }
    }
    return makeSynth(error);
}

void MidiServiceCore::returnSynth(FluidSynthPtr synth) {
    fluid_synth_system_reset(synth.get());
    std::lock_guard lock(m_poolMutex);
    if (m_pool.size() < kMaxIdleSynths) {
        m_pool.push_back(std::move(synth));
    }
}

void MidiServiceCore::warmUp() {
    {
        std::lock_guard lock(m_poolMutex);
        if (!m_pool.empty() || m_warmingUp) {
            return;
        }
        m_warmingUp = true;
    }
    std::string error;
    FluidSynthPtr synth = makeSynth(error);
    {
        std::lock_guard lock(m_poolMutex);
        if (synth) {
            m_pool.push_back(std::move(synth));
        }
        m_warmingUp = false;
    }
    m_poolChanged.notify_all();
}

void MidiServiceCore::registerSequencer(const std::shared_ptr<MidiSequencer>& sequencer) {
    std::lock_guard lock(m_registryMutex);
    m_sequencers.push_back(sequencer);
}

void MidiServiceCore::unregisterSequencer(const MidiSequencer* sequencer) {
    std::lock_guard lock(m_registryMutex);
    std::erase_if(m_sequencers, [sequencer](const std::weak_ptr<MidiSequencer>& entry) {
        const auto live = entry.lock();
        return !live || live.get() == sequencer;
    });
}

int MidiServiceCore::openSequencerCount() const {
    std::lock_guard lock(m_registryMutex);
    return static_cast<int>(std::count_if(m_sequencers.begin(), m_sequencers.end(),
                                          [](const auto& entry) { return !entry.expired(); }));
}

std::vector<std::shared_ptr<MidiSequencer>> MidiServiceCore::takeEnded() {
    std::vector<std::shared_ptr<MidiSequencer>> ended;
    std::lock_guard lock(m_registryMutex);
    for (const auto& entry : m_sequencers) {
        if (auto sequencer = entry.lock(); sequencer && sequencer->takeEndOfTrack()) {
            ended.push_back(std::move(sequencer));
        }
    }
    return ended;
}

void MidiServiceCore::signalEndOfTrack() {
    m_signals.fetch_add(1);
    m_signalled.notify_one();
}

bool MidiServiceCore::waitForSignal() {
    std::unique_lock lock(m_signalMutex);
    // The audio thread notifies without the lock, so a wake-up can slip past; the short
    // timeout bounds how late such an end of track is delivered.
    m_signalled.wait_for(lock, std::chrono::milliseconds(20),
                         [this] { return m_quit.load() || m_signals.load() != m_signalsSeen; });
    m_signalsSeen = m_signals.load();
    return !m_quit.load();
}

void MidiServiceCore::quit() {
    {
        std::lock_guard lock(m_signalMutex);
        m_quit.store(true);
    }
    m_signalled.notify_all();
}

} // namespace kxemu::platform::audio
