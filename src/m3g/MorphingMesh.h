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
    void setupRender(const float* toStart, const Node* from, RenderQueue& queue) override;
    void doRender(Graphics3D& g, jint subMeshIndex) override;
    // Tests the vertices blended with the weights and targets as they are now.
    bool rayIntersect(jint scope, const float* ray, RayIntersection& ri,
                      const float* toGroup) override;
    // Blends the base and the targets into getMorphedVertexBuffer(), once after each traversal
    // or change of the weights.
    void morph();
    const std::shared_ptr<VertexBuffer>& getMorphedVertexBuffer() const { return m_morphed; }

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    std::vector<std::shared_ptr<VertexBuffer>> m_targets;
    std::vector<float> m_weights;
    float m_baseWeight = 1;
    std::shared_ptr<VertexBuffer> m_morphed;
    // The blended buffer's own arrays, by attribute: positions, normals, colours, then one
    // per texture unit; each with the base array it was made for.
    struct Blended {
        const VertexArray* base = nullptr;
        std::shared_ptr<VertexArray> array;
    };
    std::vector<Blended> m_blended;
    // Scratch kept between frames so that a blend allocates nothing once sized.
    std::vector<const VertexArray*> m_targetArrays;
    std::vector<float> m_baseValues;
    java::lang::Array<jfloat> m_scaleBias = java::lang::Array<jfloat>(4);
    java::lang::Array<jfloat> m_bias = java::lang::Array<jfloat>(3);
    bool m_dirty = true;

    void takeTargets(const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets);
    void takeWeights(std::span<const float> weights);
    void blend(std::size_t attribute);
    void installBlended(std::size_t attribute);
    void blendDefaultColor();
};

} // namespace javax::microedition::m3g
