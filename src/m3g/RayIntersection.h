// RayIntersection: what a pick found — the nearest node hit, its distance along the pick ray,
// the submesh, the texture coordinates and the surface normal there — and the pick's ray.
#pragma once

#include "m3g/Defs.h"

#include "java/lang/Array.h"

#include <array>
#include <memory>
#include <span>

namespace javax::microedition::m3g {

class Camera;
class Group;
class Node;

class RayIntersection {
public:
    RayIntersection() = default;

    // The node hit by the last pick, null when it hit nothing.
    std::shared_ptr<Node> getIntersected() const { return m_intersected; }
    // The hit's parameter along the pick ray: 0 at its origin, 1 one direction length further
    // (through a camera: at the far plane).
    jfloat getDistance() const { return m_distance; }
    jint getSubmeshIndex() const { return m_submeshIndex; }
    jfloat getTextureS(jint unit) const;
    jfloat getTextureT(jint unit) const;
    // The unit surface normal at the hit in the hit node's coordinates; (0, 0, 1) when the
    // node has none.
    jfloat getNormalX() const { return m_normal[0]; }
    jfloat getNormalY() const { return m_normal[1]; }
    jfloat getNormalZ() const { return m_normal[2]; }
    // out[0..5] ← the pick ray's origin and direction; (0, 0, 0, 0, 0, 1) before any pick.
    void getRay(const java::lang::Array<jfloat>& out) const;

    // Host side.
    // The point picked through a camera, in viewport units 0..1; (0, 0) for a ray pick.
    jfloat getPickX() const { return m_pickX; }
    jfloat getPickY() const { return m_pickY; }
    // The camera picked through; null for a ray pick.
    const std::shared_ptr<Camera>& getCamera() const { return m_camera; }
    // The group whose pick is running.
    const std::shared_ptr<Group>& getRoot() const { return m_root; }
    // Starts a pick: stores its root, ray (6 floats), point and camera and forgets any
    // earlier hit.
    void initPick(const std::shared_ptr<Group>& root, const float* ray, jfloat x, jfloat y,
                  const std::shared_ptr<Camera>& camera);
    // Whether a hit at ray parameter t would be recorded: in front of the origin and nearer
    // than the hit recorded so far.
    bool test(float t) const { return t > 0 && t < m_tMin; }
    // Records a hit when test(t) holds; missing texture units read 0, a missing or vanishing
    // normal reads (0, 0, 1). Returns whether it recorded.
    bool fill(float t, std::span<const float> textureS, std::span<const float> textureT,
              jint submeshIndex, Node& node, float distance, const float* normal);

private:
    static constexpr float kNoHit = 3.402e38f;

    float m_tMin = kNoHit;
    std::array<float, Defs::NUM_TEXTURE_UNITS> m_textureS{};
    std::array<float, Defs::NUM_TEXTURE_UNITS> m_textureT{};
    std::array<float, 3> m_normal{0, 0, 1};
    float m_distance = 0;
    jint m_submeshIndex = 0;
    std::shared_ptr<Node> m_intersected;
    std::array<float, 6> m_ray{0, 0, 0, 0, 0, 1};
    float m_pickX = 0;
    float m_pickY = 0;
    std::shared_ptr<Camera> m_camera;
    std::shared_ptr<Group> m_root;

    void checkUnit(jint unit) const;
    void storeNormal(const float* normal);
};

} // namespace javax::microedition::m3g
