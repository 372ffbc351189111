// com.siemens.mp.game.Sound: Siemens' tone player. Silent on the desktop.
#pragma once

#include "java/lang.h"

namespace com::siemens::mp::game {

class Sound {
public:
    Sound() = delete;

    static void playTone(jint, jint) {}
};

} // namespace com::siemens::mp::game
