// SkinnedMesh: a mesh whose vertices follow a skeleton of bone nodes. The skeleton group
// belongs to the mesh; each bone entry binds a run of vertices to a bone with a weight.
#pragma once

#include "m3g/Mesh.h"

namespace javax::microedition::m3g {

class SkinnedMesh : public Mesh {
public:
    // One bone's influence: vertices firstVertex..lastVertex (inclusive) move with bone,
    // weighted against the other entries that cover them.
    struct WeightedTransform {
        std::shared_ptr<Node> bone;
        Transform toBone; // mesh to bone coordinates when the entry was added
        jint weight = 0;
        jint firstVertex = 0;
        jint lastVertex = 0;
    };

    SkinnedMesh(const std::shared_ptr<VertexBuffer>& vertices,
                const std::shared_ptr<IndexBuffer>& submesh,
                const std::shared_ptr<Appearance>& appearance,
                const std::shared_ptr<Group>& skeleton);
    SkinnedMesh(const std::shared_ptr<VertexBuffer>& vertices,
                const java::lang::Array<std::shared_ptr<IndexBuffer>>& submeshes,
                const java::lang::Array<std::shared_ptr<Appearance>>& appearances,
                const std::shared_ptr<Group>& skeleton);
    ~SkinnedMesh() override;

    void addTransform(const std::shared_ptr<Node>& bone, jint weight, jint firstVertex,
                      jint numVertices);
    const std::shared_ptr<Group>& getSkeleton() const { return m_skeleton; }

    // Host side.
    // The bone entries, sorted by first vertex.
    const std::vector<WeightedTransform>& getTransforms() const { return m_transforms; }
    jint applyAnimation(jint worldTime) override;
    void doAlign(const Node* reference) override;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    std::shared_ptr<Group> m_skeleton;
    std::vector<WeightedTransform> m_transforms;

    void adoptSkeleton();
    // The node of this mesh's skeleton at the place sourceBone has in source's skeleton.
    std::shared_ptr<Node> counterpartOf(const SkinnedMesh& source, const Node& sourceBone) const;
};

} // namespace javax::microedition::m3g
