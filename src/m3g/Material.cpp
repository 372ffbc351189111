// Material's colour bookkeeping, animation targets and OpenGL state. Every call uses
// GL_FRONT_AND_BACK, so two-sided lighting sees the same material on both sides.
#include "m3g/Material.h"

#include "m3g/AnimationTrack.h"
#include "m3g/AppearanceColors.h"
#include "platform/gl/private/GlApi.h"

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::IllegalArgumentException;
using java::lang::String;

namespace {

// Keeps a material's four colours and shininess and sends them to OpenGL. Colours are packed
// integers, and only the diffuse one keeps an alpha byte from setColor, so it carries the opacity
// of the whole material. Setters and animation both write the same fields, the setters refusing
// bad values and updateProperty clamping shininess; apply unpacks the fields into floats at each
// call. The mask below joins the target bits so that setColor can detect any bit outside them.
constexpr jint kAllTargets =
    Material::AMBIENT | Material::DIFFUSE | Material::EMISSIVE | Material::SPECULAR;

} // namespace

void Material::setColor(jint targets, jint argb) {
    if (targets == 0 || (targets & ~kAllTargets) != 0) {
        throw IllegalArgumentException("colour targets " + String::valueOf(targets));
    }
    // Alpha is dropped for all targets but diffuse: 0x80FF0000 set on AMBIENT | DIFFUSE stores
    // 0x00FF0000 as ambient and 0x80FF0000 as diffuse.
    const jint rgb = argb & 0x00FFFFFF;
    if (targets & AMBIENT) {
        m_ambient = rgb;
    }
    if (targets & DIFFUSE) {
        m_diffuse = argb;
    }
    if (targets & EMISSIVE) {
        m_emissive = rgb;
    }
    if (targets & SPECULAR) {
        m_specular = rgb;
    }
}

jint Material::getColor(jint target) const {
    // Takes exactly one target; a combination that setColor accepts matches no case here and
    // throws.
    switch (target) {
    case AMBIENT:
        return m_ambient;
    case DIFFUSE:
        return m_diffuse;
    case EMISSIVE:
        return m_emissive;
    case SPECULAR:
        return m_specular;
    default:
        throw IllegalArgumentException("colour target " + String::valueOf(target));
    }
}

void Material::setShininess(jfloat shininess) {
    // The negated form also refuses NaN; 128 is the largest exponent OpenGL accepts.
    if (!(shininess >= 0 && shininess <= 128)) {
        throw IllegalArgumentException("shininess outside [0, 128]");
    }
    m_shininess = shininess;
}

void Material::apply(jfloat alphaFactor) const {
    const gl::Api& g = gl::api();
    float color[4];
    colorToFloats(m_ambient, color);
    g.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, color);
    colorToFloats(m_diffuse, color);
    // With lighting on, OpenGL takes a vertex's alpha from the diffuse material alone, so the
    // factor is applied only here. A diffuse alpha of 0.5 with a factor of 0.5 gives 0.25.
    color[3] *= alphaFactor;
    g.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, color);
    colorToFloats(m_emissive, color);
    g.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, color);
    colorToFloats(m_specular, color);
    g.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, color);
    g.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m_shininess);
    if (m_vertexColorTracking) {
        // The tracked parameters are chosen before enabling, because enabling copies the current
        // colour into them at once. From then on vertex colours supply ambient and diffuse, while
        // emission, specular and shininess stay the material's own.
        g.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        g.glEnable(GL_COLOR_MATERIAL);
    } else {
        g.glDisable(GL_COLOR_MATERIAL);
    }
    g.glEnable(GL_LIGHTING);
}

bool Material::isCompatible(const AnimationTrack& track) const {
    switch (track.getTargetProperty()) {
    case AnimationTrack::ALPHA:
    case AnimationTrack::AMBIENT_COLOR:
    case AnimationTrack::DIFFUSE_COLOR:
    case AnimationTrack::EMISSIVE_COLOR:
    case AnimationTrack::SHININESS:
    case AnimationTrack::SPECULAR_COLOR:
        return true;
    default:
        // Unlike Light, no base class is asked: a property not listed above is refused.
        return false;
    }
}

void Material::updateProperty(jint property, std::span<const float> value) {
    switch (property) {
    case AnimationTrack::ALPHA:
        // Alpha has no field of its own. This case and DIFFUSE_COLOR each start from the current
        // m_diffuse, so tracks for both can work on one material.
        m_diffuse = withAlpha(m_diffuse, value[0]);
        break;
    case AnimationTrack::AMBIENT_COLOR:
        m_ambient = withRgb(m_ambient, value);
        break;
    case AnimationTrack::DIFFUSE_COLOR:
        m_diffuse = withRgb(m_diffuse, value);
        break;
    case AnimationTrack::EMISSIVE_COLOR:
        m_emissive = withRgb(m_emissive, value);
        break;
    case AnimationTrack::SPECULAR_COLOR:
        m_specular = withRgb(m_specular, value);
        break;
    case AnimationTrack::SHININESS:
        // Clamped to the range setShininess enforces, without throwing: 200 becomes 128 and -5
        // becomes 0.
        m_shininess = value[0] < 0 ? 0 : (value[0] > 128 ? 128 : value[0]);
        break;
    default:
        Object3D::updateProperty(property, value);
    }
}

std::shared_ptr<Object3D> Material::createClone() const {
    auto clone = std::make_shared<Material>();
    // Copies the base class part; the assignments after it cover Material's own fields, and a new
    // field must be added there.
    clone->copy(*this);
    clone->m_ambient = m_ambient;
    clone->m_diffuse = m_diffuse;
    clone->m_emissive = m_emissive;
    clone->m_specular = m_specular;
    clone->m_shininess = m_shininess;
    clone->m_vertexColorTracking = m_vertexColorTracking;
    return clone;
}

} // namespace javax::microedition::m3g
