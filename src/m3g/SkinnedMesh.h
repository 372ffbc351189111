// SkinnedMesh: a mesh whose vertices follow a skeleton of bone nodes. The skeleton group
// belongs to the mesh; each bone entry binds a run of vertices to a bone with a weight.
#pragma once

#include "m3g/Mesh.h"

#include <array>
#include <span>

namespace javax::microedition::m3g {

class SkinnedMesh : public Mesh {
public:
    // One bone's influence: vertices firstVertex..lastVertex (inclusive) move with bone,
    // weighted against the other entries that cover them.
    struct WeightedTransform {
        std::shared_ptr<Node> bone;
        // Which of the mesh's bind poses (getBindPose) is this bone's: the entries of one
        // bone loaded from a file, thousands of them, share one.
        jint bindPose = 0;
        jint weight = 0;
        jint firstVertex = 0;
        jint lastVertex = 0;
    };

    // A bone entry as a scene file lists it, for addTransforms.
    struct BoneReference {
        std::shared_ptr<Node> bone;
        jint weight = 0;
        jint firstVertex = 0;
        jint numVertices = 0;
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
    // addTransform for each reference in turn, with the same checks, but each bone's bind pose
    // is found once for all its references (a scene file has thousands). A failing reference
    // leaves the ones before it added.
    void addTransforms(std::span<const BoneReference> references);
    // The bone entries, sorted by first vertex.
    const std::vector<WeightedTransform>& getTransforms() const;
    // Mesh to bone coordinates when the entry was added, column-major.
    const float* getBindPose(const WeightedTransform& entry) const {
        return m_bindPoses[static_cast<std::size_t>(entry.bindPose)].data();
    }
    void visitAnimated(const std::function<void(Object3D&)>& visit) override;
    void doAlign(const Node* reference) override;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;
    void setupRender(const float* toStart, const Node* from, RenderQueue& queue) override;
    void doRender(Graphics3D& g, jint subMeshIndex) override;
    // Tests the vertices as the bones pose them now.
    bool rayIntersect(jint scope, const float* ray, RayIntersection& ri,
                      const float* toGroup) override;
    // Deforms the base vertices by the bones' current poses into getMorphedVertexBuffer(),
    // once after each traversal.
    void morph();
    const std::shared_ptr<VertexBuffer>& getMorphedVertexBuffer() const { return m_morphedVB; }
    // The transform the deformed buffer is drawn with: the mesh's transform to the camera,
    // scaled up again when the deformed positions had to be scaled down to fit 16 bits.
    const Transform& getDrawTransform() const { return m_drawTransform; }

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    // One bone entry's matrices for the current deformation, column-major.
    struct BonePose {
        float position[16];
        float normal[16];
    };

    std::shared_ptr<Group> m_skeleton;
    // Entries are appended and put in order when next read, which spares loading the
    // shifting of a sorted insert per bone reference; the first m_sortedCount are in order.
    mutable std::vector<WeightedTransform> m_transforms;
    mutable std::size_t m_sortedCount = 0;
    std::vector<std::array<float, 16>> m_bindPoses;
    std::shared_ptr<VertexBuffer> m_morphedVB;
    // Scratch kept between frames so that a deformation allocates nothing once sized.
    std::vector<BonePose> m_poses;
    std::vector<float> m_baseValues;    // the base positions or normals as floats
    std::vector<float> m_positions;     // the deformed positions before quantization
    std::vector<jint> m_normals;        // the deformed 16-bit normals before storing
    std::vector<std::size_t> m_window;  // the entries covering the current run of vertices
    std::vector<float> m_windowWeights; // their shares of the run's weight, in the same order
    java::lang::Array<jfloat> m_baseScaleBias = java::lang::Array<jfloat>(4);
    java::lang::Array<jfloat> m_deformedBias = java::lang::Array<jfloat>(3);
    java::lang::Array<jfloat> m_texScaleBias = java::lang::Array<jfloat>(4);
    java::lang::Array<jfloat> m_texBias = java::lang::Array<jfloat>(3);
    Transform m_drawTransform;
    float m_postScale = 1; // the scale from the deformed buffer's values to mesh coordinates
    bool m_dirty = true;

    void adoptSkeleton();
    // knownBone: the bone already passed the check that it lies below this mesh.
    void checkBoneReference(const Node* bone, jint weight, jint firstVertex, jint numVertices,
                            bool knownBone) const;
    // Adds the transform from this mesh's coordinates to the bone's, as the bone is placed
    // now, to the bind poses; returns its index.
    jint addBindPose(const Node& bone);
    void appendEntry(const std::shared_ptr<Node>& bone, jint weight, jint firstVertex,
                     jint numVertices, jint bindPose);
    void updateVB();
    void computePoses(jint vertexCount, bool withNormals);
    void deformPositions(jint vertexCount);
    void deformNormals(jint vertexCount);
    // Visits each run of vertices [first, end) that the same entries cover, with m_window
    // holding those entries and m_windowWeights their shares, worked out once per run.
    template <class Visit> void forEachRun(jint vertexCount, Visit visit);
    float storePositions(jint vertexCount);
    // The node of this mesh's skeleton at the place sourceBone has in source's skeleton.
    std::shared_ptr<Node> counterpartOf(const SkinnedMesh& source, const Node& sourceBone) const;
};

} // namespace javax::microedition::m3g
