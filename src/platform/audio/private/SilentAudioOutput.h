// The output of last resort when no audio device opens at all: a clock thread that pulls the
// mixer at the pace of real time and discards the result, so lines drain and MIDI tunes end
// exactly as with a device, and no writer ever waits for ever.
#pragma once

#include "platform/audio/private/AudioOutput.h"
#include "platform/audio/private/Mixer.h"

#include <atomic>
#include <memory>
#include <thread>

namespace kxemu::platform::audio {

class SilentAudioOutput final : public AudioOutput {
public:
    SilentAudioOutput(std::shared_ptr<Mixer> mixer, int periodFrames);
    ~SilentAudioOutput() override;
    SilentAudioOutput(const SilentAudioOutput&) = delete;
    SilentAudioOutput& operator=(const SilentAudioOutput&) = delete;

    std::string driverName() const override { return "silent"; }
    int periodFrames() const override { return m_periodFrames; }

private:
    void run();

    std::shared_ptr<Mixer> m_mixer;
    int m_periodFrames = 0;
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

} // namespace kxemu::platform::audio
