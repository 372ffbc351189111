// SDL converts from the format asked for to whatever the hardware takes (allowed changes 0),
// so the mixer always renders signed 16-bit stereo at its own rate.
#include "platform/audio/private/SdlAudioOutput.h"

#include <SDL.h>

namespace kxemu::platform::audio {

namespace {

void SDLCALL pullMixer(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(userdata);
    const int frames = length / static_cast<int>(sizeof(std::int16_t) * Mixer::kChannels);
    mixer->render(reinterpret_cast<std::int16_t*>(stream), frames);
}

bool initDriver(const std::string& driver, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL_AudioInit restarts the audio subsystem on the named driver; the subsystem's
    // reference count from SDL_InitSubSystem still balances the SDL_QuitSubSystem below.
    if (!driver.empty() && SDL_AudioInit(driver.c_str()) != 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::shared_ptr<Mixer> mixer,
                                                     const std::string& driver, int periodFrames,
                                                     std::string& error) {
    if (!initDriver(driver, error)) {
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = mixer->sampleRateHz();
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Mixer::kChannels;
    wanted.samples = static_cast<Uint16>(periodFrames);
    wanted.callback = pullMixer;
    wanted.userdata = mixer.get();
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    auto output = std::make_unique<SdlAudioOutput>(std::move(mixer), device,
                                                   name ? name : "unknown", obtained.samples);
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::SdlAudioOutput(std::shared_ptr<Mixer> mixer, std::uint32_t device,
                               std::string driver, int periodFrames)
    : m_mixer(std::move(mixer)), m_device(device), m_driver(std::move(driver)),
      m_periodFrames(periodFrames) {}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace kxemu::platform::audio
