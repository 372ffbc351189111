// com.nokia.mid.sound.SoundListener: the state-change callback of Nokia's Sound. Declared for
// games that implement it; the host's Sound never calls it.
#pragma once

#include "java/lang.h"

#include <memory>

namespace com::nokia::mid::sound {

class Sound;

class SoundListener {
public:
    virtual ~SoundListener() = default;
    virtual void soundStateChanged(std::shared_ptr<Sound> sound, jint event) = 0;
};

} // namespace com::nokia::mid::sound
