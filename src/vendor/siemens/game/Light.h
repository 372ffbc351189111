// com.siemens.mp.game.Light: Siemens' backlight switch. A desktop has no backlight, so both
// calls do nothing.
#pragma once

namespace com::siemens::mp::game {

class Light {
public:
    Light() = delete;

    static void setLightOn() {}
    static void setLightOff() {}
};

} // namespace com::siemens::mp::game
