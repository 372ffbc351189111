// Fog: linear or exponential fog with its colour, written to OpenGL by apply().
#pragma once

#include "m3g/Object3D.h"

namespace javax::microedition::m3g {

// Keeps the parameters of both modes side by side, so changing the mode and back loses nothing.
// Setters only store values; OpenGL sees them at apply().
class Fog : public Object3D {
public:
    static constexpr jint EXPONENTIAL = 80;
    static constexpr jint LINEAR = 81;

    Fog() = default;

    void setMode(jint mode);
    jint getMode() const { return m_mode; }
    void setLinear(jfloat nearDistance, jfloat farDistance);
    jfloat getNearDistance() const { return m_start; }
    jfloat getFarDistance() const { return m_end; }
    void setDensity(jfloat density);
    jfloat getDensity() const { return m_density; }
    // Drops the top byte instead of rejecting it: 0xFF123456 is stored, and returned by
    // getColor(), as 0x00123456.
    void setColor(jint rgb) { m_color = rgb & 0x00FFFFFF; }
    jint getColor() const { return m_color; }

    // Host side.
    void apply() const;
    static void applyDefaults();
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(jint property, std::span<const float> value) override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    jint m_color = 0;
    jfloat m_density = 1;
    // With the defaults, fog is linear from 0 to 1, so a fragment at distance 0.5 is half fogged:
    // (1 - 0.5) / (1 - 0).
    jfloat m_start = 0;
    jfloat m_end = 1;
    jint m_mode = LINEAR;
};

} // namespace javax::microedition::m3g
