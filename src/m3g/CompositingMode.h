// CompositingMode: blending, alpha test, depth test and writes, colour and alpha writes and
// the depth offset of a submesh, written to OpenGL in full by apply().
#pragma once

#include "m3g/Object3D.h"

namespace javax::microedition::m3g {

class CompositingMode : public Object3D {
public:
    static constexpr jint ALPHA = 64;
    static constexpr jint ALPHA_ADD = 65;
    static constexpr jint MODULATE = 66;
    static constexpr jint MODULATE_X2 = 67;
    static constexpr jint REPLACE = 68;

    CompositingMode() = default;

    void setBlending(jint mode);
    jint getBlending() const { return m_blending; }
    void setAlphaThreshold(jfloat threshold);
    jfloat getAlphaThreshold() const { return m_alphaThreshold; }
    void setDepthOffset(jfloat factor, jfloat units);
    jfloat getDepthOffsetFactor() const { return m_factor; }
    jfloat getDepthOffsetUnits() const { return m_units; }
    void setDepthTestEnable(bool enable) { m_depthTest = enable; }
    bool isDepthTestEnabled() const { return m_depthTest; }
    void setDepthWriteEnable(bool enable) { m_depthWrite = enable; }
    bool isDepthWriteEnabled() const { return m_depthWrite; }
    void setColorWriteEnable(bool enable) { m_colorWrite = enable; }
    bool isColorWriteEnabled() const { return m_colorWrite; }
    void setAlphaWriteEnable(bool enable) { m_alphaWrite = enable; }
    bool isAlphaWriteEnabled() const { return m_alphaWrite; }

    // Host side: the complete compositing state, colorWrite and alphaWrite masking the mode's.
    void apply(bool colorWrite, bool alphaWrite) const;
    // The state of a submesh without a compositing mode.
    static void applyDefaults(bool colorWrite, bool alphaWrite);

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    jint m_blending = REPLACE;
    jfloat m_alphaThreshold = 0;
    jfloat m_factor = 0;
    jfloat m_units = 0;
    bool m_depthTest = true;
    bool m_depthWrite = true;
    bool m_colorWrite = true;
    bool m_alphaWrite = true;
};

} // namespace javax::microedition::m3g
