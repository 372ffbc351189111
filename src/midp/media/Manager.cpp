/*
 * Picks a player class by content type and plays single tones by wrapping a generated MIDI file in
 * a memory stream for the same player that serves "audio/mid". The player, query and tone calls
 * first pass through emuClassOpened, which writes its trace line once per process. emuAudioSystem
 * is separate from that path: it hands out the shared audio system and reports a missing sound
 * device once.
 */
#include "midp/media/Manager.h"

#include "core/Log.h"
#include "core/MidpConfig.h"
#include "midp/media/private/PlayerImpl.h"
#include "midp/media/private/PlayerImplMP3.h"
#include "midp/media/private/ToneSequence.h"
#include "platform/audio/private/AudioSystem.h"

#include <algorithm>
#include <mutex>

namespace javax::microedition::media {

using kxemu::platform::audio::AudioSystem;

void Manager::emuClassOpened() {
    // The flag makes threads that arrive together agree on a single trace line.
    static std::once_flag once;
    std::call_once(once, [] { kxemu::Log::printlnClassOpen("javax.microedition.media.Manager"); });
}

std::shared_ptr<Player> Manager::createPlayer(std::shared_ptr<java::io::InputStream> stream,
                                              const java::lang::String& type) {
    emuClassOpened();
    if (type.equals("audio/mid")) {
        return std::make_shared<PlayerImpl>(std::move(stream));
    }
    if (type.equals("audio/wav") || type.equals("audio/mpeg")) {
        return std::make_shared<PlayerImplMP3>(std::move(stream));
    }
    return nullptr;
}

std::shared_ptr<Player> Manager::createPlayer(const java::lang::String& /*locator*/) {
    emuClassOpened();
    return nullptr;
}

java::lang::Array<java::lang::String>
Manager::getSupportedContentTypes(const java::lang::String& /*protocol*/) {
    emuClassOpened();
    return nullptr;
}

java::lang::Array<java::lang::String>
Manager::getSupportedProtocols(const java::lang::String& /*contentType*/) {
    emuClassOpened();
    return nullptr;
}

void Manager::playTone(jint note, jint duration, jint volume) {
    emuClassOpened();
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        if (note < 0 || note > 127 || duration <= 0) {
            throw java::lang::IllegalArgumentException(
                "playTone: note " + java::lang::String::valueOf(note) + ", duration " +
                java::lang::String::valueOf(duration));
        }
        // Volume is clamped, not refused like a bad note: 130 plays as 100 and -5 as 0.
        const jint level = std::clamp<jint>(volume, 0, 100);
        // The player keeps itself alive through its sequencer until the tone has ended.
        auto player = std::make_shared<PlayerImpl>(
            std::make_shared<java::io::ByteArrayInputStream>(toneMidiFile(note, duration, level)));
        player->start();
    }
}

std::shared_ptr<AudioSystem> Manager::emuAudioSystem() {
    std::shared_ptr<AudioSystem> system = AudioSystem::shared();
    static std::once_flag once;
    // Only the report is limited to once; the system is fetched on each call. Capturing the local
    // by reference works because call_once runs the lambda before it returns.
    std::call_once(once, [&system] {
        if (!system->problem().empty()) {
            kxemu::Log::printErrorLine("KorvexEmu: no sound device (" +
                                       java::lang::String(system->problem()) + "); sound is off");
        }
    });
    return system;
}

} // namespace javax::microedition::media
