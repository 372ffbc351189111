// PolygonMode's checks and OpenGL state; the defaults are back-face culling of clockwise
// faces, smooth shading and one-sided, non-local lighting.
#include "m3g/PolygonMode.h"

#include "platform/gl/private/GlApi.h"

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::IllegalArgumentException;
using java::lang::String;

// Checks the polygon modes when they are set and translates them into OpenGL state when they are
// applied. The setters throw before they store, so a refused value leaves the old one in place and
// apply() needs no error case. Neither apply() nor applyDefaults() restores the earlier state, and
// both need a current GL context.
void PolygonMode::setCulling(jint mode) {
    if (mode < CULL_BACK || mode > CULL_NONE) {
        throw IllegalArgumentException("culling mode " + String::valueOf(mode));
    }
    m_culling = mode;
}

void PolygonMode::setWinding(jint mode) {
    if (mode != WINDING_CCW && mode != WINDING_CW) {
        throw IllegalArgumentException("winding mode " + String::valueOf(mode));
    }
    m_winding = mode;
}

void PolygonMode::setShading(jint mode) {
    if (mode != SHADE_FLAT && mode != SHADE_SMOOTH) {
        throw IllegalArgumentException("shading mode " + String::valueOf(mode));
    }
    m_shading = mode;
}

void PolygonMode::apply() const {
    const gl::Api& g = gl::api();
    g.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (m_culling == CULL_NONE) {
        // The face to cull is left unset here, as it has no effect while culling is off; the other
        // branch sets it before enabling.
        g.glDisable(GL_CULL_FACE);
    } else {
        g.glCullFace(m_culling == CULL_BACK ? GL_BACK : GL_FRONT);
        g.glEnable(GL_CULL_FACE);
    }
    g.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, m_twoSidedLighting ? 1 : 0);
    g.glShadeModel(m_shading == SHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    // The winding decides which side counts as the back: with CULL_BACK and WINDING_CW it is the
    // counter-clockwise faces that vanish.
    g.glFrontFace(m_winding == WINDING_CW ? GL_CW : GL_CCW);
    g.glHint(GL_PERSPECTIVE_CORRECTION_HINT, m_perspectiveCorrection ? GL_NICEST : GL_FASTEST);
    g.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, m_localCameraLighting ? 1 : 0);
}

// Leaves OpenGL as apply() on a newly made PolygonMode would, without needing an object.
void PolygonMode::applyDefaults() {
    const gl::Api& g = gl::api();
    g.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    g.glCullFace(GL_BACK);
    g.glEnable(GL_CULL_FACE);
    g.glShadeModel(GL_SMOOTH);
    g.glFrontFace(GL_CCW);
    g.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    g.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    g.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
}

std::shared_ptr<Object3D> PolygonMode::createClone() const {
    auto clone = std::make_shared<PolygonMode>();
    // Takes over the Object3D part; a field added to the class needs its own line below, or
    // duplicates fall back to its default.
    clone->copy(*this);
    clone->m_culling = m_culling;
    clone->m_winding = m_winding;
    clone->m_shading = m_shading;
    clone->m_localCameraLighting = m_localCameraLighting;
    clone->m_perspectiveCorrection = m_perspectiveCorrection;
    clone->m_twoSidedLighting = m_twoSidedLighting;
    return clone;
}

} // namespace javax::microedition::m3g
