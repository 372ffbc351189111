// com.siemens.mp.media.Manager: Siemens' player factory. The host has no Siemens players: the
// factories return null (a game copes as on a handset without that player) and the queries
// answer with empty lists.
#pragma once

#include "java/io.h"
#include "java/lang.h"
#include "midp/media/Manager.h"
#include "vendor/siemens/media/Player.h"

#include <memory>

namespace com::siemens::mp::media {

class Manager {
    using Standard = javax::microedition::media::Manager;

public:
    static inline const java::lang::String& MIDI_DEVICE_LOCATOR = Standard::MIDI_DEVICE_LOCATOR;
    static inline const java::lang::String& TONE_DEVICE_LOCATOR = Standard::TONE_DEVICE_LOCATOR;

    Manager() = delete;

    // Null; the stream is not read.
    static std::shared_ptr<Player> createPlayer(const std::shared_ptr<java::io::InputStream>&,
                                                const java::lang::String&) {
        return nullptr;
    }
    // Null for every locator.
    static std::shared_ptr<Player> createPlayer(const java::lang::String&) { return nullptr; }
    // A new empty list for any protocol, null included.
    static java::lang::Array<java::lang::String>
    getSupportedContentTypes(const java::lang::String&) {
        return java::lang::Array<java::lang::String>(0);
    }
    // A new empty list for any content type, null included.
    static java::lang::Array<java::lang::String> getSupportedProtocols(const java::lang::String&) {
        return java::lang::Array<java::lang::String>(0);
    }
    // Silent.
    static void playTone(jint, jint, jint) {}
};

} // namespace com::siemens::mp::media
