// Field decoding for scene files: integers, checked floats and booleans, UTF-8 strings,
// matrices and counted byte arrays, with reads past the end of the data counted as -1.
#include "m3g/loader/private/FieldReader.h"

#include "java/io/IOException.h"
#include "m3g/Transform.h"

#include <bit>

namespace javax::microedition::m3g::loader {

using java::io::IOException;
using java::lang::Array;
using java::lang::String;

namespace {

// Builds the value byte by byte, so neither the byte order of the host nor the alignment of p
// matters. The caller must have made sure that four bytes are there. The bytes 00 00 80 3F give
// 0x3F800000, which is 1.0 as a float.
std::uint32_t little32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// Tests the bit pattern instead of the float, so no floating-point operation touches a refused
// value. Plain zero passes because both its exponent and its fraction are 0.
jfloat checkedFloat(std::uint32_t bits) {
    const std::uint32_t exponent = bits & 0x7F800000u;
    const std::uint32_t fraction = bits & 0x007FFFFFu;
    // Infinities, NaN, -0.0 and denormals never come from a well-formed file.
    if (exponent == 0x7F800000u || bits == 0x80000000u || (exponent == 0 && fraction != 0)) {
        throw IOException("Malformed float.");
    }
    return std::bit_cast<jfloat>(bits);
}

} // namespace

String FieldReader::inFile(const char* message) const {
    const String tag = "[" + m_fileName + "].";
    return *message ? String(message) + " " + tag : tag;
}

// The position moves on even when there is no byte to read. Length checks that compare positions
// therefore still see how far a record ran past the end, and -1 stays distinct from a real 255.
jint FieldReader::readByte() {
    const jint value = hasBytes(1) ? m_data[static_cast<std::size_t>(m_position)] : -1;
    ++m_position;
    return value;
}

bool FieldReader::readBoolean() {
    const jint value = readByte();
    if (value != 0 && value != 1) {
        throw IOException("Malformed boolean.");
    }
    return value == 1;
}

// The low byte is read in a statement of its own because the order of two reads inside one
// expression is not fixed.
jint FieldReader::readUInt16() {
    const jint low = readByte();
    return low + 256 * readByte();
}

// Both paths advance by four. The slow one weights each missing byte as -1: 05 followed by the end
// gives 5 - 256 - 65536 - 16777216 = -16843003. The 64-bit result keeps FF FF FF FF as 4294967295,
// apart from such negative sums.
std::int64_t FieldReader::sumOfFour() {
    if (hasBytes(4)) {
        const std::uint8_t* p = m_data.data() + m_position;
        m_position += 4;
        return std::int64_t{little32(p)};
    }
    std::int64_t sum = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        sum += std::int64_t{readByte()} * (std::int64_t{1} << shift);
    }
    return sum;
}

jint FieldReader::readInt32() {
    return static_cast<jint>(static_cast<std::uint32_t>(sumOfFour()));
}

// Negative exactly when the data end inside the field: the top byte is then missing, and its
// -16777216 outweighs the 16777215 that the other three can add at most.
std::int64_t FieldReader::readUInt32() {
    return sumOfFour();
}

jfloat FieldReader::readFloat32() {
    return checkedFloat(static_cast<std::uint32_t>(readInt32()));
}

void FieldReader::readFloats(std::span<jfloat> out) {
    const auto bytes = 4 * static_cast<std::int64_t>(out.size());
    // With too few bytes left, the values are read one at a time so that missing bytes count as
    // they do in readByte. Otherwise one bounds check serves the whole run.
    if (!hasBytes(bytes)) {
        for (jfloat& value : out) {
            value = readFloat32();
        }
        return;
    }
    const std::uint8_t* p = m_data.data() + m_position;
    for (jfloat& value : out) {
        value = checkedFloat(little32(p));
        p += 4;
    }
    m_position += bytes;
}

jint FieldReader::readRGB() {
    const jint red = readByte();
    const jint green = readByte();
    const jint blue = readByte();
    return (red << 16) | (green << 8) | blue;
}

// Alpha comes last in the data but goes into the top byte: 10 20 30 80 becomes 0x80102030.
jint FieldReader::readRGBA() {
    const jint rgb = readRGB();
    return static_cast<jint>(static_cast<std::uint32_t>(readByte()) << 24) | rgb;
}

// Decodes up to a zero byte, which is consumed but not stored. Each sequence yields one UTF-16
// unit: C3 A9 gives (3 << 6) | 0x29 = 0xE9. At the end of the data the lead is -1, which matches
// none of the accepted forms, so the loop ends with an exception.
String FieldReader::readString() {
    std::u16string text;
    for (jint lead = readByte(); lead != 0; lead = readByte()) {
        if (lead >= 0 && lead < 0x80) {
            text.push_back(static_cast<char16_t>(lead));
        } else if ((lead & 0xE0) == 0xC0) {
            const jint next = readByte();
            if (next < 0 || (next & 0xC0) != 0x80) {
                throw IOException("Invalid UTF-8 string.");
            }
            text.push_back(static_cast<char16_t>(((lead & 0x1F) << 6) | (next & 0x3F)));
        } else if ((lead & 0xF0) == 0xE0) {
            // Both continuation bytes are read before either is checked.
            const jint second = readByte();
            const jint third = readByte();
            if (second < 0 || third < 0 || (second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) {
                throw IOException("Invalid UTF-8 string.");
            }
            text.push_back(static_cast<char16_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) |
                                                 (third & 0x3F)));
        } else {
            // A continuation byte, a four-byte lead or the end of the data.
            throw IOException("Invalid UTF-8 string.");
        }
    }
    return String(std::move(text));
}

std::shared_ptr<Transform> FieldReader::readMatrix() {
    Array<jfloat> rowMajor(16);
    readFloats(rowMajor);
    auto transform = std::make_shared<Transform>();
    transform->set(rowMajor);
    return transform;
}

// Divides instead of multiplying so that a huge count cannot overflow: with 10 bytes left and 4
// per entry, 10 / 4 = 2, and a count of 3 is refused. An entryBytes of 0 skips this size test.
void FieldReader::requireRemaining(std::int64_t count, std::int64_t entryBytes) const {
    const std::int64_t end = std::min<std::int64_t>(m_recordEnd, std::int64_t(m_data.size()));
    const std::int64_t left = std::max<std::int64_t>(0, end - m_position);
    if (count < 0 || count > 0x7FFFFFFF || (entryBytes > 0 && count > left / entryBytes)) {
        throw IOException(inFile("Object length mismatch"));
    }
}

// The check comes before the caller allocates anything. A count field cut off by the end of the
// data is negative and is refused too.
jint FieldReader::readCount(std::int64_t entryBytes) {
    const std::int64_t count = readUInt32();
    requireRemaining(count, entryBytes);
    return static_cast<jint>(count);
}

// The range must have been checked beforehand, as readBytes does through readCount, since subspan
// does no checking of its own.
std::span<const std::uint8_t> FieldReader::take(std::int64_t n) {
    if (n == 0) {
        return {}; // the position may lie past the end of the data
    }
    const auto bytes =
        m_data.subspan(static_cast<std::size_t>(m_position), static_cast<std::size_t>(n));
    m_position += n;
    return bytes;
}

Array<jbyte> FieldReader::readBytes() {
    const jint length = readCount(1);
    const std::span<const std::uint8_t> bytes = take(length);
    return Array<jbyte>(reinterpret_cast<const jbyte*>(bytes.data()),
                        reinterpret_cast<const jbyte*>(bytes.data() + bytes.size()));
}

} // namespace javax::microedition::m3g::loader
