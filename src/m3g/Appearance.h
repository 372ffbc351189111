// Appearance: the bundle of compositing mode, fog, polygon mode, material and textures a
// submesh is drawn with, its layer, and the complete OpenGL state they set before a draw.
#pragma once

#include "m3g/Defs.h"
#include "m3g/Object3D.h"

#include <array>

namespace javax::microedition::m3g {

class CompositingMode;
class Fog;
class Material;
class PolygonMode;
class Texture2D;

class Appearance : public Object3D {
public:
    Appearance() = default;

    void setLayer(jint layer);
    jint getLayer() const { return m_layer; }
    void setCompositingMode(std::shared_ptr<CompositingMode> mode) {
        m_compositing = std::move(mode);
        animationSetupChanged();
    }
    const std::shared_ptr<CompositingMode>& getCompositingMode() const { return m_compositing; }
    void setFog(std::shared_ptr<Fog> fog) {
        m_fog = std::move(fog);
        animationSetupChanged();
    }
    const std::shared_ptr<Fog>& getFog() const { return m_fog; }
    void setPolygonMode(std::shared_ptr<PolygonMode> mode) {
        m_polygonMode = std::move(mode);
        animationSetupChanged();
    }
    const std::shared_ptr<PolygonMode>& getPolygonMode() const { return m_polygonMode; }
    void setMaterial(std::shared_ptr<Material> material) {
        m_material = std::move(material);
        animationSetupChanged();
    }
    const std::shared_ptr<Material>& getMaterial() const { return m_material; }
    void setTexture(jint unit, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> getTexture(jint unit) const;

    // Host side.
    // Writes the complete state of every component, or its default when it is absent.
    void apply(jfloat alphaFactor) const;
    // The compositing and fog state of a sprite; textures off, polygon mode and material kept.
    void applySprite(bool colorWrite, bool alphaWrite) const;
    // The vertex arrays a draw with this appearance needs (VertexBuffer's bits).
    jint getVertexMask() const;
    // layer << 25, plus 1 << 24 for blended appearances: the renderer draws in this order.
    jint getSortKey() const;
    void visitAnimated(const std::function<void(Object3D&)>& visit) override;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    std::shared_ptr<CompositingMode> m_compositing;
    std::shared_ptr<Fog> m_fog;
    jint m_layer = 0;
    std::shared_ptr<PolygonMode> m_polygonMode;
    std::shared_ptr<Material> m_material;
    std::array<std::shared_ptr<Texture2D>, Defs::NUM_TEXTURE_UNITS> m_textures;

    void checkUnit(jint unit) const;
    void applyCompositingAndFog(bool colorWrite, bool alphaWrite) const;
};

} // namespace javax::microedition::m3g
