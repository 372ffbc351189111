// Node's switches, alignment and node-to-node transforms. The parent link is a raw pointer
// the parent group maintains; alignment references are weak so that no cycle keeps a scene.
#include "m3g/Node.h"

#include "m3g/AnimationTrack.h"
#include "m3g/Debug.h"
#include "m3g/Defs.h"
#include "m3g/Group.h"
#include "m3g/RenderQueue.h"
#include "m3g/SkinnedMesh.h"
#include "m3g/Util.h"
#include "m3g/Vec4f.h"

namespace javax::microedition::m3g {

using java::lang::IllegalArgumentException;
using java::lang::IllegalStateException;

std::shared_ptr<Node> Node::getParent() const {
    if (m_parent == nullptr) {
        return nullptr;
    }
    // Turns the raw link into an owning pointer, which works only if the parent is itself held by
    // a shared_ptr.
    return std::static_pointer_cast<Node>(m_parent->shared_from_this());
}

void Node::setAlphaFactor(jfloat alphaFactor) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(alphaFactor >= 0 && alphaFactor <= 1)) {
        throw IllegalArgumentException("alpha factor outside [0, 1]");
    }
    m_alphaFactor = alphaFactor;
}

void Node::setAlignment(const std::shared_ptr<Node>& zReference, jint zTarget,
                        const std::shared_ptr<Node>& yReference, jint yTarget) {
    // The range test relies on the target constants being consecutive, from NONE to Z_AXIS.
    if (zTarget < NONE || zTarget > Z_AXIS || yTarget < NONE || yTarget > Z_AXIS) {
        throw IllegalArgumentException("alignment target outside 144..148");
    }
    if (zReference.get() == this || yReference.get() == this) {
        throw IllegalArgumentException("a node cannot be its own alignment reference");
    }
    // Both axes can't be aimed at the same thing. Two null references count as equal too, since
    // each would be replaced by the one reference given to align(). Both targets being NONE is
    // allowed and means no alignment.
    if (zReference == yReference && zTarget == yTarget && zTarget != NONE) {
        throw IllegalArgumentException("z and y alignment are the same");
    }
    // Nothing is stored until all checks have passed, so a rejected call keeps the earlier
    // settings. Whether the references are in the same graph is checked only in
    // computeAlignment(), because the graph can change in between.
    m_zReference = zReference;
    m_zTarget = zTarget;
    m_yReference = yReference;
    m_yTarget = yTarget;
}

std::shared_ptr<Node> Node::getAlignmentReference(jint axis) const {
    if (axis != Z_AXIS && axis != Y_AXIS) {
        throw IllegalArgumentException("alignment axis must be Z_AXIS or Y_AXIS");
    }
    // Gives null both when no reference was set and when the node it pointed to has since been
    // destroyed.
    return (axis == Z_AXIS ? m_zReference : m_yReference).lock();
}

jint Node::getAlignmentTarget(jint axis) const {
    if (axis != Z_AXIS && axis != Y_AXIS) {
        throw IllegalArgumentException("alignment axis must be Z_AXIS or Y_AXIS");
    }
    return axis == Z_AXIS ? m_zTarget : m_yTarget;
}

// Follows the parent links to the top. A node without a parent is its own root, so the result is
// never null, and comparing two roots tells whether two nodes share a graph.
Node* Node::getRootNode() {
    Node* node = this;
    while (node->m_parent != nullptr) {
        node = node->m_parent;
    }
    return node;
}

const Node* Node::getRootNode() const {
    // Casting const away does no harm here, as the other overload only reads the parent links.
    return const_cast<Node*>(this)->getRootNode();
}

// Counts the ancestors, so a root has depth 0. getTransformTo() uses the difference between two
// depths to level its two climbs.
jint Node::getDepth() const {
    jint depth = 0;
    for (const Node* node = m_parent; node != nullptr; node = node->m_parent) {
        ++depth;
    }
    return depth;
}

// True for an ancestor at any distance, not only the direct parent. A node is not a child of
// itself.
bool Node::isChildOf(const Node* node) const {
    for (const Node* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) {
        if (ancestor == node) {
            return true;
        }
    }
    return false;
}

// One switched-off node on the path is enough to rule out the whole branch. The root's own flag
// counts, but nothing above it does. If root is null or not an ancestor, the walk goes on to the
// top of the graph.
bool Node::isPickable(const Node* root) const {
    for (const Node* node = this; node != nullptr; node = node->m_parent) {
        if (!node->m_pickable) {
            return false;
        }
        if (node == root) {
            break;
        }
    }
    return true;
}

// Same walk as isPickable(), on the rendering switch: the root is included and its ancestors are
// not.
bool Node::isVisible(const Node* root) const {
    for (const Node* node = this; node != nullptr; node = node->m_parent) {
        if (!node->m_enabled) {
            return false;
        }
        if (node == root) {
            break;
        }
    }
    return true;
}

void Node::setupTotalAlphaFactor(const Node* root) {
    float total = 1;
    for (const Node* node = this; node != nullptr; node = node->m_parent) {
        total *= node->m_alphaFactor;
        if (node == root) {
            break;
        }
    }
    m_totalAlphaFactor = total;
}

void Node::align(const std::shared_ptr<Node>& reference) {
    // A null reference is let through, as the node may have references of its own or no alignment
    // at all.
    if (reference && reference->getRootNode() != getRootNode()) {
        throw IllegalArgumentException("alignment reference is in another scene graph");
    }
    doAlign(reference.get());
}

void Node::doAlign(const Node* reference) {
    computeAlignment(reference);
}

void Node::checkAlignmentReference(const std::weak_ptr<Node>& weakReference) const {
    const auto reference = weakReference.lock();
    // A reference below this node would turn along with it, so the target would move as the
    // alignment was applied. A reference that is unset or has expired passes, and
    // computeAlignment() then falls back on its argument.
    if (reference && (reference->isChildOf(this) || reference->getRootNode() != getRootNode())) {
        throw IllegalStateException("alignment reference below this node or in another graph");
    }
}

namespace {

Vec4f targetVector(jint target) {
    switch (target) {
    case Node::ORIGIN:
        return Defs::ORIGIN;
    case Node::X_AXIS:
        return Defs::X_AXIS;
    case Node::Y_AXIS:
        return Defs::Y_AXIS;
    case Node::Z_AXIS:
        return Defs::Z_AXIS;
    default:
        // Also reached for NONE, so callers have to rule that out first, as computeAlignment()
        // does.
        throw java::lang::InternalError("invalid alignment target");
    }
}

} // namespace

// The target vector of `target` seen from this node's parent, relative to this node's own
// position, optionally with the z alignment undone.
Vec4f Node::alignedTarget(const Node* target, jint targetKind, const Quat4f* zRotation) const {
    if (m_parent == nullptr) {
        throw java::lang::NullPointerException("an aligned node needs a parent");
    }
    // The references were checked to share this node's graph, so this cannot fail.
    auto toParent = std::make_shared<Transform>();
    // Gives the matrix from the target's coordinates to the parent's, the space in which this
    // node's own rotation is defined.
    target->getTransformTo(getParent(), toParent);
    Transform& result = *toParent;
    Vec4f position;
    getTranslation(position);
    // Moves the origin to this node's position, so that the transformed vector points from the
    // node towards the target.
    result.preTranslate(-position.x, -position.y, -position.z);
    if (zRotation != nullptr) {
        // Negating only w yields the inverse rotation, because a quaternion and its negative stand
        // for the same one: (x, y, z, -w) equals (-x, -y, -z, w) with all signs flipped.
        result.preRotateQuat(Quat4f(zRotation->x, zRotation->y, zRotation->z, -zRotation->w));
    }
    Vec4f v = targetVector(targetKind);
    result.transform(v);
    v.w = 0;
    return v;
}

// Works out the rotation that points the z axis at its target and then turns the y axis as far as
// possible towards its own. A stored reference takes precedence over the argument.
void Node::computeAlignment(const Node* reference) {
    // Both references are checked here even if their targets are NONE. The checks have to precede
    // alignedTarget(), which ignores the result of getTransformTo().
    checkAlignmentReference(m_zReference);
    checkAlignmentReference(m_yReference);
    if (m_zTarget == NONE && m_yTarget == NONE) {
        // With no alignment asked for, the orientation already set is kept.
        return;
    }
    Quat4f result;
    Quat4f zRotation;
    if (m_zTarget != NONE) {
        const auto zReference = m_zReference.lock();
        const Vec4f v =
            alignedTarget(zReference ? zReference.get() : reference, m_zTarget, nullptr);
        zRotation.setRotation(Defs::Z_AXIS, v, nullptr);
        result = zRotation;
    }
    if (m_yTarget != NONE) {
        const auto yReference = m_yReference.lock();
        const Node* target = yReference ? yReference.get() : reference;
        if (m_zTarget != NONE) {
            // The y target is expressed in the frame left after the z alignment, because the
            // second rotation is applied within that frame.
            const Vec4f v = alignedTarget(target, m_yTarget, &zRotation);
            Quat4f yRotation;
            // Restricting the turn to the z axis leaves the z alignment intact. The y axis
            // therefore gets only as close to its target as that allows.
            yRotation.setRotation(Defs::Y_AXIS, v, &Defs::Z_AXIS);
            result = zRotation;
            result.mul(yRotation);
        } else {
            result.setRotation(Defs::Y_AXIS, alignedTarget(target, m_yTarget, nullptr), nullptr);
        }
    }
    // Replaces the node's previous orientation; it does not add to it.
    setOrientation(result);
}

// Finds the matrix from this node's coordinates to the target's by way of their nearest common
// ancestor. It returns false and leaves out untouched when the two are in different graphs.
bool Node::getTransformTo(const std::shared_ptr<Node>& target,
                          const std::shared_ptr<Transform>& out) const {
    if (!target || !out) {
        throw java::lang::NullPointerException("target or out is null");
    }
    Debug::println("Node", "Enter getTransformTo");
    if (getRootNode() != target->getRootNode()) {
        return false;
    }
    Transform fromThis;   // B: this node's coordinates into the common ancestor's
    Transform fromTarget; // A: target's coordinates into the common ancestor's
    Transform composite;
    const Node* a = this;
    const Node* b = target.get();
    jint depthA = a->getDepth();
    jint depthB = b->getDepth();
    // Moves one step up: the node's own transform is multiplied on the left, since it applies
    // after those gathered below it, and the node pointer, taken by reference, advances to the
    // parent.
    auto climb = [&composite](const Node*& node, Transform& product) {
        node->getCompositeTransform(composite);
        product.mulLeft(composite);
        node = node->m_parent;
    };
    // Levels the two sides first. With depths 5 and 3, this node climbs twice and the target's
    // loop does nothing; after that, both climb in step.
    for (; depthA > depthB; --depthA) {
        climb(a, fromThis);
    }
    for (; depthB > depthA; --depthB) {
        climb(b, fromTarget);
    }
    // Ends at the latest at the shared root, which the test above guarantees. Without equal depths
    // the two could pass each other and run off the top.
    while (a != b) {
        climb(a, fromThis);
        climb(b, fromTarget);
    }
    // A leads up from the target, so its inverse leads down to it. Multiplying by B on the right
    // gives a matrix that goes up from this node first and then down. Every transform on the
    // target's side must be invertible for this.
    fromTarget.invert();
    fromTarget.mulRight(fromThis);
    out->set(fromTarget);
    Debug::println("Node", "Exit getTransformTo, true");
    return true;
}

bool Node::isCompatible(const AnimationTrack& track) const {
    const jint property = track.getTargetProperty();
    return property == AnimationTrack::ALPHA || property == AnimationTrack::PICKABILITY ||
           property == AnimationTrack::VISIBILITY || Transformable::isCompatible(track);
}

void Node::updateProperty(jint property, std::span<const float> value) {
    switch (property) {
    case AnimationTrack::ALPHA:
        // Animated values are clamped rather than rejected, unlike in setAlphaFactor(), so a curve
        // that overshoots to 1.2 gives 1.
        m_alphaFactor = Util::clamp(value[0], 0.0f, 1.0f);
        break;
    case AnimationTrack::PICKABILITY:
        // Switches are animated as numbers with the threshold at one half: 0.5 turns picking on
        // and 0.49 turns it off.
        m_pickable = value[0] >= 0.5f;
        break;
    case AnimationTrack::VISIBILITY:
        m_enabled = value[0] >= 0.5f;
        break;
    default:
        Transformable::updateProperty(property, value);
    }
}

void Node::setupRender(const float*, const Node*, RenderQueue&) {}

void Node::doRender(Graphics3D&, jint) {}

// A node reports no hit unless its class overrides this.
bool Node::rayIntersect(jint, const float*, RayIntersection&, const float*) {
    return false;
}

// Marks this node and its ancestors as far as the nearest skinned mesh, which is not marked
// itself. Without such a mesh, the marks go all the way to the root.
void Node::setSkinnedMeshBone() {
    for (Node* node = this; node != nullptr && dynamic_cast<SkinnedMesh*>(node) == nullptr;
         node = node->m_parent) {
        node->m_boneFlag = true;
    }
}

void Node::setupParentRender(const float* toStart, const Node* from, RenderQueue& queue) {
    // Stops at the top of the graph, and also when the traversal came down from the parent, which
    // would otherwise be visited again.
    if (m_parent == nullptr || m_parent == from) {
        return;
    }
    float toParent[16];
    getCompositeMatrix(toParent);
    if (!Transform::inverse(toParent, toParent)) {
        throw java::lang::ArithmeticException("a node on the way to the camera has a singular "
                                              "transform");
    }
    // The inverse leads from the parent to this node and toStart on from there, so the product
    // maps the parent's coordinates to those of the starting node. The same array is operand and
    // destination here and in the inversion above.
    Transform::mul(toParent, toStart, toParent);
    // Passes itself as the node the traversal came from, so the parent can tell which child has
    // been dealt with.
    m_parent->setupRender(toParent, this, queue);
}

void Node::copyNodeInto(const std::shared_ptr<Node>& duplicate) const {
    duplicate->copy(*this);
    if (auto* group = dynamic_cast<Group*>(m_parent)) {
        group->addChild(duplicate);
    }
    // The duplicate's alignment refers to the same nodes as the original's, not to copies of them.
    // The references stay weak, so duplicating keeps no reference alive.
    duplicate->m_zReference = m_zReference;
    duplicate->m_yReference = m_yReference;
    duplicate->m_zTarget = m_zTarget;
    duplicate->m_yTarget = m_yTarget;
    duplicate->m_enabled = m_enabled;
    duplicate->m_pickable = m_pickable;
    duplicate->m_alphaFactor = m_alphaFactor;
    duplicate->m_totalAlphaFactor = m_totalAlphaFactor;
    duplicate->m_scope = m_scope;
}

} // namespace javax::microedition::m3g
