// com.samsung.util.LCDLight: Samsung's backlight switch. A desktop has no backlight: reported
// unsupported, and switching does nothing.
#pragma once

#include "java/lang.h"

namespace com::samsung::util {

class LCDLight {
public:
    LCDLight() = delete;

    static bool isSupported() { return false; }
    static void on(jint) {}
    static void off() {}
};

} // namespace com::samsung::util
