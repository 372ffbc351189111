// MorphingMesh's morph targets and weights, the weights' animation target, references and
// duplication.
#include "m3g/MorphingMesh.h"

#include "m3g/AnimationTrack.h"
#include "m3g/VertexBuffer.h"

#include <algorithm>
#include <numeric>

namespace javax::microedition::m3g {

using java::lang::IllegalArgumentException;
using java::lang::String;

MorphingMesh::MorphingMesh(const std::shared_ptr<VertexBuffer>& base,
                           const std::shared_ptr<IndexBuffer>& submesh,
                           const std::shared_ptr<Appearance>& appearance,
                           const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets)
    : Mesh(base, submesh, appearance) {
    takeTargets(targets);
}

MorphingMesh::MorphingMesh(const std::shared_ptr<VertexBuffer>& base,
                           const java::lang::Array<std::shared_ptr<IndexBuffer>>& submeshes,
                           const java::lang::Array<std::shared_ptr<Appearance>>& appearances,
                           const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets)
    : Mesh(base, submeshes, appearances) {
    takeTargets(targets);
}

void MorphingMesh::takeTargets(const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets) {
    if (targets.isNull()) {
        throw java::lang::NullPointerException("morph targets are null");
    }
    if (targets.length() == 0) {
        throw IllegalArgumentException("a morphing mesh needs at least one target");
    }
    const auto* first = targets.data();
    const auto* last = first + targets.length();
    if (std::find(first, last, nullptr) != last) {
        throw java::lang::NullPointerException("a morph target is null");
    }
    m_targets.assign(first, last);
    m_weights.assign(m_targets.size(), 0.0f);
}

std::shared_ptr<VertexBuffer> MorphingMesh::getMorphTarget(jint index) const {
    if (index < 0 || index >= getMorphTargetCount()) {
        throw java::lang::IndexOutOfBoundsException("morph target " + String::valueOf(index));
    }
    return m_targets[static_cast<std::size_t>(index)];
}

void MorphingMesh::setWeights(const java::lang::Array<jfloat>& weights) {
    if (weights.isNull()) {
        throw java::lang::NullPointerException("weights are null");
    }
    if (weights.length() < getMorphTargetCount()) {
        throw IllegalArgumentException("need " + String::valueOf(getMorphTargetCount()) +
                                       " weights, got " + String::valueOf(weights.length()));
    }
    takeWeights({weights.data(), m_weights.size()});
}

void MorphingMesh::takeWeights(std::span<const float> weights) {
    std::copy(weights.begin(), weights.end(), m_weights.begin());
    m_baseWeight = 1 - std::accumulate(m_weights.begin(), m_weights.end(), 0.0f);
}

void MorphingMesh::getWeights(const java::lang::Array<jfloat>& out) const {
    if (out.isNull()) {
        throw java::lang::NullPointerException("weight array is null");
    }
    if (out.length() < getMorphTargetCount()) {
        throw IllegalArgumentException("weight array shorter than the target count");
    }
    std::copy(m_weights.begin(), m_weights.end(), out.data());
}

bool MorphingMesh::isCompatible(const AnimationTrack& track) const {
    return track.getTargetProperty() == AnimationTrack::MORPH_WEIGHTS || Mesh::isCompatible(track);
}

void MorphingMesh::updateProperty(jint property, std::span<const float> value) {
    if (property != AnimationTrack::MORPH_WEIGHTS) {
        Mesh::updateProperty(property, value);
        return;
    }
    // A track with fewer components than targets leaves the remaining weights as they are.
    takeWeights(value.first(std::min(value.size(), m_weights.size())));
}

void MorphingMesh::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Mesh::collectReferences(out);
    out.insert(out.end(), m_targets.begin(), m_targets.end());
}

std::shared_ptr<Object3D> MorphingMesh::createClone() const {
    const java::lang::Array<std::shared_ptr<VertexBuffer>> targets(m_targets);
    auto duplicate =
        std::make_shared<MorphingMesh>(getVertexBuffer(), getIndexBuffer(0), nullptr, targets);
    copyMeshInto(duplicate);
    duplicate->m_weights = m_weights;
    duplicate->m_baseWeight = m_baseWeight;
    return duplicate;
}

} // namespace javax::microedition::m3g
