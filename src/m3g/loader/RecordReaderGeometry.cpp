// Readers of the geometry records: VertexArray (plain and delta-encoded), VertexBuffer and
// TriangleStripArray (implicit and explicit indices in 8, 16 and 32 bits).
#include "m3g/loader/private/RecordReader.h"

#include "m3g/TriangleStripArray.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"

namespace javax::microedition::m3g::loader {

using java::lang::Array;
using java::lang::IllegalArgumentException;

namespace {

// Decodes vertex arrays and triangle strips and ties the arrays together in vertex buffers. For
// strips, an encoding below 128 means one first index and one from 128 up means a list of indices;
// what is left after taking off 128 gives the width: 0 for 32 bits, 1 for 8 and 2 for 16. Vertex
// values are taken from the record as one block of bytes, then turned into signed values by
// decodeComponents. A vertex buffer is set while it is read, whereas the other two are constructed
// from values read beforehand.
enum StripEncoding : jint {
    IMPLICIT_32 = 0,
    IMPLICIT_8 = 1,
    IMPLICIT_16 = 2,
    EXPLICIT_32 = 128,
    EXPLICIT_8 = 129,
    EXPLICIT_16 = 130,
};

// The component values of a vertex array, little-endian, each delta-decoded against the
// previous value of its component when `delta` is set (sums wrap to the component's width).
template <class T>
Array<T> decodeComponents(std::span<const std::uint8_t> bytes, jint components, bool delta) {
    // Counts single components, not vertices: 12 bytes of 16-bit data give 6 values, which is 2
    // vertices of 3 components.
    const auto count = static_cast<jint>(bytes.size() / sizeof(T));
    Array<T> values(count);
    T* out = values.data();
    for (jint i = 0; i < count; ++i) {
        std::make_unsigned_t<T> raw = 0;
        // The lowest byte comes first, so 0x34 0x12 gives 0x1234. The work is done unsigned, so a
        // set top bit turns into a sign only in the final cast.
        for (std::size_t b = 0; b < sizeof(T); ++b) {
            raw = static_cast<std::make_unsigned_t<T>>(raw | bytes[i * sizeof(T) + b] << (8 * b));
        }
        // The first vertex has no predecessor and is stored as it is. Later ones add to the
        // decoded output, not to the raw input, so the deltas accumulate. With 2 components, the
        // bytes 10, 20, 5, 255 give 10, 20, 15, 19, as 20 + 255 wraps to 19.
        if (delta && i >= components) {
            raw = static_cast<std::make_unsigned_t<T>>(
                raw + static_cast<std::make_unsigned_t<T>>(out[i - components]));
        }
        out[i] = static_cast<T>(raw);
    }
    return values;
}

} // namespace

std::shared_ptr<Object3D> RecordReader::readVertexArray() {
    const Object3DPart shared = readObject3DPart(nullptr);
    const jint componentSize = m_in.readByte();
    const jint componentCount = m_in.readByte();
    const jint encoding = m_in.readByte();
    if (encoding != 0 && encoding != 1) {
        throw IllegalArgumentException(m_in.inFile("Invalid VertexArray encoding"));
    }
    const jint vertexCount = m_in.readUInt16();
    // The constructor checks the sizes before the values are read (and allocated).
    auto array = std::make_shared<VertexArray>(vertexCount, componentCount, componentSize);
    const std::int64_t valueCount = std::int64_t{vertexCount} * componentCount;
    // For 100 vertices of 3 components in 2 bytes, this asks for 300 values of 2 bytes and the
    // next line takes 600 bytes. Both sums are in 64 bits.
    m_in.requireRemaining(valueCount, componentSize);
    const std::span<const std::uint8_t> bytes = m_in.take(valueCount * componentSize);
    // Every size but 1 is decoded as 16-bit, which relies on the size check in the constructor
    // above.
    if (componentSize == 1) {
        array->set(0, vertexCount, decodeComponents<jbyte>(bytes, componentCount, encoding == 1));
    } else {
        array->set(0, vertexCount, decodeComponents<jshort>(bytes, componentCount, encoding == 1));
    }
    applyObject3DPart(shared, *array);
    return array;
}

std::shared_ptr<Object3D> RecordReader::readVertexBuffer() {
    auto buffer = std::make_shared<VertexBuffer>();
    readObject3DPart(buffer.get());
    buffer->setDefaultColor(m_in.readRGBA());
    const auto positions = readReference<VertexArray>();
    // Bias and scale are in the record even when the positions are null, so they are read outside
    // the condition.
    const std::array<jfloat, 3> positionBias = readFloat3();
    const jfloat positionScale = m_in.readFloat32();
    if (positions) {
        buffer->setPositions(positions, positionScale,
                             Array<jfloat>(positionBias.begin(), positionBias.end()));
    }
    // The reference is read in any case; a null one only skips the setter. The colours work the
    // same way.
    if (const auto normals = readReference<VertexArray>()) {
        buffer->setNormals(normals);
    }
    if (const auto colors = readReference<VertexArray>()) {
        buffer->setColors(colors);
    }
    // An entry takes 20 bytes: a reference of 4, three bias floats of 12 and a scale of 4. The
    // bias has three floats whatever the number of components in the array.
    const jint texCoordCount = m_in.readCount(20);
    for (jint unit = 0; unit < texCoordCount; ++unit) {
        const auto texCoords = readReference<VertexArray>();
        const std::array<jfloat, 3> bias = readFloat3();
        const jfloat scale = m_in.readFloat32();
        buffer->setTexCoords(unit, texCoords, scale, Array<jfloat>(bias.begin(), bias.end()));
    }
    return buffer;
}

// The encoding must be one of the explicit ones, since anything but 8 and 16 bits is read as 32.
// Indices from 2^31 up become negative.
Array<jint> RecordReader::readIndices(jint encoding) {
    const jint bytesEach = encoding == EXPLICIT_8 ? 1 : encoding == EXPLICIT_16 ? 2 : 4;
    const jint count = m_in.readCount(bytesEach);
    Array<jint> indices(count);
    for (jint& index : indices) {
        index = encoding == EXPLICIT_8    ? m_in.readByte()
                : encoding == EXPLICIT_16 ? m_in.readUInt16()
                                          : static_cast<jint>(m_in.readUInt32());
    }
    return indices;
}

std::shared_ptr<Object3D> RecordReader::readTriangleStripArray() {
    const Object3DPart shared = readObject3DPart(nullptr);
    const jint encoding = m_in.readByte();
    jint firstIndex = 0;
    Array<jint> indices;
    switch (encoding) {
    case IMPLICIT_32:
        firstIndex = static_cast<jint>(m_in.readUInt32());
        break;
    case IMPLICIT_8:
        firstIndex = m_in.readByte();
        break;
    case IMPLICIT_16:
        firstIndex = m_in.readUInt16();
        break;
    case EXPLICIT_32:
    case EXPLICIT_8:
    case EXPLICIT_16:
        indices = readIndices(encoding);
        break;
    default:
        throw IllegalArgumentException(m_in.inFile("Invalid TriangleStripArray encoding"));
    }
    // The strip lengths follow both forms. With an implicit first index of 5 and lengths 3 and 4,
    // the strips use vertices 5 to 7 and 8 to 11.
    const jint stripCount = m_in.readCount(4);
    Array<jint> stripLengths(stripCount);
    for (jint& length : stripLengths) {
        length = static_cast<jint>(m_in.readUInt32());
    }
    // Only the explicit cases assign indices, so a null array here means that firstIndex holds the
    // start.
    auto strips = indices.isNull() ? std::make_shared<TriangleStripArray>(firstIndex, stripLengths)
                                   : std::make_shared<TriangleStripArray>(indices, stripLengths);
    applyObject3DPart(shared, *strips);
    return strips;
}

} // namespace javax::microedition::m3g::loader
