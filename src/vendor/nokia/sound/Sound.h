// com.nokia.mid.sound.Sound: Nokia's tone and ring-tone player. The host plays nothing through
// it: calls are traced to the debug log and the gain is kept only to be read back.
#pragma once

#include "java/lang.h"
#include "vendor/nokia/sound/SoundListener.h"

#include <atomic>
#include <memory>

namespace com::nokia::mid::sound {

class Sound {
public:
    static constexpr jint FORMAT_TONE = 1;
    static constexpr jint FORMAT_WAV = 5;
    static constexpr jint SOUND_PLAYING = 0;
    static constexpr jint SOUND_STOPPED = 1;
    static constexpr jint SOUND_UNINITIALIZED = 3;

    Sound(jint freq, jlong duration);
    // Traces the type; the data are not read.
    Sound(const java::lang::Array<jbyte>& data, jint type);

    void init(jint, jlong) {}
    void init(const java::lang::Array<jbyte>&, jint) {}
    void play(jint loop);
    void stop();
    void resume();
    void release();
    // Any value is kept, out of range or not.
    void setGain(jint gain);
    jint getGain() const { return emuGain; }
    // Always 0, whatever was called before.
    jint getState() const { return 0; }
    // The listener is never called.
    void setSoundListener(const std::shared_ptr<SoundListener>&) {}

    // 0 for every type.
    static jint getConcurrentSoundCount(jint type);
    // Null: no format is listed.
    static java::lang::Array<jint> getSupportedFormats();

private:
    std::atomic<jint> emuGain{100};
};

} // namespace com::nokia::mid::sound
