// javax.microedition.media.Manager: makes players from a resource stream and its content type
// ("audio/mid" gives the MIDI player, "audio/wav" and "audio/mpeg" the sampled player; the
// types are compared exactly, letter case included). Locators and the content-type queries
// are not supported; tones sound only with the complete toolkit.
#pragma once

#include "java/io.h"
#include "java/lang.h"
#include "midp/media/Player.h"

#include <memory>

namespace kxemu::platform::audio {
class AudioSystem;
}

namespace javax::microedition::media {

class Manager {
public:
    static inline const java::lang::String MIDI_DEVICE_LOCATOR{"device://midi"};
    static inline const java::lang::String TONE_DEVICE_LOCATOR{"device://tone"};

    Manager() = delete;

    // A new player over `stream`, or null for any other content type.
    static std::shared_ptr<Player> createPlayer(std::shared_ptr<java::io::InputStream> stream,
                                                const java::lang::String& type);
    // Null for every locator.
    static std::shared_ptr<Player> createPlayer(const java::lang::String& locator);
    // Null.
    static java::lang::Array<java::lang::String>
    getSupportedContentTypes(const java::lang::String& protocol);
    // Null.
    static java::lang::Array<java::lang::String>
    getSupportedProtocols(const java::lang::String& contentType);
    // Silent; with the complete toolkit, plays `note` (MIDI key, 60 is middle C) for
    // `duration` ms at `volume` (0..100, clamped) through the synthesizer without waiting.
    // IllegalArgumentException for a note outside 0..127 or a duration below 1.
    static void playTone(jint note, jint duration, jint volume);

    // The audio system the players play through. The first call opens it and, when no sound
    // device could be opened, says so once on standard error.
    static std::shared_ptr<kxemu::platform::audio::AudioSystem> emuAudioSystem();

private:
    static void emuClassOpened();
};

} // namespace javax::microedition::media
