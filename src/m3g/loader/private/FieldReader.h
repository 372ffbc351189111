// The primitive fields of a scene file (bytes, integers, floats, colours, strings, matrices),
// read from memory with the rules of the byte-at-a-time format for data that ends early.
#pragma once

#include "java/lang.h"

#include <cstdint>
#include <memory>
#include <span>

namespace javax::microedition::m3g {

class Transform;

namespace loader {

// Reads little-endian fields from a span. A byte past the end of the span reads as -1 and
// still advances the position, exactly as a stream that reports the end of its data would:
// the length and checksum checks of objects and sections then see the truncation.
class FieldReader {
public:
    // `fileName` names the file in messages; it must outlive the reader.
    FieldReader(std::span<const std::uint8_t> data, const java::lang::String& fileName)
        : m_data(data), m_fileName(fileName) {}

    // The number of bytes read so far, counting those past the end of the data.
    std::int64_t position() const { return m_position; }
    void seek(std::int64_t position) { m_position = position; }
    // The end of the current object record: counts and lengths are checked against it.
    void setRecordEnd(std::int64_t end) { m_recordEnd = end; }

    // 0..255, or -1 past the end.
    jint readByte();
    bool readBoolean();
    jint readUInt16();
    jint readInt32();
    // The four bytes as an unsigned value (negative only when the data ended early).
    std::int64_t readUInt32();
    jfloat readFloat32();
    // out.size() Float32 fields in a row: keyframes and vertex data come in long runs.
    void readFloats(std::span<jfloat> out);
    jint readRGB();
    jint readRGBA();
    java::lang::String readString();
    std::shared_ptr<Transform> readMatrix();
    // A UInt32 length n, then n bytes.
    java::lang::Array<jbyte> readBytes();
    // A UInt32 count of entries of at least `entryBytes` bytes each, checked against what
    // is left of the record so that no count makes the caller allocate beyond the data.
    jint readCount(std::int64_t entryBytes);
    // Throws unless count entries of entryBytes bytes each fit into the rest of the record.
    void requireRemaining(std::int64_t count, std::int64_t entryBytes) const;
    // The next n bytes, which requireRemaining has checked; advances past them.
    std::span<const std::uint8_t> take(std::int64_t n);

    // message + " [" + file name + "].", the form of the loader's messages; with an empty
    // message just "[" + file name + "].".
    java::lang::String inFile(const char* message) const;

private:
    std::span<const std::uint8_t> m_data;
    const java::lang::String& m_fileName;
    std::int64_t m_position = 0;
    std::int64_t m_recordEnd = 0;

    bool hasBytes(std::int64_t n) const {
        return m_position >= 0 && m_position + n <= static_cast<std::int64_t>(m_data.size());
    }
    // The four bytes b0..b3 summed as b0 + 2^8 b1 + 2^16 b2 + 2^24 b3 without wrapping.
    std::int64_t sumOfFour();
};

} // namespace loader
} // namespace javax::microedition::m3g
