// TriangleStripArray: triangle strips over explicit indices or over consecutive vertices from
// a first index, drawn with one OpenGL call per strip.
#pragma once

#include "m3g/IndexBuffer.h"

namespace javax::microedition::m3g {

class TriangleStripArray : public IndexBuffer {
public:
    // Implicit indices: strip k covers the next stripLengths[k] vertices from firstIndex on.
    TriangleStripArray(jint firstIndex, const java::lang::Array<jint>& stripLengths);
    // Explicit indices, consumed strip by strip.
    TriangleStripArray(const java::lang::Array<jint>& indices,
                       const java::lang::Array<jint>& stripLengths);

    void draw() override;
    bool getIndices(jint triangle, jint* out) override;
    jint getMaxIndex() override;

    // What the constructor was given, for writers of scene files.
    bool hasExplicitIndices() const { return m_explicit; }
    jint getFirstIndex() const { return m_firstIndex; }
    const std::vector<std::uint16_t>& getExplicitIndices() const { return m_indices; }
    const std::vector<std::uint16_t>& getStripLengths() const { return m_stripLengths; }

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    TriangleStripArray() = default;

    std::vector<std::uint16_t> m_stripLengths;
    std::vector<std::uint16_t> m_indices; // empty for implicit indices
    bool m_explicit = false;
    jint m_firstIndex = 0;
    jint m_numTriangles = 0;
    jint m_maxIndex = -1; // computed at first use

    void countTriangles();
};

} // namespace javax::microedition::m3g
