/*
 * Converts between UTF-16 units and modified UTF-8. Both directions handle one unit at a time, so
 * surrogates are neither paired nor checked, and an unpaired one survives a round trip.
 */
#include "java/io/ModifiedUtf8.h"

#include "java/io/IOException.h"

namespace java::io {

std::vector<std::uint8_t> ModifiedUtf8::encode(const java::lang::String& text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.units().size());
    for (char16_t c : text.units()) {
        // Zero is left out here and falls into the two-byte branch as C0 80, so encoded text
        // contains no zero byte.
        if (c >= 0x0001 && c <= 0x007F) {
            out.push_back(static_cast<std::uint8_t>(c));
        } else if (c <= 0x07FF) {
            // U+00E9 becomes C3 A9: the top five bits give 3, the low six 0x29.
            out.push_back(static_cast<std::uint8_t>(0xC0 | ((c >> 6) & 0x1F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<std::uint8_t>(0xE0 | ((c >> 12) & 0x0F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

java::lang::String ModifiedUtf8::decode(const std::uint8_t* bytes, std::size_t size) {
    std::u16string out;
    // Enough for any input, since each unit takes at least one byte.
    out.reserve(size);
    std::size_t i = 0;
    auto malformed = [&](std::size_t at) {
        return UTFDataFormatException("malformed input around byte " +
                                      java::lang::String::valueOf(static_cast<jlong>(at)));
    };
    while (i < size) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            out.push_back(b);
            i += 1;
        } else if ((b & 0xE0) == 0xC0) {
            // The length test comes first, so a sequence cut off at the end is refused without
            // reading beyond `size`.
            if (i + 1 >= size || (bytes[i + 1] & 0xC0) != 0x80) {
                throw malformed(i);
            }
            out.push_back(static_cast<char16_t>(((b & 0x1F) << 6) | (bytes[i + 1] & 0x3F)));
            i += 2;
        } else if ((b & 0xF0) == 0xE0) {
            if (i + 2 >= size || (bytes[i + 1] & 0xC0) != 0x80 || (bytes[i + 2] & 0xC0) != 0x80) {
                throw malformed(i);
            }
            // Joins 4, 6 and 6 bits: E2 82 AC gives U+20AC.
            out.push_back(static_cast<char16_t>(((b & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) |
                                                (bytes[i + 2] & 0x3F)));
            i += 3;
        } else {
            // Reached by a stray continuation byte (0x80 to 0xBF) and by 0xF0 upwards, so the
            // four-byte form of standard UTF-8 is refused.
            throw malformed(i);
        }
    }
    return java::lang::String(std::move(out));
}

} // namespace java::io
