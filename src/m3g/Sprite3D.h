// Sprite3D: a node that shows a cropped Image2D facing the screen, either at its crop size in
// pixels or scaled with its distance and transform.
#pragma once

#include "m3g/Node.h"
#include "m3g/Vec4f.h"

#include <optional>

namespace javax::microedition::m3g {

class Appearance;
class Camera;
class Image2D;

class Sprite3D : public Node {
public:
    Sprite3D(bool scaled, const std::shared_ptr<Image2D>& image,
             const std::shared_ptr<Appearance>& appearance);

    // The crop's largest width and height: the renderer's largest texture side.
    static constexpr jint maxCropDimension = 256;

    bool isScaled() const { return m_scaled; }
    void setAppearance(const std::shared_ptr<Appearance>& appearance) {
        m_appearance = appearance;
        animationSetupChanged();
    }
    const std::shared_ptr<Appearance>& getAppearance() const { return m_appearance; }
    // The crop becomes the image's top-left corner, at most 256 pixels each way; the mirror
    // flags stay.
    void setImage(const std::shared_ptr<Image2D>& image);
    const std::shared_ptr<Image2D>& getImage() const { return m_image; }
    // A negative width or height mirrors the sprite along that axis.
    void setCrop(jint cropX, jint cropY, jint width, jint height);
    jint getCropX() const { return m_cropX; }
    jint getCropY() const { return m_cropY; }
    jint getCropWidth() const { return m_flipX ? -m_cropWidth : m_cropWidth; }
    jint getCropHeight() const { return m_flipY ? -m_cropHeight : m_cropHeight; }

    // Host side.
    Transform& getTransformToCamera() { return m_transformToCamera; }
    bool isDepthTestEnabled() const { return m_depthTest; }
    void visitAnimated(const std::function<void(Object3D&)>& visit) override;
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(jint property, std::span<const float> value) override;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;
    void setupRender(const float* toStart, const Node* from, RenderQueue& queue) override;
    void doRender(Graphics3D& g, jint subMeshIndex) override;
    bool rayIntersect(jint scope, const float* ray, RayIntersection& ri,
                      const float* toGroup) override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    bool m_scaled;
    std::shared_ptr<Image2D> m_image;
    std::shared_ptr<Appearance> m_appearance;
    jint m_cropX = 0;
    jint m_cropY = 0;
    jint m_cropWidth = 0; // magnitudes; the signs live in the flip flags
    jint m_cropHeight = 0;
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_depthTest = true;
    Transform m_transformToCamera;

    // The origin in camera space, and projected and divided by w: the centre and the offsets
    // to the edges of a sprite of its unit axes' size, in normalized device coordinates.
    struct ProjectedSprite {
        Vec4f inCamera;
        Vec4f centre;
        Vec4f xAxis;
        Vec4f yAxis;
    };
    // The drawn rectangle in normalized device coordinates.
    struct Footprint {
        float centreX = 0;
        float centreY = 0;
        float halfWidth = 0;
        float halfHeight = 0;
    };

    void storeCrop(jint cropX, jint cropY, jint width, jint height);
    // Empty when the origin is behind the camera or outside the depth range.
    static std::optional<ProjectedSprite> project(const float* toCamera, const float* projection);
    // The crop within the image (x, y, w, h); false when they do not overlap.
    bool visibleCrop(int* visible) const;
    Footprint footprint(const ProjectedSprite& projected, const int* visible) const;
    std::optional<Vec4f> imagePointAt(const Footprint& area, float x, float y,
                                      const int* visible) const;
    bool isOpaqueAt(const Vec4f& point, const int* visible) const;
    static float distanceAlongRay(const Camera& camera, const RayIntersection& ri,
                                  const Vec4f& inCamera);
};

} // namespace javax::microedition::m3g
