// VertexBuffer: the positions, normals, colours and texture coordinates of one mesh, with
// position and texture-coordinate scale and bias, bound to OpenGL client arrays at each draw.
#pragma once

#include "m3g/Defs.h"
#include "m3g/Object3D.h"

#include <array>
#include <optional>

namespace javax::microedition::m3g {

class VertexArray;
struct Vec4f;

class VertexBuffer : public Object3D {
public:
    static constexpr jint POSITION = 1;
    static constexpr jint NORMAL = 2;
    static constexpr jint COLOR = 4;
    static constexpr jint TEXCOORD0 = 8;

    VertexBuffer() = default;

    void setPositions(const std::shared_ptr<VertexArray>& positions, jfloat scale,
                      const java::lang::Array<jfloat>& bias);
    void setPositions(const std::shared_ptr<VertexArray>& positions);
    // Returns the positions; scaleBias (when given, at least 4 floats) receives scale, bias.
    std::shared_ptr<VertexArray> getPositions(const java::lang::Array<jfloat>& scaleBias) const;
    void setNormals(const std::shared_ptr<VertexArray>& normals);
    const std::shared_ptr<VertexArray>& getNormals() const { return m_normals; }
    void setColors(const std::shared_ptr<VertexArray>& colors);
    const std::shared_ptr<VertexArray>& getColors() const { return m_colors; }
    void setTexCoords(jint unit, const std::shared_ptr<VertexArray>& texCoords, jfloat scale,
                      const java::lang::Array<jfloat>& bias);
    void setTexCoords(jint unit, const std::shared_ptr<VertexArray>& texCoords);
    std::shared_ptr<VertexArray> getTexCoords(jint unit,
                                              const java::lang::Array<jfloat>& scaleBias) const;
    void setDefaultColor(jint argb) { m_defaultColor = argb; }
    jint getDefaultColor() const { return m_defaultColor; }
    jint getVertexCount() const { return m_vertexCount; }

    // Host side.
    jint getNumVertices() const { return m_vertexCount; }
    jint getArrayMask() const { return m_arrayMask; }
    // Position i scaled and biased, w = 1.
    void getVertex(jint i, Vec4f& out) const;
    bool getNormalVertex(jint i, Vec4f& out) const;
    bool getTexVertex(jint i, jint unit, Vec4f& out) const;
    // Binds the arrays for a draw; IllegalStateException "required mask M, got A" when the
    // appearance needs an array this buffer lacks.
    void load(jint requiredMask, jfloat alphaFactor);
    // Multiplies the coordinate scale and bias onto the texture and model-view matrices.
    void applyScaleBias() const;
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(jint property, std::span<const float> value) override;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    struct TexCoordUnit {
        std::shared_ptr<VertexArray> array;
        float scale = 1;
        std::optional<std::array<float, 3>> bias; // as many values as the array's components
        std::vector<float> glData;
    };

    std::shared_ptr<VertexArray> m_positions;
    float m_vertexScale = 1;
    std::optional<std::array<float, 3>> m_vertexBias;
    std::shared_ptr<VertexArray> m_normals;
    std::shared_ptr<VertexArray> m_colors;
    std::array<TexCoordUnit, Defs::NUM_TEXTURE_UNITS> m_texCoords;
    jint m_defaultColor = static_cast<jint>(0xFFFFFFFFu);
    jint m_vertexCount = 0;
    jint m_arrayCount = 0;
    jint m_arrayMask = 0;
    // Converted copies OpenGL reads from while drawing; rebuilt from the arrays at every load.
    std::vector<jint> m_positionData;
    std::vector<jint> m_normalData;
    std::vector<std::uint8_t> m_colorCache;

    void updateArray(jint bit, const VertexArray* newArray, const VertexArray* oldArray);
    void checkUnit(jint unit) const;
    void loadColors(jfloat alphaFactor);
};

} // namespace javax::microedition::m3g
