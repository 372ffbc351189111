// Group: a node with an ordered table of children. It owns its children; each child's parent
// link back to the group does not own, and is cleared when the group goes.
#pragma once

#include "m3g/Node.h"

namespace javax::microedition::m3g {

class Camera;

class Group : public Node {
public:
    Group() = default;
    ~Group() override;

    void addChild(const std::shared_ptr<Node>& child);
    void removeChild(const std::shared_ptr<Node>& child);
    std::shared_ptr<Node> getChild(jint index) const;
    jint getChildCount() const { return static_cast<jint>(m_children.size()); }
    // Finds the nearest mesh or sprite of the scope that the ray (ox, oy, oz) + t·(dx, dy, dz),
    // t > 0, in this group's coordinates, hits; ri (may be null) receives what was hit.
    // Sprites are only hit through a camera.
    bool pick(jint scope, jfloat ox, jfloat oy, jfloat oz, jfloat dx, jfloat dy, jfloat dz,
              const std::shared_ptr<RayIntersection>& ri);
    // The same along the camera's view ray through viewport point (x, y), each 0..1, from
    // the near plane (distance 0) to the far plane (distance 1).
    bool pick(jint scope, jfloat x, jfloat y, const std::shared_ptr<Camera>& camera,
              const std::shared_ptr<RayIntersection>& ri);

    // Host side.
    // The capacity of the child table: 8, doubled whenever it is full.
    jint getChildCapacity() const { return m_capacity; }
    void visitAnimated(const std::function<void(Object3D&)>& visit) override;
    void doAlign(const Node* reference) override;
    void setupRender(const float* toStart, const Node* from, RenderQueue& queue) override;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;
    // Tests every child of the scope that picking reaches, nearest hit kept in ri.
    bool rayIntersect(jint scope, const float* ray, RayIntersection& ri,
                      const float* toGroup) override;

    static constexpr jint MAX_NODES = 8;

protected:
    std::shared_ptr<Object3D> createClone() const override;
    // Fills a new group (or world) with the node fields and duplicates of the children.
    void copyGroupInto(const std::shared_ptr<Group>& duplicate) const;

private:
    std::vector<std::shared_ptr<Node>> m_children;
    jint m_capacity = MAX_NODES;

    bool pickAlong(jint scope, const float* ray, jfloat x, jfloat y,
                   const std::shared_ptr<Camera>& camera,
                   const std::shared_ptr<RayIntersection>& ri);
};

} // namespace javax::microedition::m3g
