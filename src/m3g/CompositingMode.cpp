// CompositingMode's checks and OpenGL state. The depth test itself stays enabled; a disabled
// test is expressed as GL_ALWAYS so the renderer owns GL_DEPTH_TEST.
#include "m3g/CompositingMode.h"

#include "platform/gl/private/GlApi.h"

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::String;

// The valid modes are the unbroken range 64 to 68, so two comparisons cover them. 63 or 69 throws,
// and the mode set before stays in force.
void CompositingMode::setBlending(jint mode) {
    if (mode < ALPHA || mode > REPLACE) {
        throw java::lang::IllegalArgumentException("blending mode " + String::valueOf(mode));
    }
    m_blending = mode;
}

void CompositingMode::setAlphaThreshold(jfloat threshold) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused as well.
    if (!(threshold >= 0 && threshold <= 1)) {
        throw java::lang::IllegalArgumentException("alpha threshold outside [0, 1]");
    }
    m_alphaThreshold = threshold;
}

void CompositingMode::setDepthOffset(jfloat factor, jfloat units) {
    m_factor = factor;
    m_units = units;
}

// Must run with the OpenGL context current. Each capability is switched on or off explicitly, so
// nothing left by the previously drawn submesh carries over.
void CompositingMode::apply(bool colorWrite, bool alphaWrite) const {
    const gl::Api& g = gl::api();
    g.glDepthMask(m_depthWrite ? GL_TRUE : GL_FALSE);
    g.glDepthFunc(m_depthTest ? GL_LEQUAL : GL_ALWAYS);
    // A channel is written only if the caller and the mode both allow it: colorWrite true with
    // m_colorWrite false gives GL_FALSE.
    const GLboolean c = colorWrite && m_colorWrite ? GL_TRUE : GL_FALSE;
    const GLboolean a = alphaWrite && m_alphaWrite ? GL_TRUE : GL_FALSE;
    g.glColorMask(c, c, c, a);
    g.glAlphaFunc(GL_GEQUAL, m_alphaThreshold);
    // Fragment alpha is never below 0, so a threshold of 0 would pass everything and the test can
    // be off.
    if (m_alphaThreshold != 0.0f) {
        g.glEnable(GL_ALPHA_TEST);
    } else {
        g.glDisable(GL_ALPHA_TEST);
    }
    if (m_blending == REPLACE) {
        g.glDisable(GL_BLEND);
    } else {
        // The result is source * S + destination * D. For a source and destination colour of 0.5,
        // MODULATE gives 0.5 * 0.5 + 0 = 0.25 and MODULATE_X2 adds the same product again, giving
        // 0.5.
        GLenum source =
            m_blending == MODULATE || m_blending == MODULATE_X2 ? GL_DST_COLOR : GL_SRC_ALPHA;
        GLenum destination = GL_ONE_MINUS_SRC_ALPHA;
        if (m_blending == ALPHA_ADD) {
            destination = GL_ONE;
        } else if (m_blending == MODULATE) {
            destination = GL_ZERO;
        } else if (m_blending == MODULATE_X2) {
            destination = GL_SRC_COLOR;
        }
        if (colorWrite && !alphaWrite) {
            source = GL_ONE;
        }
        g.glBlendFunc(source, destination);
        g.glEnable(GL_BLEND);
    }
    g.glPolygonOffset(m_factor, m_units);
    if (m_factor != 0.0f || m_units != 0.0f) {
        g.glEnable(GL_POLYGON_OFFSET_FILL);
    } else {
        g.glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void CompositingMode::applyDefaults(bool colorWrite, bool alphaWrite) {
    const gl::Api& g = gl::api();
    g.glDepthFunc(GL_LEQUAL);
    g.glDepthMask(GL_TRUE);
    const GLboolean c = colorWrite ? GL_TRUE : GL_FALSE;
    g.glColorMask(c, c, c, alphaWrite ? GL_TRUE : GL_FALSE);
    g.glAlphaFunc(GL_GEQUAL, 0);
    g.glDisable(GL_ALPHA_TEST);
    // Factors one and zero reproduce the source colour, so this branch draws the same colours as
    // the one without blending.
    if (colorWrite && !alphaWrite) {
        g.glEnable(GL_BLEND);
        g.glBlendFunc(GL_ONE, GL_ZERO);
    } else {
        g.glDisable(GL_BLEND);
    }
    g.glDisable(GL_POLYGON_OFFSET_FILL);
}

std::shared_ptr<Object3D> CompositingMode::createClone() const {
    auto clone = std::make_shared<CompositingMode>();
    // The base class part is copied first, then each field by hand. A field added to the class
    // must be added here too, or clones silently keep its default.
    clone->copy(*this);
    clone->m_blending = m_blending;
    clone->m_alphaThreshold = m_alphaThreshold;
    clone->m_factor = m_factor;
    clone->m_units = m_units;
    clone->m_depthTest = m_depthTest;
    clone->m_depthWrite = m_depthWrite;
    clone->m_colorWrite = m_colorWrite;
    clone->m_alphaWrite = m_alphaWrite;
    return clone;
}

} // namespace javax::microedition::m3g
