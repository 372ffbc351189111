// The primitive field types of scene files (little-endian integers, checked floats, colours,
// zero-ended UTF-8 strings, row-major matrices), appended to one growing byte buffer.
#pragma once

#include "java/lang.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace javax::microedition::m3g {
class Transform;
}

namespace kxemu::m3gwrite {

class FieldWriter {
public:
    void byte(int value) { m_bytes.push_back(static_cast<std::uint8_t>(value)); }
    void boolean(bool value) { byte(value ? 1 : 0); }
    void uint16(int value);
    void int32(std::int32_t value);
    void uint32(std::uint32_t value) { int32(static_cast<std::int32_t>(value)); }
    // Readers reject -0.0 and denormals, so both are written as +0.0 (the same number to
    // every use); an infinity or NaN cannot be stored and throws IllegalArgumentException.
    void float32(float value);
    void floats(std::span<const float> values);
    void rgb(jint argb);
    void rgba(jint argb);
    void string(const std::string& text);
    void matrix(const javax::microedition::m3g::Transform& transform);
    // A UInt32 length and the bytes.
    void counted(std::span<const std::uint8_t> bytes);
    void raw(std::span<const std::uint8_t> bytes);

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace kxemu::m3gwrite
