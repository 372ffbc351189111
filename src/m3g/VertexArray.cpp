// VertexArray's storage, range checks, readers and morphing arithmetic. Values stay in the
// integer form the game gave; conversion happens when they are read or drawn.
#include "m3g/VertexArray.h"

#include "m3g/Defs.h"
#include "m3g/Util.h"
#include "m3g/Vec4f.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::IllegalArgumentException;
using java::lang::IllegalStateException;
using java::lang::String;

// Holds integer vertex data in one of two flat arrays, 8-bit or 16-bit, with the components of a
// vertex side by side. The constructor allocates exactly one of them, and whether m_bytes is null
// then tells the width everywhere else. Block transfers go through a shared range check, while the
// per-vertex readers trust their index. Morphing overwrites this array with a weighted sum of
// matching arrays and a separate float base.
VertexArray::VertexArray(jint numVertices, jint numComponents, jint componentSize)
    : m_entries(numVertices), m_components(numComponents) {
    if (numVertices < 1 || numVertices > 65535 || numComponents < 2 || numComponents > 4 ||
        (componentSize != 1 && componentSize != 2)) {
        throw IllegalArgumentException("vertex array of " + String::valueOf(numVertices) +
                                       " vertices, " + String::valueOf(numComponents) +
                                       " components of " + String::valueOf(componentSize) +
                                       " bytes");
    }
    if (componentSize == 1) {
        m_bytes = java::lang::Array<jbyte>(numVertices * numComponents);
    } else {
        m_shorts = java::lang::Array<jshort>(numVertices * numComponents);
    }
}

// Shared by the four block transfers, where available is the length of the caller's array. A count
// of 0 is accepted, even with firstVertex equal to the vertex count. With 10 vertices of 3
// components, vertices 8 and 9 need 6 values, and a firstVertex of 9 with a count of 2 is refused.
void VertexArray::checkRange(jint firstVertex, jint numVertices, jint available) const {
    if (numVertices < 0) {
        throw IllegalArgumentException("negative vertex count " + String::valueOf(numVertices));
    }
    if (available < numVertices * m_components) {
        throw IllegalArgumentException("value array too short");
    }
    if (firstVertex < 0 || firstVertex + numVertices > m_entries) {
        throw java::lang::IndexOutOfBoundsException(
            "vertices " + String::valueOf(firstVertex) + ".." +
            String::valueOf(firstVertex + numVertices) + " outside " + String::valueOf(m_entries));
    }
}

void VertexArray::set(jint firstVertex, jint numVertices, const java::lang::Array<jbyte>& values) {
    if (values.isNull()) {
        throw java::lang::NullPointerException("values are null");
    }
    if (m_bytes.isNull()) {
        throw IllegalStateException("8-bit values for a 16-bit vertex array");
    }
    // Null, width and range are all checked before the copy, so a refused call leaves the stored
    // values as they were.
    checkRange(firstVertex, numVertices, values.length());
    // Vertex numbers turn into element offsets through the component count: vertex 8 of a
    // 3-component array starts at element 24.
    std::copy_n(values.data(), numVertices * m_components,
                m_bytes.data() + firstVertex * m_components);
}

void VertexArray::set(jint firstVertex, jint numVertices, const java::lang::Array<jshort>& values) {
    if (values.isNull()) {
        throw java::lang::NullPointerException("values are null");
    }
    if (m_shorts.isNull()) {
        throw IllegalStateException("16-bit values for an 8-bit vertex array");
    }
    checkRange(firstVertex, numVertices, values.length());
    std::copy_n(values.data(), numVertices * m_components,
                m_shorts.data() + firstVertex * m_components);
}

// The const reference covers just the array handle: the elements of values are written. Those past
// the requested vertices keep their content.
void VertexArray::get(jint firstVertex, jint numVertices,
                      const java::lang::Array<jbyte>& values) const {
    if (values.isNull()) {
        throw java::lang::NullPointerException("values are null");
    }
    if (m_bytes.isNull()) {
        throw IllegalStateException("8-bit read of a 16-bit vertex array");
    }
    checkRange(firstVertex, numVertices, values.length());
    std::copy_n(m_bytes.data() + firstVertex * m_components, numVertices * m_components,
                values.data());
}

void VertexArray::get(jint firstVertex, jint numVertices,
                      const java::lang::Array<jshort>& values) const {
    if (values.isNull()) {
        throw java::lang::NullPointerException("values are null");
    }
    if (m_shorts.isNull()) {
        throw IllegalStateException("16-bit read of an 8-bit vertex array");
    }
    checkRange(firstVertex, numVertices, values.length());
    std::copy_n(m_shorts.data() + firstVertex * m_components, numVertices * m_components,
                values.data());
}

// Neither i nor c is checked here; the caller keeps them below the vertex and component counts.
float VertexArray::rawComponent(jint i, jint c) const {
    const jint index = i * m_components + c;
    return m_bytes.isNull() ? static_cast<float>(m_shorts.data()[index])
                            : static_cast<float>(m_bytes.data()[index]);
}

// out needs room for length() floats, that is vertices times components, in storage order.
void VertexArray::getFloatValues(float* out) const {
    for (jint i = 0; i < length(); ++i) {
        out[i] = m_bytes.isNull() ? static_cast<float>(m_shorts.data()[i])
                                  : static_cast<float>(m_bytes.data()[i]);
    }
}

// Colours are bytes read as 0..255, so a 16-bit array has no meaning here and is refused. out
// needs room for length() floats.
void VertexArray::getColorFloatValues(float* out) const {
    if (m_bytes.isNull()) {
        throw java::lang::InternalError("colour values of a 16-bit vertex array");
    }
    Util::byteToFloat(out, m_bytes);
}

// Missing components take the defaults of a point: a 2-component vertex (5, 7) reads as (5, 7, 0,
// 1).
void VertexArray::getValue(jint i, Vec4f& out) const {
    out.set(rawComponent(i, 0), rawComponent(i, 1), m_components >= 3 ? rawComponent(i, 2) : 0.0f,
            m_components >= 4 ? rawComponent(i, 3) : 1.0f);
}

// Needs at least 3 components, since v[2] is read in any case. b2ub must come before the shifts: a
// stored -1 stands for 255, and widening it with its sign would flood the higher channels.
jint VertexArray::getColorValue(jint i) const {
    if (m_bytes.isNull()) {
        throw java::lang::InternalError("colour value of a 16-bit vertex array");
    }
    const jbyte* v = m_bytes.data() + i * m_components;
    const unsigned alpha = m_components == 4 ? static_cast<unsigned>(Util::b2ub(v[3])) : 0xFFu;
    return static_cast<jint>((alpha << 24) | (static_cast<unsigned>(Util::b2ub(v[0])) << 16) |
                             (static_cast<unsigned>(Util::b2ub(v[1])) << 8) |
                             static_cast<unsigned>(Util::b2ub(v[2])));
}

// Compares the layout only, not the values. Equal width, component count and vertex count mean
// that a flat index addresses the same component in both arrays.
bool VertexArray::isCompatible(const VertexArray& other) const {
    return getComponentType() == other.getComponentType() && m_components == other.m_components &&
           m_entries == other.m_entries;
}

// i is a flat component index, not a vertex number. weights needs an entry for each target, and
// base one for each component. Targets 10 and 20 with weights 0.25 and 0.5, plus base 8 with
// weight 0.25, give 2.5 + 10 + 2 = 14.5. unsignedBytes requires 8-bit targets, because it reads
// m_bytes without looking at the width.
float VertexArray::weightedSum(std::span<const VertexArray* const> targets,
                               std::span<const float> weights, std::span<const float> base,
                               float baseWeight, jint i, bool unsignedBytes) const {
    float sum = 0;
    for (std::size_t j = 0; j < targets.size(); ++j) {
        const VertexArray& target = *targets[j];
        const float value = unsignedBytes ? static_cast<float>(Util::b2ub(target.m_bytes.data()[i]))
                                          : (target.m_bytes.isNull()
                                                 ? static_cast<float>(target.m_shorts.data()[i])
                                                 : static_cast<float>(target.m_bytes.data()[i]));
        sum += weights[j] * value;
    }
    return sum + baseWeight * base[static_cast<std::size_t>(i)];
}

namespace {

// Runs before a morph writes anything, so a mismatched target leaves the destination untouched.
// The target pointers must not be null.
void requireCompatible(const VertexArray& destination,
                       std::span<const VertexArray* const> targets) {
    for (const VertexArray* target : targets) {
        if (!destination.isCompatible(*target)) {
            throw IllegalStateException("morph target does not match the base array");
        }
    }
}

} // namespace

// The base comes from the caller rather than from this array's present values, so repeated morphs
// do not build upon each other. A sum of 14.5 is stored as 15.
void VertexArray::morph(std::span<const VertexArray* const> targets, std::span<const float> weights,
                        std::span<const float> base, float baseWeight) {
    requireCompatible(*this, targets);
    for (jint i = 0; i < length(); ++i) {
        const int rounded =
            Util::roundToInt(weightedSum(targets, weights, base, baseWeight, i, false));
        if (m_bytes.isNull()) {
            m_shorts.data()[i] = static_cast<jshort>(rounded);
        } else {
            m_bytes.data()[i] = static_cast<jbyte>(rounded);
        }
    }
}

void VertexArray::morphColors(std::span<const VertexArray* const> targets,
                              std::span<const float> weights, std::span<const float> base,
                              float baseWeight) {
    // Comes before the width test, so mismatched targets throw even when this array is 16-bit and
    // would be left alone. It also ensures that the targets of an 8-bit array are 8-bit, as the
    // unsigned reading needs.
    requireCompatible(*this, targets);
    if (m_bytes.isNull()) {
        return;
    }
    for (jint i = 0; i < length(); ++i) {
        const float sum = weightedSum(targets, weights, base, baseWeight, i, true);
        // base must be on the 0..255 scale that getColorFloatValues delivers. A sum of 300 becomes
        // 255 and -20 becomes 0. A result of 200 is stored as the signed byte -56, which b2ub
        // turns back into 200.
        m_bytes.data()[i] = static_cast<jbyte>(Util::clamp(truncateToInt(sum + 0.5f), 0, 255));
    }
}

std::shared_ptr<Object3D> VertexArray::createClone() const {
    // getComponentType returns 1 or 2, which is also the component size in bytes that the
    // constructor expects. The constructor allocates new storage, so morphing or setting the clone
    // does not alter the original.
    auto clone = std::make_shared<VertexArray>(m_entries, m_components, getComponentType());
    clone->copy(*this);
    if (m_bytes.isNull()) {
        std::copy_n(m_shorts.data(), length(), clone->m_shorts.data());
    } else {
        std::copy_n(m_bytes.data(), length(), clone->m_bytes.data());
    }
    return clone;
}

} // namespace javax::microedition::m3g
