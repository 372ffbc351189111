// MorphingMesh: a mesh whose vertices blend the base vertex buffer with weighted morph
// targets. The targets are shared; the weights start at 0, so the base shows unchanged.
#pragma once

#include "m3g/Mesh.h"

namespace javax::microedition::m3g {

class MorphingMesh : public Mesh {
public:
    MorphingMesh(const std::shared_ptr<VertexBuffer>& base,
                 const std::shared_ptr<IndexBuffer>& submesh,
                 const std::shared_ptr<Appearance>& appearance,
                 const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets);
    MorphingMesh(const std::shared_ptr<VertexBuffer>& base,
                 const java::lang::Array<std::shared_ptr<IndexBuffer>>& submeshes,
                 const java::lang::Array<std::shared_ptr<Appearance>>& appearances,
                 const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets);
    // The same with the targets second, the argument order of ported Java code.
    MorphingMesh(const std::shared_ptr<VertexBuffer>& base,
                 const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets,
                 const std::shared_ptr<IndexBuffer>& submesh,
                 const std::shared_ptr<Appearance>& appearance)
        : MorphingMesh(base, submesh, appearance, targets) {}
    MorphingMesh(const std::shared_ptr<VertexBuffer>& base,
                 const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets,
                 const java::lang::Array<std::shared_ptr<IndexBuffer>>& submeshes,
                 const java::lang::Array<std::shared_ptr<Appearance>>& appearances)
        : MorphingMesh(base, submeshes, appearances, targets) {}

    std::shared_ptr<VertexBuffer> getMorphTarget(jint index) const;
    jint getMorphTargetCount() const { return static_cast<jint>(m_targets.size()); }
    // Takes the first getMorphTargetCount() weights; the base gets 1 minus their sum.
    void setWeights(const java::lang::Array<jfloat>& weights);
    void getWeights(const java::lang::Array<jfloat>& out) const;

    // Host side.
    jfloat getBaseWeight() const { return m_baseWeight; }
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(jint property, std::span<const float> value) override;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    std::vector<std::shared_ptr<VertexBuffer>> m_targets;
    std::vector<float> m_weights;
    float m_baseWeight = 1;

    void takeTargets(const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets);
    void takeWeights(std::span<const float> weights);
};

} // namespace javax::microedition::m3g
