// The primitive field types of scene files, written as the loader's field readers take them.
#include "FieldWriter.h"

#include "m3g/Transform.h"

#include <bit>
#include <cmath>

namespace kxemu::m3gwrite {

// Low byte first: 0x1234 is written as 34 12. Bits above the lowest 16 are dropped without an
// error.
void FieldWriter::uint16(int value) {
    byte(value & 0xFF);
    byte((value >> 8) & 0xFF);
}

void FieldWriter::int32(std::int32_t value) {
    // Shifting the unsigned pattern keeps negative values exact: -2 is written as FE FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        byte(static_cast<int>((bits >> shift) & 0xFF));
    }
}

void FieldWriter::float32(float value) {
    if (!std::isfinite(value)) {
        throw java::lang::IllegalArgumentException("a scene file cannot hold the number " +
                                                   java::lang::String::valueOf(value));
    }
    // The comparison is also true for -0.0, so the assignment clears its sign bit.
    if (value == 0.0f || std::fpclassify(value) == FP_SUBNORMAL) {
        value = 0.0f;
    }
    int32(std::bit_cast<std::int32_t>(value));
}

void FieldWriter::floats(std::span<const float> values) {
    for (float value : values) {
        float32(value);
    }
}

// Drops the alpha byte: 0x80FF4000 gives FF 40 00, and rgba() appends the 80 last.
void FieldWriter::rgb(jint argb) {
    byte((argb >> 16) & 0xFF);
    byte((argb >> 8) & 0xFF);
    byte(argb & 0xFF);
}

void FieldWriter::rgba(jint argb) {
    rgb(argb);
    byte((argb >> 24) & 0xFF);
}

void FieldWriter::string(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        throw java::lang::IllegalArgumentException("a scene file string cannot hold a 0 byte");
    }
    // Readers take one-, two- and three-byte sequences only.
    for (char c : text) {
        // UTF-8 sequences of four bytes start at 0xF0 and continuation bytes stay below 0xC0, so
        // testing single bytes is enough. Both checks run before anything is appended.
        if (static_cast<std::uint8_t>(c) >= 0xF0) {
            throw java::lang::IllegalArgumentException(
                "a scene file string cannot hold characters beyond U+FFFF");
        }
    }
    raw({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    byte(0);
}

// Adds 64 bytes through the float checks, so a NaN throws with the elements before it already in
// the buffer.
void FieldWriter::matrix(const javax::microedition::m3g::Transform& transform) {
    java::lang::Array<jfloat> rowMajor(16);
    transform.get(rowMajor);
    floats({rowMajor.data(), 16});
}

// The length does not count itself: three bytes are written as 03 00 00 00 and then the data.
void FieldWriter::counted(std::span<const std::uint8_t> bytes) {
    uint32(static_cast<std::uint32_t>(bytes.size()));
    raw(bytes);
}

void FieldWriter::raw(std::span<const std::uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

} // namespace kxemu::m3gwrite
