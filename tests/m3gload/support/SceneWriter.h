// Builds scene files for the loader tests: object records field by field, sections stored or
// zlib-compressed with correct lengths and Adler-32 sums (or deliberately wrong ones).
#pragma once

#include "java/lang.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kxemu::test {

using Bytes = std::vector<std::uint8_t>;

// Little-endian fields in the file's encodings.
class FieldWriter {
public:
    FieldWriter& byte(int value);
    FieldWriter& boolean(bool value) { return byte(value ? 1 : 0); }
    FieldWriter& uint16(int value);
    FieldWriter& int32(std::int64_t value);
    FieldWriter& float32(float value);
    FieldWriter& floats(std::initializer_list<float> values);
    FieldWriter& rgb(std::uint32_t value);
    FieldWriter& rgba(std::uint32_t argb);
    // The UTF-8 bytes of `text` and the terminating 0.
    FieldWriter& string(const std::string& text);
    // A UInt32 length and the bytes.
    FieldWriter& counted(const Bytes& bytes);
    FieldWriter& raw(const Bytes& bytes);
    FieldWriter& identityMatrix();

    // Shared parts: the Object3D part (user ID, track indices, user parameters); a
    // Transformable part without component or general transform; a Node part rendering and
    // picking enabled, alpha 255, scope -1, no alignment.
    FieldWriter& object3D(std::int64_t userID = 0, const std::vector<int>& tracks = {},
                          const std::vector<std::pair<int, Bytes>>& parameters = {});
    FieldWriter& noTransform() { return boolean(false).boolean(false); }
    FieldWriter& plainNode() {
        return boolean(true).boolean(true).byte(255).int32(-1).boolean(false);
    }

    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

struct Record {
    int type;
    Bytes data;
    std::optional<std::uint32_t> length; // the length field; the data's size when unset
};

inline Record record(int type, const FieldWriter& data) {
    return {type, data.bytes(), {}};
}

// How a section is written: stored with correct lengths and sum unless changed here.
struct SectionOptions {
    int scheme = 0; // 0 stored, 1 zlib
    std::optional<std::uint32_t> totalLength;
    std::optional<std::uint32_t> uncompressedLength;
    std::optional<std::uint32_t> checksum;

    SectionOptions& withScheme(int value) { return scheme = value, *this; }
    SectionOptions& withTotalLength(std::uint32_t value) { return totalLength = value, *this; }
    SectionOptions& withUncompressedLength(std::uint32_t value) {
        return uncompressedLength = value, *this;
    }
    SectionOptions& withChecksum(std::uint32_t value) { return checksum = value, *this; }
};
inline SectionOptions zlib() {
    return SectionOptions().withScheme(1);
}
inline SectionOptions stored() {
    return SectionOptions();
}

// A whole file: identifier, then sections in the order they are added.
class SceneWriter {
public:
    // Starts with the file identifier.
    SceneWriter();
    // Section 0 with the header object (version 1.0 unless given).
    SceneWriter& header(bool externalReferences = false, int major = 1, int minor = 0);
    SceneWriter& section(const std::vector<Record>& records, SectionOptions options = {});
    // Appends raw bytes after the sections written so far.
    SceneWriter& raw(const Bytes& bytes);

    const Bytes& bytes() const { return m_bytes; }
    java::lang::Array<jbyte> array() const;

private:
    Bytes m_bytes;
};

// Object type numbers of the format.
enum ObjectType : int {
    HEADER = 0,
    ANIMATION_CONTROLLER = 1,
    ANIMATION_TRACK = 2,
    APPEARANCE = 3,
    BACKGROUND = 4,
    CAMERA = 5,
    COMPOSITING_MODE = 6,
    FOG = 7,
    POLYGON_MODE = 8,
    GROUP = 9,
    IMAGE2D = 10,
    TRIANGLE_STRIP_ARRAY = 11,
    LIGHT = 12,
    MATERIAL = 13,
    MESH = 14,
    MORPHING_MESH = 15,
    SKINNED_MESH = 16,
    TEXTURE2D = 17,
    SPRITE3D = 18,
    KEYFRAME_SEQUENCE = 19,
    VERTEX_ARRAY = 20,
    VERTEX_BUFFER = 21,
    WORLD = 22,
    EXTERNAL_REFERENCE = 255,
};

} // namespace kxemu::test
