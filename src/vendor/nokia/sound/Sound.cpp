// Nokia's Sound as a silent stand-in: every trace goes through the class-open line of the
// debug log, which is how games' logs from the handset emulators read.
#include "vendor/nokia/sound/Sound.h"

#include "core/Log.h"
#include "vendor/kxemu/private/ClassOpenTrace.h"

namespace com::nokia::mid::sound {

using java::lang::String;
using kxemu::Log;

namespace {
constinit kxemu::ClassOpenTrace g_classOpen{"com.nokia.mid.sound.Sound"};
}

Sound::Sound(jint, jlong) {
    g_classOpen.touch();
}

Sound::Sound(const java::lang::Array<jbyte>&, jint type) {
    g_classOpen.touch();
    Log::printlnClassOpen("Nokia Sound created from byte[], type:" + String::valueOf(type));
}

void Sound::play(jint loop) {
    Log::printlnClassOpen("Nokia Sound.play() loop:" + String::valueOf(loop));
}

void Sound::stop() {
    Log::printlnClassOpen("Nokia Sound.stop()");
}

void Sound::resume() {
    Log::printlnClassOpen("Nokia Sound.resume()");
}

void Sound::release() {
    Log::printlnClassOpen("Nokia Sound.release()");
}

void Sound::setGain(jint gain) {
    emuGain = gain;
    Log::printlnClassOpen("Nokia Sound.setGain(" + String::valueOf(gain) + ")");
}

jint Sound::getConcurrentSoundCount(jint) {
    g_classOpen.touch();
    return 0;
}

java::lang::Array<jint> Sound::getSupportedFormats() {
    g_classOpen.touch();
    return nullptr;
}

} // namespace com::nokia::mid::sound
