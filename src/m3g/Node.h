// Node: a member of the scene graph — parent link (not owning), alignment, scope, picking and
// rendering switches, alpha factor, and the transform from one node to another.
#pragma once

#include "m3g/Transformable.h"

namespace javax::microedition::m3g {

class Graphics3D;
class Group;
class RayIntersection;
class RenderQueue;

class Node : public Transformable {
public:
    static constexpr jint NONE = 144;
    static constexpr jint ORIGIN = 145;
    static constexpr jint X_AXIS = 146;
    static constexpr jint Y_AXIS = 147;
    static constexpr jint Z_AXIS = 148;

    std::shared_ptr<Node> getParent() const;
    jint getScope() const { return m_scope; }
    void setScope(jint scope) { m_scope = scope; }
    bool isPickingEnabled() const { return m_pickable; }
    void setPickingEnable(bool enable) { m_pickable = enable; }
    bool isRenderingEnabled() const { return m_enabled; }
    void setRenderingEnable(bool enable) { m_enabled = enable; }
    jfloat getAlphaFactor() const { return m_alphaFactor; }
    void setAlphaFactor(jfloat alphaFactor);
    void setAlignment(const std::shared_ptr<Node>& zReference, jint zTarget,
                      const std::shared_ptr<Node>& yReference, jint yTarget);
    std::shared_ptr<Node> getAlignmentReference(jint axis) const;
    jint getAlignmentTarget(jint axis) const;
    void align(const std::shared_ptr<Node>& reference);
    // out ← the transform from this node's coordinates to target's; false (out untouched)
    // when the two are in different scene graphs.
    bool getTransformTo(const std::shared_ptr<Node>& target,
                        const std::shared_ptr<Transform>& out) const;

    // Host side.
    Node* getRootNode();
    const Node* getRootNode() const;
    Node* getParentNode() const { return m_parent; }
    jint getDepth() const;
    // True when node is a proper ancestor of this one.
    bool isChildOf(const Node* node) const;
    void setParent(Node* parent) { m_parent = parent; }
    bool isPickable(const Node* root) const;
    bool isVisible(const Node* root) const;
    jfloat getTotalAlphaFactor() const { return m_totalAlphaFactor; }
    void setupTotalAlphaFactor(const Node* root);
    bool isSkinnedMeshBone() const { return m_boneFlag; }
    // Marks this node and its ancestors below the nearest skinned mesh as that mesh's bones,
    // so that none of them can be taken out of the skeleton.
    void setSkinnedMeshBone();
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(jint property, std::span<const float> value) override;
    // Computes this node's alignment (a group: also of its descendants); a null reference
    // stands for each node itself.
    virtual void doAlign(const Node* reference);
    // The render traversal: toStart (column-major) maps this node's coordinates into those of
    // the node the traversal started from; `from` is the neighbour the walk came from. Nodes
    // that draw add their entries to the queue, groups and cameras pass the walk on.
    virtual void setupRender(const float* toStart, const Node* from, RenderQueue& queue);
    // Draws the queue entry of submesh subMeshIndex.
    virtual void doRender(Graphics3D& g, jint subMeshIndex);
    // The hit test of picking: toGroup (column-major) maps this node's coordinates into those
    // of the group the pick started from, where ray (origin x, y, z, then direction) lies.
    // Records a hit nearer than ri's best in ri and returns whether it did; nodes that cannot
    // be hit return false.
    virtual bool rayIntersect(jint scope, const float* ray, RayIntersection& ri,
                              const float* toGroup);

protected:
    Node() = default;
    bool requiresAffineTransform() const override { return true; }
    // Copies the node fields into a duplicate and appends it to this node's parent group.
    void copyNodeInto(const std::shared_ptr<Node>& duplicate) const;
    // Continues the render traversal at the parent, unless the walk came from there: toStart
    // times the inverse of this node's composite transform maps the parent's coordinates.
    void setupParentRender(const float* toStart, const Node* from, RenderQueue& queue);

private:
    Node* m_parent = nullptr; // the group that holds this node; it owns us, not we it
    std::weak_ptr<Node> m_zReference;
    std::weak_ptr<Node> m_yReference;
    jint m_zTarget = NONE;
    jint m_yTarget = NONE;
    jfloat m_alphaFactor = 1;
    jfloat m_totalAlphaFactor = 1;
    jint m_scope = -1;
    bool m_enabled = true;
    bool m_pickable = true;
    bool m_boneFlag = false;

    void computeAlignment(const Node* reference);
    void checkAlignmentReference(const std::weak_ptr<Node>& reference) const;
    Vec4f alignedTarget(const Node* target, jint targetKind, const Quat4f* zRotation) const;
};

} // namespace javax::microedition::m3g
