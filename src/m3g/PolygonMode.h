// PolygonMode: culling, winding, shading and the lighting and perspective switches of a
// submesh, written to OpenGL in full by apply().
#pragma once

#include "m3g/Object3D.h"

namespace javax::microedition::m3g {

// Stores how the polygons of a submesh are culled, shaded and lit until apply() passes it on to
// OpenGL. The three modes are checked by their setters and the switches are plain bools, so the
// fields hold only known values. A setter does not touch OpenGL: a change shows after the next
// apply().
class PolygonMode : public Object3D {
public:
    // setCulling() accepts the whole range from CULL_BACK to CULL_NONE, so these three values must
    // stay consecutive.
    static constexpr jint CULL_BACK = 160;
    static constexpr jint CULL_FRONT = 161;
    static constexpr jint CULL_NONE = 162;
    static constexpr jint SHADE_FLAT = 164;
    static constexpr jint SHADE_SMOOTH = 165;
    static constexpr jint WINDING_CCW = 168;
    static constexpr jint WINDING_CW = 169;

    PolygonMode() = default;

    void setCulling(jint mode);
    jint getCulling() const { return m_culling; }
    void setWinding(jint mode);
    jint getWinding() const { return m_winding; }
    void setShading(jint mode);
    jint getShading() const { return m_shading; }
    void setTwoSidedLightingEnable(bool enable) { m_twoSidedLighting = enable; }
    bool isTwoSidedLightingEnabled() const { return m_twoSidedLighting; }
    void setLocalCameraLightingEnable(bool enable) { m_localCameraLighting = enable; }
    bool isLocalCameraLightingEnabled() const { return m_localCameraLighting; }
    void setPerspectiveCorrectionEnable(bool enable) { m_perspectiveCorrection = enable; }
    bool isPerspectiveCorrectionEnabled() const { return m_perspectiveCorrection; }

    // Host side.
    void apply() const;
    static void applyDefaults();

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    // applyDefaults() spells out these same initial values as GL constants, so the two have to
    // change together.
    jint m_culling = CULL_BACK;
    jint m_winding = WINDING_CCW;
    jint m_shading = SHADE_SMOOTH;
    bool m_localCameraLighting = false;
    bool m_perspectiveCorrection = false;
    bool m_twoSidedLighting = false;
};

} // namespace javax::microedition::m3g
