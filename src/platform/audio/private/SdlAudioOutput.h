// The SDL audio device as the mixer's output: SDL's audio thread calls the mixer for every
// period. Any SDL driver works, including the headless `disk` (writes the raw stream to the
// file named by SDL_DISKAUDIOFILE) and `dummy` drivers.
#pragma once

#include "platform/audio/private/AudioOutput.h"
#include "platform/audio/private/Mixer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kxemu::platform::audio {

class SdlAudioOutput final : public AudioOutput {
public:
    // Opens the device of `driver` (empty: SDL's choice, which honours SDL_AUDIODRIVER) for
    // signed 16-bit stereo at the mixer's rate and starts pulling `mixer`. Null with `error`
    // set when no device opens.
    static std::unique_ptr<SdlAudioOutput> open(std::shared_ptr<Mixer> mixer,
                                                const std::string& driver, int periodFrames,
                                                std::string& error);

    SdlAudioOutput(std::shared_ptr<Mixer> mixer, std::uint32_t device, std::string driver,
                   int periodFrames);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    std::string driverName() const override { return m_driver; }
    int periodFrames() const override { return m_periodFrames; }

private:
    std::shared_ptr<Mixer> m_mixer;
    std::uint32_t m_device = 0;
    std::string m_driver;
    int m_periodFrames = 0;
};

} // namespace kxemu::platform::audio
