// SkinnedMesh's skeleton ownership, its table of bone entries, the per-frame deformation of its
// vertices by the bones, and its duplication onto a skeleton of its own.
#include "m3g/SkinnedMesh.h"

#include "m3g/Graphics3D.h"
#include "m3g/Group.h"
#include "m3g/IndexBuffer.h"
#include "m3g/RenderQueue.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"
#include "m3g/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace javax::microedition::m3g {

using java::lang::IllegalArgumentException;
using java::lang::IllegalStateException;
using java::lang::String;

namespace {

// Deformed positions are stored as 16-bit values no larger than this; larger ones are scaled
// down and drawn with a compensating scale.
constexpr float kPositionRange = 32765.0f;
constexpr float kShortNormalScale = 32767.5f;

// out ← the transform from bone's coordinates to those of its ancestor mesh, column-major.
void boneToMesh(const Node& bone, const Node& mesh, float* out) {
    float composite[16];
    Transform::translationMatrix(0, 0, 0, out);
    for (const Node* node = &bone; node != &mesh; node = node->getParentNode()) {
        node->getCompositeMatrix(composite);
        Transform::mul(out, composite, out);
    }
}

void transpose(const float* m, float* out) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[4 * c + r] = m[4 * r + c];
        }
    }
}

// out += m · (x, y, z, w) for a column-major m.
void addTransformed(const float* m, float x, float y, float z, float w, float* out) {
    out[0] += m[0] * x + m[4] * y + m[8] * z + m[12] * w;
    out[1] += m[1] * x + m[5] * y + m[9] * z + m[13] * w;
    out[2] += m[2] * x + m[6] * y + m[10] * z + m[14] * w;
}

// std::lround for a value within ±kPositionRange, without the library call: at these
// magnitudes the difference from the truncated value is exact. Anything else (a bone gone to
// infinity or NaN) takes the library's answer.
jshort roundToShort(float value) {
    if (!(std::abs(value) <= kPositionRange)) {
        return static_cast<jshort>(std::lround(value));
    }
    const auto truncated = static_cast<jint>(value);
    const float rest = value - static_cast<float>(truncated);
    return static_cast<jshort>(truncated + (rest >= 0.5f ? 1 : 0) - (rest <= -0.5f ? 1 : 0));
}

jshort clampToShort(jint value) {
    return static_cast<jshort>(std::clamp(value, -32768, 32767));
}

} // namespace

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
    const BoneReference reference{bone, weight, firstVertex, numVertices};
    addTransforms({&reference, 1});
}

void SkinnedMesh::addTransforms(std::span<const BoneReference> references) {
    // A file refers to few bones many times each; they cannot move during the call.
    std::unordered_map<const Node*, jint> poses;
    m_transforms.reserve(m_transforms.size() + references.size());
    for (const BoneReference& reference : references) {
        const Node* bone = reference.bone.get();
        auto pose = poses.find(bone);
        checkBoneReference(bone, reference.weight, reference.firstVertex, reference.numVertices,
                           pose != poses.end());
        if (pose == poses.end()) {
            pose = poses.emplace(bone, addBindPose(*bone)).first;
            reference.bone->setSkinnedMeshBone();
        }
        appendEntry(reference.bone, reference.weight, reference.firstVertex, reference.numVertices,
                    pose->second);
    }
}

void SkinnedMesh::checkBoneReference(const Node* bone, jint weight, jint firstVertex,
                                     jint numVertices, bool knownBone) const {
    if (bone == nullptr) {
        throw java::lang::NullPointerException("bone is null");
    }
    if (numVertices <= 0 || weight <= 0) {
        throw IllegalArgumentException("bone weight " + String::valueOf(weight) +
                                       " and vertex count " + String::valueOf(numVertices) +
                                       " must be positive");
    }
    if (!knownBone && !bone->isChildOf(this)) {
        throw IllegalArgumentException("the bone is not part of this mesh's skeleton");
    }
    if (firstVertex < 0 || static_cast<long long>(firstVertex) + numVertices >= 65535) {
        throw java::lang::IndexOutOfBoundsException(
            "bone vertices " + String::valueOf(firstVertex) + " + " + String::valueOf(numVertices));
    }
}

// The bone lies below this mesh, so the mesh-to-bone transform is the inverse of the walk up
// from the bone; this skips the general common-ancestor search.
jint SkinnedMesh::addBindPose(const Node& bone) {
    std::array<float, 16> meshToBone;
    boneToMesh(bone, *this, meshToBone.data());
    if (!Transform::inverse(meshToBone.data(), meshToBone.data())) {
        throw java::lang::ArithmeticException("the bone's transform is singular");
    }
    m_bindPoses.push_back(meshToBone);
    return static_cast<jint>(m_bindPoses.size() - 1);
}

void SkinnedMesh::appendEntry(const std::shared_ptr<Node>& bone, jint weight, jint firstVertex,
                              jint numVertices, jint bindPose) {
    WeightedTransform entry;
    entry.bindPose = bindPose;
    entry.bone = bone;
    entry.weight = weight;
    entry.firstVertex = firstVertex;
    entry.lastVertex = firstVertex + numVertices - 1;
    m_transforms.push_back(std::move(entry));
    m_dirty = true;
}

// Sorted by first vertex; of entries with the same first vertex the one added last comes first.
const std::vector<SkinnedMesh::WeightedTransform>& SkinnedMesh::getTransforms() const {
    if (m_sortedCount != m_transforms.size()) {
        // Newest first, ahead of the sorted older entries, so that a stable sort keeps the
        // newer of two equal entries in front.
        const auto added = m_transforms.begin() + static_cast<std::ptrdiff_t>(m_sortedCount);
        std::reverse(added, m_transforms.end());
        std::rotate(m_transforms.begin(), added, m_transforms.end());
        std::stable_sort(m_transforms.begin(), m_transforms.end(),
                         [](const WeightedTransform& a, const WeightedTransform& b) {
                             return a.firstVertex < b.firstVertex;
                         });
        m_sortedCount = m_transforms.size();
    }
    return m_transforms;
}

void SkinnedMesh::visitAnimated(const std::function<void(Object3D&)>& visit) {
    Mesh::visitAnimated(visit);
    m_skeleton->visitAnimated(visit);
}

void SkinnedMesh::doAlign(const Node* reference) {
    Mesh::doAlign(reference);
    m_skeleton->doAlign(reference);
}

void SkinnedMesh::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Mesh::collectReferences(out);
    out.push_back(m_skeleton);
}

// The skeleton is part of the scene: lights and meshes among the bones are drawn too, and a
// camera among them reaches the rest of the scene through this mesh.
void SkinnedMesh::setupRender(const float* toStart, const Node* from, RenderQueue& queue) {
    m_dirty = true;
    Mesh::setupRender(toStart, from, queue);
    if (m_skeleton.get() != from) {
        float toSkeleton[16];
        m_skeleton->getCompositeMatrix(toSkeleton);
        Transform::mul(toSkeleton, toStart, toSkeleton);
        m_skeleton->setupRender(toSkeleton, this, queue);
    }
    if (this != queue.getRoot()) {
        setupParentRender(toStart, from, queue);
    }
}

void SkinnedMesh::doRender(Graphics3D& g, jint subMeshIndex) {
    const auto index = static_cast<std::size_t>(subMeshIndex);
    const auto& triangles = getIndexBuffers()[index];
    const auto& appearance = getAppearances()[index];
    if (triangles && appearance) {
        morph();
        g.render(*m_morphedVB, *triangles, *appearance, m_drawTransform.data(), getScope(),
                 getTotalAlphaFactor());
    }
}

bool SkinnedMesh::rayIntersect(jint, const float* ray, RayIntersection& ri, const float* toGroup) {
    // The game may have posed the bones since the last frame, or drawn none yet.
    m_dirty = true;
    morph();
    float toDeformed[16];
    std::copy_n(toGroup, 16, toDeformed);
    for (int i = 0; i < 12; ++i) {
        toDeformed[i] *= m_postScale;
    }
    return intersectVertices(ray, ri, toDeformed, *m_morphedVB);
}

void SkinnedMesh::morph() {
    if (!m_dirty) {
        return;
    }
    const VertexBuffer& base = *getVertexBuffer();
    if (!base.getPositions(nullptr)) {
        throw IllegalStateException("a skinned mesh needs vertex positions");
    }
    updateVB();
    const jint vertexCount = base.getVertexCount();
    const bool withNormals = base.getNormals() != nullptr;
    computePoses(vertexCount, withNormals);
    deformPositions(vertexCount);
    if (withNormals) {
        deformNormals(vertexCount);
    }
    m_postScale = storePositions(vertexCount);
    m_drawTransform = getTransformToCamera();
    if (m_postScale != 1) {
        m_drawTransform.postScale(m_postScale, m_postScale, m_postScale);
    }
    m_dirty = false;
}

// Sizes the deformed buffer to the base buffer and shares the arrays skinning leaves alone.
void SkinnedMesh::updateVB() {
    const VertexBuffer& base = *getVertexBuffer();
    const jint count = base.getVertexCount();
    if (!m_morphedVB || m_morphedVB->getVertexCount() != count) {
        m_morphedVB = std::make_shared<VertexBuffer>();
        m_morphedVB->setPositions(std::make_shared<VertexArray>(count, 3, 2));
        m_positions.resize(3 * static_cast<std::size_t>(count));
        m_baseValues.resize(3 * static_cast<std::size_t>(count));
    }
    if (!base.getNormals()) {
        m_morphedVB->setNormals(nullptr);
    } else if (!m_morphedVB->getNormals()) {
        m_morphedVB->setNormals(std::make_shared<VertexArray>(count, 3, 2));
        m_normals.resize(3 * static_cast<std::size_t>(count));
    }
    m_morphedVB->setDefaultColor(base.getDefaultColor());
    m_morphedVB->setColors(base.getColors());
    for (jint unit = 0; unit < Defs::NUM_TEXTURE_UNITS; ++unit) {
        const auto texCoords = base.getTexCoords(unit, m_texScaleBias);
        if (texCoords != m_morphedVB->getTexCoords(unit, nullptr)) {
            std::copy_n(m_texScaleBias.data() + 1, 3, m_texBias.data());
            m_morphedVB->setTexCoords(unit, texCoords, m_texScaleBias[0], m_texBias);
        }
    }
}

void SkinnedMesh::computePoses(jint vertexCount, bool withNormals) {
    getTransforms();
    m_poses.resize(m_transforms.size());
    for (std::size_t i = 0; i < m_transforms.size(); ++i) {
        const WeightedTransform& entry = m_transforms[i];
        if (entry.lastVertex >= vertexCount) {
            throw IllegalStateException("bone entry for vertices " +
                                        String::valueOf(entry.firstVertex) + ".." +
                                        String::valueOf(entry.lastVertex) + " past the " +
                                        String::valueOf(vertexCount) + " vertices");
        }
        BonePose& pose = m_poses[i];
        boneToMesh(*entry.bone, *this, pose.position);
        Transform::mul(pose.position, pose.position, getBindPose(entry));
        if (withNormals) {
            // A bone scaled to nothing has no inverse; its vertices collapse and their
            // normals then simply follow the position transform.
            float inverse[16];
            if (!Transform::inverse(pose.position, inverse)) {
                std::copy_n(pose.position, 16, inverse);
            }
            transpose(inverse, pose.normal);
        }
    }
}

template <class Visit> void SkinnedMesh::forEachRun(jint vertexCount, Visit visit) {
    m_window.clear();
    m_window.reserve(m_transforms.size());
    std::size_t next = 0;
    jint weightSum = 0;
    for (jint first = 0; first < vertexCount;) {
        for (; next < m_transforms.size() && m_transforms[next].firstVertex <= first; ++next) {
            m_window.push_back(next);
            weightSum += m_transforms[next].weight;
        }
        // The run ends where the next entry joins or the first of the window leaves.
        jint end = next < m_transforms.size()
                       ? std::min(vertexCount, m_transforms[next].firstVertex)
                       : vertexCount;
        m_windowWeights.clear();
        for (const std::size_t i : m_window) {
            end = std::min(end, m_transforms[i].lastVertex + 1);
            m_windowWeights.push_back(static_cast<float>(m_transforms[i].weight) / weightSum);
        }
        visit(first, end);
        std::erase_if(m_window, [&](std::size_t i) {
            const bool leaves = m_transforms[i].lastVertex < end;
            weightSum -= leaves ? m_transforms[i].weight : 0;
            return leaves;
        });
        first = end;
    }
}

void SkinnedMesh::deformPositions(jint vertexCount) {
    getVertexBuffer()->getPositions(m_baseScaleBias)->getFloatValues(m_baseValues.data());
    const float scale = m_baseScaleBias[0];
    const float bias[3] = {m_baseScaleBias[1], m_baseScaleBias[2], m_baseScaleBias[3]};
    forEachRun(vertexCount, [&](jint first, jint end) {
        for (jint v = first; v < end; ++v) {
            const float* raw = &m_baseValues[3 * static_cast<std::size_t>(v)];
            float* out = &m_positions[3 * static_cast<std::size_t>(v)];
            const float x = scale * raw[0] + bias[0];
            const float y = scale * raw[1] + bias[1];
            const float z = scale * raw[2] + bias[2];
            if (m_window.empty()) {
                out[0] = x;
                out[1] = y;
                out[2] = z;
                continue;
            }
            out[0] = out[1] = out[2] = 0;
            for (std::size_t k = 0; k < m_window.size(); ++k) {
                const float w = m_windowWeights[k];
                addTransformed(m_poses[m_window[k]].position, w * x, w * y, w * z, w, out);
            }
        }
    });
}

void SkinnedMesh::deformNormals(jint vertexCount) {
    const VertexArray& normals = *getVertexBuffer()->getNormals();
    normals.getFloatValues(m_baseValues.data());
    const float range = normals.getComponentType() == 1 ? 127.5f : kShortNormalScale;
    forEachRun(vertexCount, [&](jint first, jint end) {
        for (jint v = first; v < end; ++v) {
            const float* raw = &m_baseValues[3 * static_cast<std::size_t>(v)];
            jint* out = &m_normals[3 * static_cast<std::size_t>(v)];
            const float n[3] = {(raw[0] + 0.5f) / range, (raw[1] + 0.5f) / range,
                                (raw[2] + 0.5f) / range};
            if (m_window.empty()) {
                for (int c = 0; c < 3; ++c) {
                    out[c] = static_cast<jint>(n[c] * kShortNormalScale - 0.5f);
                }
                continue;
            }
            out[0] = out[1] = out[2] = 0;
            for (std::size_t k = 0; k < m_window.size(); ++k) {
                const float w = m_windowWeights[k];
                float turned[3] = {0, 0, 0};
                addTransformed(m_poses[m_window[k]].normal, w * n[0], w * n[1], w * n[2], 0,
                               turned);
                for (int c = 0; c < 3; ++c) {
                    out[c] += static_cast<jint>(turned[c] * kShortNormalScale - 0.5f);
                }
            }
        }
    });
    jshort* stored = m_morphedVB->getNormals()->getShortValues().data();
    std::transform(m_normals.begin(), m_normals.end(), stored, clampToShort);
}

// Quantizes the deformed positions into the deformed buffer's 16-bit array with the base's
// scale and bias; returns the factor they were scaled down by to fit, 1 when they fit.
float SkinnedMesh::storePositions(jint vertexCount) {
    const float scale = m_baseScaleBias[0];
    const float bias[3] = {m_baseScaleBias[1], m_baseScaleBias[2], m_baseScaleBias[3]};
    const std::size_t count = 3 * static_cast<std::size_t>(vertexCount);
    float largest = 0;
    if (scale == 0) {
        std::fill_n(m_positions.begin(), count, 0.0f);
    } else {
        for (std::size_t v = 0; v < count; v += 3) {
            for (std::size_t c = 0; c < 3; ++c) {
                float& position = m_positions[v + c];
                position = (position - bias[c]) / scale;
                largest = std::max(largest, std::abs(position));
            }
        }
    }
    const float shrink = largest > kPositionRange ? largest / kPositionRange : 1.0f;
    jshort* stored = m_morphedVB->getPositions(nullptr)->getShortValues().data();
    if (shrink == 1.0f) {
        // The usual case: the positions fit, and dividing each by one would change nothing.
        std::transform(m_positions.begin(), m_positions.begin() + count, stored, roundToShort);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            stored[i] = roundToShort(m_positions[i] / shrink);
        }
    }
    // Drawn as post-scale × (bias / shrink + scale × stored), which gives back the positions.
    for (int c = 0; c < 3; ++c) {
        m_deformedBias[c] = bias[c] / shrink;
    }
    m_morphedVB->setPositions(m_morphedVB->getPositions(nullptr), scale, m_deformedBias);
    return shrink;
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
    for (const auto& entry : getTransforms()) {
        WeightedTransform copy = entry;
        copy.bone = duplicate->counterpartOf(*this, *entry.bone);
        copy.bone->setSkinnedMeshBone();
        duplicate->m_transforms.push_back(std::move(copy));
    }
    duplicate->m_sortedCount = duplicate->m_transforms.size();
    duplicate->m_bindPoses = m_bindPoses;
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
