// Group's child table, its part of the animation and alignment traversals, and recursive
// duplication, which keeps the children's order.
#include "m3g/Group.h"

#include "m3g/Debug.h"
#include "m3g/SkinnedMesh.h"
#include "m3g/World.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::IllegalArgumentException;
using java::lang::String;

Group::~Group() {
    for (const auto& child : m_children) {
        child->setParent(nullptr);
    }
}

void Group::addChild(const std::shared_ptr<Node>& child) {
    if (!child) {
        throw java::lang::NullPointerException("child is null");
    }
    if (child.get() == this || dynamic_cast<World*>(child.get()) != nullptr ||
        child->getParentNode() != nullptr || isChildOf(child.get())) {
        throw IllegalArgumentException("node cannot become a child of this group");
    }
    if (getChildCount() == m_capacity) {
        m_capacity *= 2;
        m_children.reserve(static_cast<std::size_t>(m_capacity));
        Debug::println("Group", "Doubling the table");
    }
    m_children.push_back(child);
    child->setParent(this);
    Debug::println("Group", "Added node to index:" + String::valueOf(getChildCount() - 1));
}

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
    Debug::println("Group", "Removed node at index:" + String::valueOf(index));
}

std::shared_ptr<Node> Group::getChild(jint index) const {
    if (index < 0 || index >= getChildCount()) {
        throw java::lang::IndexOutOfBoundsException("child index " + String::valueOf(index));
    }
    return m_children[static_cast<std::size_t>(index)];
}

jint Group::applyAnimation(jint worldTime) {
    jint validity = Node::applyAnimation(worldTime);
    for (const auto& child : m_children) {
        validity = std::min(validity, child->applyAnimation(worldTime));
    }
    return validity;
}

void Group::doAlign(const Node* reference) {
    Node::doAlign(reference);
    for (const auto& child : m_children) {
        child->doAlign(reference);
    }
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
            child->setParent(const_cast<Group*>(this));
            throw;
        }
        child->setParent(const_cast<Group*>(this));
    }
}

} // namespace javax::microedition::m3g
