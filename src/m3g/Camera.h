// Camera: a node that holds the projection a scene is drawn with — parallel, perspective or a
// generic matrix — and loads it into OpenGL when a frame is drawn through it.
#pragma once

#include "m3g/Node.h"

namespace javax::microedition::m3g {

struct Vec4f;

class Camera : public Node {
public:
    static constexpr jint GENERIC = 48;
    static constexpr jint PARALLEL = 49;
    static constexpr jint PERSPECTIVE = 50;

    Camera();

    void setParallel(jfloat height, jfloat aspectRatio, jfloat nearClip, jfloat farClip);
    void setPerspective(jfloat fovy, jfloat aspectRatio, jfloat nearClip, jfloat farClip);
    void setGeneric(const std::shared_ptr<Transform>& transform);
    // Copies the projection into transform when one is given; returns the projection type.
    jint getProjection(const std::shared_ptr<Transform>& transform) const;
    // Writes (height or fovy, aspect, near, far) into params when one is given and the camera
    // is not generic; returns the projection type.
    jint getProjection(const java::lang::Array<jfloat>& params) const;

    // Host side.
    // A camera whose near and far distances coincide projects everything onto one plane.
    bool isValid() const { return m_farClip != m_nearClip; }
    void applyProjection() const;
    // The projection, column-major.
    const float* getProjectionMatrix() const { return m_projMatrix; }
    // The points of the near and of the far plane that viewport point (x, y) shows, each 0..1
    // from the bottom-left corner, in this camera's coordinates. ArithmeticException when
    // the projection cannot be inverted.
    void unproject(jfloat x, jfloat y, Vec4f& nearPoint, Vec4f& farPoint) const;
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(jint property, std::span<const float> value) override;
    void setupRender(const float* toStart, const Node* from, RenderQueue& queue) override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    jint m_projType = PARALLEL;
    float m_projMatrix[16] = {};
    float m_heightFov = 2;
    float m_aspect = 1;
    float m_nearClip = -1;
    float m_farClip = 1;

    void buildParallelMatrix();
    void buildPerspectiveMatrix();
    void rebuildMatrix();
};

} // namespace javax::microedition::m3g
