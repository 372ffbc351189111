// java.lang.Integer: parsing and formatting of ints.
#pragma once

#include "java/lang/String.h"

namespace java::lang {

class Integer {
public:
    static constexpr jint MIN_VALUE = INT32_MIN;
    static constexpr jint MAX_VALUE = INT32_MAX;

    // Java's parseInt: optional sign, digits of the radix, no spaces; anything else or an
    // out-of-range value throws NumberFormatException.
    static jint parseInt(const String& text, jint radix = 10);
    static String toString(jint value) { return String::valueOf(value); }
    static String toHexString(jint value);
};

} // namespace java::lang
