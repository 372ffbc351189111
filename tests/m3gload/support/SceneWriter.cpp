// Scene file writing for the loader tests: fields, records, sections and their sums.
#include "m3gload/support/SceneWriter.h"

#include "platform/compress/private/Zlib.h"

#include <bit>

namespace kxemu::test {

namespace compress = kxemu::platform::compress;

// Builds scene files in memory in two layers. FieldWriter appends encoded fields to a byte vector,
// with the wider numbers reduced to single bytes, and returns itself for chaining. SceneWriter
// starts with the identifier, wraps the finished records in sections and appends those in call
// order, so header() has to come before the other sections. Lengths and checksums are computed
// from the data unless the caller overrides them.
FieldWriter& FieldWriter::byte(int value) {
    m_bytes.push_back(static_cast<std::uint8_t>(value));
    return *this;
}

// Low byte first: 0x1234 is written as 34 12.
FieldWriter& FieldWriter::uint16(int value) {
    return byte(value).byte(value >> 8);
}

// The 64-bit parameter takes signed and unsigned values alike: -1 and 0xFFFFFFFF both become FF FF
// FF FF.
FieldWriter& FieldWriter::int32(std::int64_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return byte(static_cast<int>(bits))
        .byte(static_cast<int>(bits >> 8))
        .byte(static_cast<int>(bits >> 16))
        .byte(static_cast<int>(bits >> 24));
}

// Writes the float's bit pattern, not its rounded value: 1.0f is 0x3F800000, written as 00 00 80
// 3F.
FieldWriter& FieldWriter::float32(float value) {
    return int32(std::bit_cast<std::uint32_t>(value));
}

FieldWriter& FieldWriter::floats(std::initializer_list<float> values) {
    for (float value : values) {
        float32(value);
    }
    return *this;
}

// Red goes first, unlike the low-byte-first integers, and the top 8 bits are ignored: 0xFF102030
// gives 10 20 30.
FieldWriter& FieldWriter::rgb(std::uint32_t value) {
    return byte(static_cast<int>(value >> 16))
        .byte(static_cast<int>(value >> 8))
        .byte(static_cast<int>(value));
}

// Moves alpha from the top of the value to the end of the field: 0x80102030 gives 10 20 30 80.
FieldWriter& FieldWriter::rgba(std::uint32_t argb) {
    return rgb(argb).byte(static_cast<int>(argb >> 24));
}

FieldWriter& FieldWriter::string(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return byte(0);
}

FieldWriter& FieldWriter::counted(const Bytes& bytes) {
    int32(static_cast<std::int64_t>(bytes.size()));
    return raw(bytes);
}

FieldWriter& FieldWriter::raw(const Bytes& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

FieldWriter& FieldWriter::identityMatrix() {
    for (int i = 0; i < 16; ++i) {
        // Elements 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix.
        float32(i % 5 == 0 ? 1.0f : 0.0f);
    }
    return *this;
}

FieldWriter& FieldWriter::object3D(std::int64_t userID, const std::vector<int>& tracks,
                                   const std::vector<std::pair<int, Bytes>>& parameters) {
    int32(userID);
    int32(static_cast<std::int64_t>(tracks.size()));
    for (int track : tracks) {
        int32(track);
    }
    int32(static_cast<std::int64_t>(parameters.size()));
    for (const auto& [id, value] : parameters) {
        int32(id);
        counted(value);
    }
    return *this;
}

SceneWriter::SceneWriter() {
    static constexpr std::uint8_t IDENTIFIER[12] = {0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38,
                                                    0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
    m_bytes.assign(std::begin(IDENTIFIER), std::end(IDENTIFIER));
}

SceneWriter& SceneWriter::header(bool externalReferences, int major, int minor) {
    FieldWriter header;
    header.byte(major).byte(minor).boolean(externalReferences).int32(0).int32(0).string("tests");
    return section({{HEADER, header.bytes(), {}}});
}

SceneWriter& SceneWriter::section(const std::vector<Record>& records, SectionOptions options) {
    FieldWriter data;
    for (const Record& record : records) {
        data.byte(record.type);
        // An override changes only the length field; the record's data is still written whole.
        data.int32(record.length.value_or(static_cast<std::uint32_t>(record.data.size())));
        data.raw(record.data);
    }
    Bytes stored = data.bytes();
    // Only scheme 1 compresses. Any other number goes into the scheme byte while the data stays as
    // it is.
    if (options.scheme == 1) {
        stored = compress::deflate(data.bytes(), 9).value();
    }
    FieldWriter section;
    section.byte(options.scheme);
    // The 13 bytes around the data are the scheme (1), the two lengths (4 each) and the checksum
    // (4), so 20 stored bytes give a total of 33.
    section.int32(options.totalLength.value_or(static_cast<std::uint32_t>(stored.size() + 13)));
    section.int32(
        options.uncompressedLength.value_or(static_cast<std::uint32_t>(data.bytes().size())));
    section.raw(stored);
    // The sum covers the scheme, both lengths and the stored bytes, so it is computed last. A
    // section with a wrong length still gets a matching sum, which leaves the length as its only
    // error.
    section.int32(options.checksum.value_or(compress::adler32(section.bytes())));
    return raw(section.bytes());
}

SceneWriter& SceneWriter::raw(const Bytes& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

// Copies the bytes as signed values, so 0xAB becomes -85.
java::lang::Array<jbyte> SceneWriter::array() const {
    return java::lang::Array<jbyte>(
        reinterpret_cast<const jbyte*>(m_bytes.data()),
        reinterpret_cast<const jbyte*>(m_bytes.data() + m_bytes.size()));
}

} // namespace kxemu::test
