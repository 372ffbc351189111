// com.samsung.util.AudioClip: Samsung's sound clip player. The host reports it unsupported and
// every call is accepted without effect; the constants are Samsung's published values.
#pragma once

#include "java/lang.h"

namespace com::samsung::util {

class AudioClip {
public:
    static constexpr jint TYPE_MMF = 1;
    static constexpr jint TYPE_MP3 = 2;
    static constexpr jint TYPE_MIDI = 3;

    // Nothing is checked or kept.
    AudioClip(jint, const java::lang::String&) {}
    AudioClip(jint, const java::lang::Array<jbyte>&, jint, jint) {}

    void play(jint, jint) {}
    void pause() {}
    void resume() {}
    void stop() {}

    static bool isSupported() { return false; }
};

} // namespace com::samsung::util
