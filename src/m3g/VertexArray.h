// VertexArray: one vertex attribute for up to 65535 vertices, 2 to 4 components each, stored
// as signed 8- or 16-bit integers exactly as the game set them.
#pragma once

#include "m3g/Object3D.h"

namespace javax::microedition::m3g {

struct Vec4f;

class VertexArray : public Object3D {
public:
    VertexArray(jint numVertices, jint numComponents, jint componentSize);

    void set(jint firstVertex, jint numVertices, const java::lang::Array<jbyte>& values);
    void set(jint firstVertex, jint numVertices, const java::lang::Array<jshort>& values);
    void get(jint firstVertex, jint numVertices, const java::lang::Array<jbyte>& values) const;
    void get(jint firstVertex, jint numVertices, const java::lang::Array<jshort>& values) const;
    jint getVertexCount() const { return m_entries; }
    jint getComponentCount() const { return m_components; }
    jint getComponentType() const { return m_bytes.isNull() ? 2 : 1; }

    // Host side.
    jint getNumEntries() const { return m_entries; }
    jint getNumComponents() const { return m_components; }
    jint length() const { return m_entries * m_components; }
    const java::lang::Array<jbyte>& getByteValues() const { return m_bytes; }
    const java::lang::Array<jshort>& getShortValues() const { return m_shorts; }
    // Component c of vertex i as a signed value.
    float rawComponent(jint i, jint c) const;
    // Every component as a signed value, converted to float.
    void getFloatValues(float* out) const;
    // Every byte as an unsigned value 0..255 (no division by 255).
    void getColorFloatValues(float* out) const;
    // Vertex i as (x, y, z or 0, w or 1).
    void getValue(jint i, Vec4f& out) const;
    // Vertex i of an 8-bit array as 0xAARRGGBB (alpha 0xFF for 3 components).
    jint getColorValue(jint i) const;
    bool isCompatible(const VertexArray& other) const;
    // this ← Σ weights[j] · targets[j] + baseWeight · base, rounded half away from zero.
    void morph(std::span<const VertexArray* const> targets, std::span<const float> weights,
               std::span<const float> base, float baseWeight);
    // The same over unsigned bytes, clamped to 0..255; 16-bit arrays are left unchanged.
    void morphColors(std::span<const VertexArray* const> targets, std::span<const float> weights,
                     std::span<const float> base, float baseWeight);
    using Object3D::isCompatible;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    jint m_entries;
    jint m_components;
    java::lang::Array<jbyte> m_bytes;
    java::lang::Array<jshort> m_shorts;

    void checkRange(jint firstVertex, jint numVertices, jint available) const;
    float weightedSum(std::span<const VertexArray* const> targets, std::span<const float> weights,
                      std::span<const float> base, float baseWeight, jint i,
                      bool unsignedBytes) const;
};

} // namespace javax::microedition::m3g
