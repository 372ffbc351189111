// Material: the lighting colours and shininess of a submesh, and whether vertex colours
// track ambient and diffuse; apply() writes them and turns lighting on.
#pragma once

#include "m3g/Object3D.h"

namespace javax::microedition::m3g {

class Material : public Object3D {
public:
    static constexpr jint AMBIENT = 1024;
    static constexpr jint DIFFUSE = 2048;
    static constexpr jint EMISSIVE = 4096;
    static constexpr jint SPECULAR = 8192;

    Material() = default;

    // Sets every colour named in `targets`; only diffuse keeps the alpha byte.
    void setColor(jint targets, jint argb);
    jint getColor(jint target) const;
    void setShininess(jfloat shininess);
    jfloat getShininess() const { return m_shininess; }
    void setVertexColorTrackingEnable(bool enable) { m_vertexColorTracking = enable; }
    bool isVertexColorTrackingEnabled() const { return m_vertexColorTracking; }

    // Host side.
    void apply(jfloat alphaFactor) const;
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(jint property, std::span<const float> value) override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    jint m_ambient = 0x00333333;
    jint m_diffuse = static_cast<jint>(0xFFCCCCCCu);
    jint m_emissive = 0;
    jint m_specular = 0;
    jfloat m_shininess = 0;
    bool m_vertexColorTracking = false;
};

} // namespace javax::microedition::m3g
