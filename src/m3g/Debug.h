// Tagged trace lines of the 3D classes. Nothing enables a tag by default, so the traces stay
// silent unless a developer turns them on while chasing a problem.
#pragma once

#include "java/lang/String.h"

#include <string>

namespace javax::microedition::m3g {

class Debug {
public:
    static void enable(const java::lang::String& tag);
    static void disable(const java::lang::String& tag);
    static void enableAll();
    static void disableAll();
    static bool isEnabled(const java::lang::String& tag);
    // Whether println prints lines of that tag: it is enabled, or everything is.
    static bool isTracing(const java::lang::String& tag);
    // Prints tag + ":" + message as one line on standard output when the tag is enabled.
    static void println(const java::lang::String& tag, const java::lang::String& message);

    // The shortest decimal text that reads back as the same float, as Java prints floats
    // ("1.0", "0.5", "1.0E-7").
    static std::string floatText(float value);
};

} // namespace javax::microedition::m3g
