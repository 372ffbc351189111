// Light: a node that lights the meshes of its scope — ambient, directional, omni or spot —
// and sets the OpenGL light state of one light unit when a frame is drawn.
#pragma once

#include "m3g/Node.h"

namespace javax::microedition::m3g {

class Light : public Node {
public:
    static constexpr jint AMBIENT = 128;
    static constexpr jint DIRECTIONAL = 129;
    static constexpr jint OMNI = 130;
    static constexpr jint SPOT = 131;

    // The light's position and direction in its own coordinates, and the "none" vector.
    static constexpr float LOCAL_ORIGIN[4] = {0, 0, 0, 1};
    static constexpr float POSITIVE_Z_AXIS[4] = {0, 0, 1, 0};
    static constexpr float NEGATIVE_Z_AXIS[4] = {0, 0, -1, 0};
    static constexpr float ZERO[4] = {0, 0, 0, 0};

    Light() = default;

    void setMode(jint mode);
    jint getMode() const { return m_mode; }
    // Keeps the low 24 bits (RGB).
    void setColor(jint rgb) { m_color = rgb & 0x00FFFFFF; }
    jint getColor() const { return m_color; }
    void setIntensity(jfloat intensity) { m_intensity = intensity; }
    jfloat getIntensity() const { return m_intensity; }
    void setAttenuation(jfloat constant, jfloat linear, jfloat quadratic);
    jfloat getConstantAttenuation() const { return m_constantAttenuation; }
    jfloat getLinearAttenuation() const { return m_linearAttenuation; }
    jfloat getQuadraticAttenuation() const { return m_quadraticAttenuation; }
    void setSpotAngle(jfloat angle);
    jfloat getSpotAngle() const { return m_spotAngle; }
    void setSpotExponent(jfloat exponent);
    jfloat getSpotExponent() const { return m_spotExponent; }

    // Host side.
    Transform& getTransformToCamera() { return m_transformToCamera; }
    // Enables OpenGL light unit glLight and sets its colours, position, spot and attenuation;
    // the model-view matrix in place decides where the light is.
    void apply(unsigned glLight) const;
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(jint property, std::span<const float> value) override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    jint m_mode = DIRECTIONAL;
    jint m_color = 0x00FFFFFF; // the top byte is only set by animation
    float m_intensity = 1;
    float m_constantAttenuation = 1;
    float m_linearAttenuation = 0;
    float m_quadraticAttenuation = 0;
    float m_spotAngle = 45;
    float m_spotExponent = 0;
    Transform m_transformToCamera;

    void applyAttenuation(unsigned glLight) const;
};

} // namespace javax::microedition::m3g
