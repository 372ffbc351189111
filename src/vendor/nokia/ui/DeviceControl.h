// com.nokia.mid.ui.DeviceControl: backlight and vibration of a Nokia handset. A desktop has
// neither, so every call is accepted and does nothing.
#pragma once

#include "java/lang.h"

namespace com::nokia::mid::ui {

class DeviceControl {
public:
    DeviceControl() = delete;

    static void setLights(jint num, jint level);
    static void flashLights(jlong duration);
    static void startVibra(jint frequency, jlong duration);
    static void stopVibra();
};

} // namespace com::nokia::mid::ui
