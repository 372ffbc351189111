/*
 * Converts between text and 32-bit ints. Parsing gathers the magnitude in 64 bits and applies the
 * sign last, so both ends of the int range can be checked without overflow.
 */
#include "java/lang/Integer.h"

#include "java/lang/Exceptions.h"

namespace java::lang {

jint Integer::parseInt(const String& text, jint radix) {
    if (text.isNull()) {
        throw NumberFormatException("Cannot parse null string");
    }
    const auto& s = text.units();
    auto fail = [&] { return NumberFormatException("For input string: \"" + text + "\""); };
    if (s.empty() || radix < 2 || radix > 36) {
        throw fail();
    }
    size_t i = 0;
    const bool negative = s[0] == u'-';
    if (s[0] == u'-' || s[0] == u'+') {
        if (s.size() == 1) {
            throw fail();
        }
        i = 1;
    }
    jlong value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i];
        int digit = -1;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'z') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'Z') {
            digit = c - u'A' + 10;
        }
        if (digit < 0 || digit >= radix) {
            throw fail();
        }
        value = value * radix + digit;
        // The limit is 2147483648, one past MAX_VALUE, because that is the magnitude of MIN_VALUE.
        // Testing on each digit also stops long input before the jlong can overflow.
        if (value > jlong(MAX_VALUE) + 1) {
            throw fail();
        }
    }
    value = negative ? -value : value;
    // Settles the case the loop let through: "-2147483648" passes, "2147483648" fails.
    if (value > MAX_VALUE || value < MIN_VALUE) {
        throw fail();
    }
    return static_cast<jint>(value);
}

String Integer::toHexString(jint value) {
    static const char kDigits[] = "0123456789abcdef";
    // Unsigned, so shifts bring in zeros and the loop ends: -1 gives "ffffffff". Zero still yields
    // "0", as the body runs once.
    auto bits = static_cast<std::uint32_t>(value);
    std::string out;
    do {
        out.insert(out.begin(), kDigits[bits & 15]);
        bits >>= 4;
    } while (bits != 0);
    return String(out);
}

} // namespace java::lang
