// Deadlines advance by exact period lengths, so the long-run pace matches a real device even
// when single wake-ups are late.
#include "platform/audio/private/SilentAudioOutput.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace kxemu::platform::audio {

SilentAudioOutput::SilentAudioOutput(std::shared_ptr<Mixer> mixer, int periodFrames)
    : m_mixer(std::move(mixer)), m_periodFrames(periodFrames > 0 ? periodFrames : 512),
      m_thread([this] { run(); }) {}

SilentAudioOutput::~SilentAudioOutput() {
    m_quit.store(true);
    m_thread.join();
}

void SilentAudioOutput::run() {
    using Clock = std::chrono::steady_clock;
    std::vector<std::int16_t> period(static_cast<std::size_t>(m_periodFrames) * Mixer::kChannels);
    const auto periodLength =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
            static_cast<double>(m_periodFrames) / m_mixer->sampleRateHz()));
    auto deadline = Clock::now();
    while (!m_quit.load()) {
        m_mixer->render(period.data(), m_periodFrames);
        deadline += periodLength;
        std::this_thread::sleep_until(deadline);
    }
}

} // namespace kxemu::platform::audio
