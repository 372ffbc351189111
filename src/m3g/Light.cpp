// Light's parameter checks, its animation targets and the OpenGL light unit state it sets.
#include "m3g/Light.h"

#include "m3g/AnimationTrack.h"
#include "m3g/Util.h"
#include "platform/gl/private/GlApi.h"

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::IllegalArgumentException;

// Holds a light's parameters and turns them into the state of one OpenGL light unit. The setters
// here check their arguments before storing anything, so a refused call leaves the light as it
// was. Animated values arrive through updateProperty instead, which clamps the spot values rather
// than throwing. When the light is drawn, apply reads the fields and hands the falloff to
// applyAttenuation. The range test in setMode relies on the modes being consecutive numbers, 128
// to 131.
void Light::setMode(jint mode) {
    if (mode < AMBIENT || mode > SPOT) {
        throw IllegalArgumentException("light mode " + java::lang::String::valueOf(mode));
    }
    m_mode = mode;
}

void Light::setAttenuation(jfloat constant, jfloat linear, jfloat quadratic) {
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // negative factors.
    if (!(constant >= 0 && linear >= 0 && quadratic >= 0)) {
        throw IllegalArgumentException("attenuation factors must be >= 0");
    }
    // OpenGL divides by constant + linear·d + quadratic·d², which would be 0 at every distance d.
    if (constant == 0 && linear == 0 && quadratic == 0) {
        throw IllegalArgumentException("attenuation factors cannot all be 0");
    }
    m_constantAttenuation = constant;
    m_linearAttenuation = linear;
    m_quadraticAttenuation = quadratic;
}

void Light::setSpotAngle(jfloat angle) {
    if (!(angle >= 0 && angle <= 90)) {
        throw IllegalArgumentException("spot angle outside [0, 90]");
    }
    m_spotAngle = angle;
}

void Light::setSpotExponent(jfloat exponent) {
    if (!(exponent >= 0 && exponent <= 128)) {
        throw IllegalArgumentException("spot exponent outside [0, 128]");
    }
    m_spotExponent = exponent;
}

void Light::apply(unsigned glLight) const {
    const gl::Api& g = gl::api();
    g.glEnable(glLight);
    float color[4];
    Util::getFloatColor(m_color, m_intensity, color);
    const bool ambient = m_mode == AMBIENT;
    // All three colours are written in every mode, ZERO included, so none set earlier on this unit
    // lingers. An ambient light feeds only the ambient term, the other modes only diffuse and
    // specular.
    g.glLightfv(glLight, GL_AMBIENT, ambient ? color : ZERO);
    g.glLightfv(glLight, GL_DIFFUSE, ambient ? ZERO : color);
    g.glLightfv(glLight, GL_SPECULAR, ambient ? ZERO : color);
    // With w = 0 OpenGL reads the position as the direction towards the light, so +Z makes a
    // directional light shine along -Z.
    g.glLightfv(glLight, GL_POSITION, m_mode == DIRECTIONAL ? POSITIVE_Z_AXIS : LOCAL_ORIGIN);
    g.glLightfv(glLight, GL_SPOT_DIRECTION, NEGATIVE_Z_AXIS);
    if (m_mode == SPOT) {
        g.glLightf(glLight, GL_SPOT_EXPONENT, m_spotExponent);
        g.glLightf(glLight, GL_SPOT_CUTOFF, m_spotAngle);
    } else {
        // 180 is OpenGL's cutoff for "no cone"; the exponent then has no effect and need not be
        // set.
        g.glLightf(glLight, GL_SPOT_CUTOFF, 180);
    }
    applyAttenuation(glLight);
}

void Light::applyAttenuation(unsigned glLight) const {
    // OpenGL does not attenuate a light whose position has w = 0.
    if (m_mode == DIRECTIONAL) {
        return;
    }
    const gl::Api& g = gl::api();
    const bool ambient = m_mode == AMBIENT;
    // Factors 1, 0, 0 keep an ambient light at full strength at any distance. For an omni or spot
    // light, factors 1, 0, 0.25 at distance 2 give 1 / (1 + 0 + 0.25·4) = 0.5.
    g.glLightf(glLight, GL_CONSTANT_ATTENUATION, ambient ? 1 : m_constantAttenuation);
    g.glLightf(glLight, GL_LINEAR_ATTENUATION, ambient ? 0 : m_linearAttenuation);
    g.glLightf(glLight, GL_QUADRATIC_ATTENUATION, ambient ? 0 : m_quadraticAttenuation);
}

bool Light::isCompatible(const AnimationTrack& track) const {
    switch (track.getTargetProperty()) {
    case AnimationTrack::COLOR:
    case AnimationTrack::INTENSITY:
    case AnimationTrack::SPOT_ANGLE:
    case AnimationTrack::SPOT_EXPONENT:
        return true;
    default:
        return Node::isCompatible(track);
    }
}

void Light::updateProperty(jint property, std::span<const float> value) {
    switch (property) {
    case AnimationTrack::COLOR:
        m_color = Util::getIntColor(value.data(), static_cast<int>(value.size()));
        break;
    case AnimationTrack::INTENSITY:
        m_intensity = value[0];
        break;
    case AnimationTrack::SPOT_ANGLE:
        // Interpolation can overshoot the keyframe values, so a result out of range moves to the
        // nearer limit: 95 becomes 90.
        m_spotAngle = Util::clamp(value[0], 0.0f, 90.0f);
        break;
    case AnimationTrack::SPOT_EXPONENT:
        m_spotExponent = Util::clamp(value[0], 0.0f, 128.0f);
        break;
    default:
        Node::updateProperty(property, value);
    }
}

std::shared_ptr<Object3D> Light::createClone() const {
    auto duplicate = std::make_shared<Light>();
    // The node part goes through copyNodeInto; a field added to Light needs its own line below.
    // m_transformToCamera is not copied and starts at its default.
    copyNodeInto(duplicate);
    duplicate->m_mode = m_mode;
    duplicate->m_color = m_color;
    duplicate->m_intensity = m_intensity;
    duplicate->m_constantAttenuation = m_constantAttenuation;
    duplicate->m_linearAttenuation = m_linearAttenuation;
    duplicate->m_quadraticAttenuation = m_quadraticAttenuation;
    duplicate->m_spotAngle = m_spotAngle;
    duplicate->m_spotExponent = m_spotExponent;
    return duplicate;
}

} // namespace javax::microedition::m3g
