// SkinnedMesh's skeleton ownership, its table of bone entries and its duplication, which
// gives the duplicate a skeleton of its own with the bone entries moved onto it.
#include "m3g/SkinnedMesh.h"

#include "m3g/Group.h"
#include "m3g/World.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::IllegalArgumentException;
using java::lang::String;

SkinnedMesh::SkinnedMesh(const std::shared_ptr<VertexBuffer>& vertices,
                         const std::shared_ptr<IndexBuffer>& submesh,
                         const std::shared_ptr<Appearance>& appearance,
                         const std::shared_ptr<Group>& skeleton)
    : Mesh(vertices, submesh, appearance), m_skeleton(skeleton) {
    adoptSkeleton();
}

SkinnedMesh::SkinnedMesh(const std::shared_ptr<VertexBuffer>& vertices,
                         const java::lang::Array<std::shared_ptr<IndexBuffer>>& submeshes,
                         const java::lang::Array<std::shared_ptr<Appearance>>& appearances,
                         const std::shared_ptr<Group>& skeleton)
    : Mesh(vertices, submeshes, appearances), m_skeleton(skeleton) {
    adoptSkeleton();
}

SkinnedMesh::~SkinnedMesh() {
    if (m_skeleton && m_skeleton->getParentNode() == this) {
        m_skeleton->setParent(nullptr);
    }
}

void SkinnedMesh::adoptSkeleton() {
    if (!m_skeleton) {
        throw java::lang::NullPointerException("skeleton is null");
    }
    if (m_skeleton->getParentNode() != nullptr ||
        dynamic_cast<const World*>(m_skeleton.get()) != nullptr) {
        throw IllegalArgumentException("the skeleton has a parent or is a World");
    }
    m_skeleton->setParent(this);
}

void SkinnedMesh::addTransform(const std::shared_ptr<Node>& bone, jint weight, jint firstVertex,
                               jint numVertices) {
    if (!bone) {
        throw java::lang::NullPointerException("bone is null");
    }
    if (numVertices <= 0 || weight <= 0) {
        throw IllegalArgumentException("bone weight " + String::valueOf(weight) +
                                       " and vertex count " + String::valueOf(numVertices) +
                                       " must be positive");
    }
    if (!bone->isChildOf(this)) {
        throw IllegalArgumentException("the bone is not part of this mesh's skeleton");
    }
    if (firstVertex < 0 || static_cast<long long>(firstVertex) + numVertices >= 65535) {
        throw java::lang::IndexOutOfBoundsException(
            "bone vertices " + String::valueOf(firstVertex) + " + " + String::valueOf(numVertices));
    }
    WeightedTransform entry;
    entry.bone = bone;
    auto toBone = std::make_shared<Transform>();
    getTransformTo(bone, toBone);
    entry.toBone = *toBone;
    entry.weight = weight;
    entry.firstVertex = firstVertex;
    entry.lastVertex = firstVertex + numVertices - 1;
    const auto place =
        std::find_if(m_transforms.begin(), m_transforms.end(),
                     [firstVertex](const auto& other) { return other.firstVertex >= firstVertex; });
    m_transforms.insert(place, std::move(entry));
    bone->enableBoneFlag();
}

jint SkinnedMesh::applyAnimation(jint worldTime) {
    return std::min(Mesh::applyAnimation(worldTime), m_skeleton->applyAnimation(worldTime));
}

void SkinnedMesh::doAlign(const Node* reference) {
    Mesh::doAlign(reference);
    m_skeleton->doAlign(reference);
}

void SkinnedMesh::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Mesh::collectReferences(out);
    out.push_back(m_skeleton);
}

std::shared_ptr<Object3D> SkinnedMesh::createClone() const {
    // The skeleton is duplicated on its own first, so that it does not try to join this mesh.
    m_skeleton->setParent(nullptr);
    std::shared_ptr<Group> skeleton;
    try {
        skeleton = std::static_pointer_cast<Group>(m_skeleton->duplicate());
    } catch (...) {
        m_skeleton->setParent(const_cast<SkinnedMesh*>(this));
        throw;
    }
    m_skeleton->setParent(const_cast<SkinnedMesh*>(this));
    auto duplicate =
        std::make_shared<SkinnedMesh>(getVertexBuffer(), getIndexBuffer(0), nullptr, skeleton);
    copyMeshInto(duplicate);
    // The duplicate's vertices follow its own skeleton, not this mesh's.
    for (const auto& entry : m_transforms) {
        WeightedTransform copy = entry;
        copy.bone = duplicate->counterpartOf(*this, *entry.bone);
        copy.bone->enableBoneFlag();
        duplicate->m_transforms.push_back(std::move(copy));
    }
    return duplicate;
}

std::shared_ptr<Node> SkinnedMesh::counterpartOf(const SkinnedMesh& source,
                                                 const Node& sourceBone) const {
    // The steps from the bone up to the skeleton: a child index in a group, or kSkeleton for
    // the skeleton of a skinned mesh nested in this one's.
    constexpr jint kSkeleton = -1;
    std::vector<jint> path;
    for (const Node* node = &sourceBone; node != source.m_skeleton.get();) {
        const Node* parent = node->getParentNode();
        if (const auto* group = dynamic_cast<const Group*>(parent)) {
            jint index = 0;
            while (group->getChild(index).get() != node) {
                ++index;
            }
            path.push_back(index);
        } else {
            path.push_back(kSkeleton);
        }
        node = parent;
    }
    std::shared_ptr<Node> counterpart = m_skeleton;
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        if (*step == kSkeleton) {
            counterpart = std::static_pointer_cast<SkinnedMesh>(counterpart)->getSkeleton();
        } else {
            counterpart = std::static_pointer_cast<Group>(counterpart)->getChild(*step);
        }
    }
    return counterpart;
}

} // namespace javax::microedition::m3g
