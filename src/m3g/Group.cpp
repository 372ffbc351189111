// Group's child table, its part of the animation, alignment and picking traversals, the two
// entry points of picking, and recursive duplication, which keeps the children's order.
#include "m3g/Group.h"

#include "m3g/Camera.h"
#include "m3g/Debug.h"
#include "m3g/RayIntersection.h"
#include "m3g/RenderQueue.h"
#include "m3g/SkinnedMesh.h"
#include "m3g/Vec4f.h"
#include "m3g/World.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::IllegalArgumentException;
using java::lang::String;

// A child can outlive the group when other code shares ownership of it, and its link back here
// would then dangle, so the link is cleared while the group still exists.
Group::~Group() {
    for (const auto& child : m_children) {
        child->setParent(nullptr);
    }
}

void Group::addChild(const std::shared_ptr<Node>& child) {
    if (!child) {
        throw java::lang::NullPointerException("child is null");
    }
    // The null test has to come first because this one dereferences the child. Refusing the group
    // itself and anything isChildOf reports keeps the graph a tree: the traversals below recurse
    // through the children without remembering where they have been, so a cycle would not end.
    // Refusing a node that has a parent also stops the same child from being added twice.
    if (child.get() == this || dynamic_cast<World*>(child.get()) != nullptr ||
        child->getParentNode() != nullptr || isChildOf(child.get())) {
        throw IllegalArgumentException("node cannot become a child of this group");
    }
    // m_capacity is a count of its own, reported by getChildCapacity, and does not follow the
    // vector's capacity. With 8 children in a table of 8, the ninth add makes it 16 before the
    // child goes in.
    if (getChildCount() == m_capacity) {
        m_capacity *= 2;
        m_children.reserve(static_cast<std::size_t>(m_capacity));
        Debug::println("Group", "Doubling the table");
    }
    m_children.push_back(child);
    child->setParent(this);
    animationSetupChanged();
    Debug::println("Group", "Added node to index:" + String::valueOf(getChildCount() - 1));
}

// A null child, or one that is not in this group, is ignored without an error. The bone test runs
// before the search, so a bone throws even when it is not in this table. Later children move down
// one index, and the capacity stays as it was.
void Group::removeChild(const std::shared_ptr<Node>& child) {
    if (!child) {
        return;
    }
    if (child->isSkinnedMeshBone()) {
        throw IllegalArgumentException("a skinned mesh's bone cannot be removed");
    }
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) {
        return;
    }
    const auto index = static_cast<jint>(found - m_children.begin());
    m_children.erase(found);
    child->setParent(nullptr);
    animationSetupChanged();
    Debug::println("Group", "Removed node at index:" + String::valueOf(index));
}

std::shared_ptr<Node> Group::getChild(jint index) const {
    if (index < 0 || index >= getChildCount()) {
        throw java::lang::IndexOutOfBoundsException("child index " + String::valueOf(index));
    }
    return m_children[static_cast<std::size_t>(index)];
}

void Group::visitAnimated(const std::function<void(Object3D&)>& visit) {
    Node::visitAnimated(visit);
    for (const auto& child : m_children) {
        child->visitAnimated(visit);
    }
}

void Group::doAlign(const Node* reference) {
    Node::doAlign(reference);
    for (const auto& child : m_children) {
        child->doAlign(reference);
    }
}

// toStart maps this group's coordinates to those of the node where the traversal began. The
// traversal can go down and up: from is the neighbour it came from, and it is skipped so that its
// subtree is not queued twice.
void Group::setupRender(const float* toStart, const Node* from, RenderQueue& queue) {
    float toChild[16];
    for (const auto& child : m_children) {
        if (child.get() == from) {
            continue;
        }
        child->getCompositeMatrix(toChild);
        // The product of the two matrices takes the child's coordinates through this group's to
        // the start's. The buffer is refilled for the next child, so nothing carries over between
        // siblings.
        Transform::mul(toChild, toStart, toChild);
        child->setupRender(toChild, this, queue);
    }
    // The climb towards the parent stops at the queue's root, so nothing above the root is queued.
    if (this != queue.getRoot()) {
        setupParentRender(toStart, from, queue);
    }
}

bool Group::pick(jint scope, jfloat ox, jfloat oy, jfloat oz, jfloat dx, jfloat dy, jfloat dz,
                 const std::shared_ptr<RayIntersection>& ri) {
    // Without a direction there is no line to follow. A ray given this way has no viewport point
    // or camera, so zeros and null are passed on in their place.
    if (dx == 0 && dy == 0 && dz == 0) {
        throw IllegalArgumentException("the pick ray has no direction");
    }
    const float ray[6] = {ox, oy, oz, dx, dy, dz};
    return pickAlong(scope, ray, 0, 0, nullptr, ri);
}

bool Group::pick(jint scope, jfloat x, jfloat y, const std::shared_ptr<Camera>& camera,
                 const std::shared_ptr<RayIntersection>& ri) {
    if (!camera) {
        throw java::lang::NullPointerException("camera is null");
    }
    // Both nodes must share a root, or there is no path through the graph from which to build the
    // camera-to-group transform below.
    if (camera->getRootNode() != getRootNode()) {
        throw java::lang::IllegalStateException("the camera is not in this group's scene graph");
    }
    Vec4f nearPoint;
    Vec4f farPoint;
    camera->unproject(x, y, nearPoint, farPoint);
    auto cameraToGroup = std::make_shared<Transform>();
    camera->getTransformTo(std::static_pointer_cast<Node>(shared_from_this()), cameraToGroup);
    cameraToGroup->transform(nearPoint);
    cameraToGroup->transform(farPoint);
    // The direction is the whole step from near to far point and is not normalised, which makes t
    // = 0 the near plane and t = 1 the far plane. With near z at -1 and far z at -101 the z
    // direction is -100, and a hit at z = -51 has t = 0.5.
    const float ray[6] = {nearPoint.x,
                          nearPoint.y,
                          nearPoint.z,
                          farPoint.x - nearPoint.x,
                          farPoint.y - nearPoint.y,
                          farPoint.z - nearPoint.z};
    if (Debug::isTracing("Group")) {
        std::string text;
        for (int i = 0; i < 6; ++i) {
            text +=
                (i == 0 ? "ray[" : ", ray[") + std::to_string(i) + "] " + Debug::floatText(ray[i]);
        }
        Debug::println("Group", text);
    }
    return pickAlong(scope, ray, x, y, camera, ri);
}

bool Group::pickAlong(jint scope, const float* ray, jfloat x, jfloat y,
                      const std::shared_ptr<Camera>& camera,
                      const std::shared_ptr<RayIntersection>& ri) {
    // The traversal needs somewhere to keep the nearest hit so far, even when the caller wants
    // only the yes or no, so a local result stands in for a null ri.
    RayIntersection scratch;
    RayIntersection& result = ri ? *ri : scratch;
    // This has to precede the traversal, which asks the result for its root. shared_from_this
    // requires the group to be owned by a shared_ptr.
    result.initPick(std::static_pointer_cast<Group>(shared_from_this()), ray, x, y, camera);
    float identity[16];
    // A translation by zero is the identity: the ray is already in this group's coordinates, so
    // the matrices accumulate from here.
    Transform::translationMatrix(0, 0, 0, identity);
    return rayIntersect(scope, ray, result, identity);
}

bool Group::rayIntersect(jint scope, const float* ray, RayIntersection& ri, const float* toGroup) {
    bool hit = false;
    float toChild[16];
    for (const auto& child : m_children) {
        // Scopes are bit masks, and one shared bit is enough: a pick scope of 6 reaches a child of
        // scope 4, but not one of scope 1.
        if ((scope & child->getScope()) == 0 || !child->isPickable(ri.getRoot().get())) {
            continue;
        }
        child->getCompositeMatrix(toChild);
        Transform::mul(toChild, toGroup, toChild);
        // The call stands to the left of the || so that it runs for each child reached. The other
        // way round, the first hit would end the testing and a nearer child later in the table
        // would be missed.
        hit = child->rayIntersect(scope, ray, ri, toChild) || hit;
    }
    return hit;
}

void Group::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Node::collectReferences(out);
    out.insert(out.end(), m_children.begin(), m_children.end());
}

std::shared_ptr<Object3D> Group::createClone() const {
    // A skeleton cannot live without its mesh: duplicating it duplicates the whole mesh.
    if (const auto* mesh = dynamic_cast<const SkinnedMesh*>(getParentNode())) {
        return std::static_pointer_cast<SkinnedMesh>(mesh->duplicate())->getSkeleton();
    }
    auto duplicate = std::make_shared<Group>();
    copyGroupInto(duplicate);
    return duplicate;
}

// Each child's duplicate() is relied on to append the copy to the child's current parent, which is
// why its result is not used here. Walking the table in order gives the copies the same order.
// Though the method is const, it changes the children's parent links for a moment, so nothing else
// may walk this graph meanwhile.
void Group::copyGroupInto(const std::shared_ptr<Group>& duplicate) const {
    copyNodeInto(duplicate);
    duplicate->m_capacity = m_capacity;
    duplicate->m_children.reserve(static_cast<std::size_t>(m_capacity));
    for (const auto& child : m_children) {
        // A child's duplicate appends itself to its source's parent: point that at the new
        // group for the moment.
        child->setParent(duplicate.get());
        try {
            child->duplicate();
        } catch (...) {
            // The link must be restored on failure too, or a child still in this table would point
            // at a half-filled group that is about to go.
            child->setParent(const_cast<Group*>(this));
            throw;
        }
        child->setParent(const_cast<Group*>(this));
    }
}

} // namespace javax::microedition::m3g
