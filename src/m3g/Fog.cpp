// Fog's checks, animation targets and OpenGL state.
// The colour goes to OpenGL with its (cleared) alpha byte as alpha.
#include "m3g/Fog.h"

#include "m3g/AnimationTrack.h"
#include "m3g/AppearanceColors.h"
#include "platform/gl/private/GlApi.h"

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::String;

void Fog::setMode(jint mode) {
    if (mode != EXPONENTIAL && mode != LINEAR) {
        throw java::lang::IllegalArgumentException("fog mode " + String::valueOf(mode));
    }
    m_mode = mode;
}

// Both distances are stored as given, without comparing them, and reach OpenGL at the next apply()
// in linear mode.
void Fog::setLinear(jfloat nearDistance, jfloat farDistance) {
    m_start = nearDistance;
    m_end = farDistance;
}

void Fog::setDensity(jfloat density) {
    if (density < 0) {
        throw java::lang::IllegalArgumentException("negative fog density");
    }
    m_density = density;
}

// Must run with the OpenGL context current. Only the parameters of the chosen mode are sent; those
// of the other may be stale in OpenGL, which ignores them in this mode.
void Fog::apply() const {
    const gl::Api& g = gl::api();
    g.glEnable(GL_FOG);
    if (m_mode == LINEAR) {
        g.glFogi(GL_FOG_MODE, GL_LINEAR);
        g.glFogfv(GL_FOG_START, &m_start);
        g.glFogfv(GL_FOG_END, &m_end);
    } else {
        g.glFogi(GL_FOG_MODE, GL_EXP);
        g.glFogf(GL_FOG_DENSITY, m_density);
    }
    float color[4];
    colorToFloats(m_color, color);
    g.glFogfv(GL_FOG_COLOR, color);
}

// Switching fog off is enough, because apply() sends the mode, its parameters and the colour again
// whenever it enables fog.
void Fog::applyDefaults() {
    gl::api().glDisable(GL_FOG);
}

// These four properties are the ones updateProperty() handles itself. Keep the two switches in
// step, or a track is accepted here and then not applied to the fog.
bool Fog::isCompatible(const AnimationTrack& track) const {
    switch (track.getTargetProperty()) {
    case AnimationTrack::COLOR:
    case AnimationTrack::DENSITY:
    case AnimationTrack::FAR_DISTANCE:
    case AnimationTrack::NEAR_DISTANCE:
        return true;
    default:
        return false;
    }
}

void Fog::updateProperty(jint property, std::span<const float> value) {
    switch (property) {
    case AnimationTrack::COLOR:
        m_color = withRgb(m_color, value);
        break;
    case AnimationTrack::DENSITY:
        // An animated density is clamped where setDensity() would throw, so a sampled value of
        // -0.2 becomes 0 and the animation continues.
        m_density = value[0] < 0 ? 0 : value[0];
        break;
    case AnimationTrack::FAR_DISTANCE:
        m_end = value[0];
        break;
    case AnimationTrack::NEAR_DISTANCE:
        m_start = value[0];
        break;
    default:
        // Properties that are not fog's own go to the base class.
        Object3D::updateProperty(property, value);
    }
}

std::shared_ptr<Object3D> Fog::createClone() const {
    auto clone = std::make_shared<Fog>();
    // The base part comes first, then every fog field. The fields are copied directly, bypassing
    // the setters' checks, as the source already holds them.
    clone->copy(*this);
    clone->m_color = m_color;
    clone->m_density = m_density;
    clone->m_start = m_start;
    clone->m_end = m_end;
    clone->m_mode = m_mode;
    return clone;
}

} // namespace javax::microedition::m3g
