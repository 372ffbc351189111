// Mesh: a node that draws one vertex buffer as one or more submeshes, each an index buffer
// with its own appearance. The vertex buffer, index buffers and appearances are shared.
#pragma once

#include "m3g/Node.h"

namespace javax::microedition::m3g {

class Appearance;
class IndexBuffer;
class VertexBuffer;
struct Vec4f;

class Mesh : public Node {
public:
    Mesh(const std::shared_ptr<VertexBuffer>& vertices, const std::shared_ptr<IndexBuffer>& submesh,
         const std::shared_ptr<Appearance>& appearance);
    Mesh(const std::shared_ptr<VertexBuffer>& vertices,
         const java::lang::Array<std::shared_ptr<IndexBuffer>>& submeshes,
         const java::lang::Array<std::shared_ptr<Appearance>>& appearances);

    std::shared_ptr<Appearance> getAppearance(jint index) const;
    std::shared_ptr<IndexBuffer> getIndexBuffer(jint index) const;
    // Null removes the submesh's appearance, which stops it from being drawn.
    void setAppearance(jint index, const std::shared_ptr<Appearance>& appearance);
    jint getSubmeshCount() const { return static_cast<jint>(m_indexBuffers.size()); }
    const std::shared_ptr<VertexBuffer>& getVertexBuffer() const { return m_vertexBuffer; }

    // Host side.
    const std::vector<std::shared_ptr<IndexBuffer>>& getIndexBuffers() const {
        return m_indexBuffers;
    }
    const std::vector<std::shared_ptr<Appearance>>& getAppearances() const { return m_appearances; }
    Transform& getTransformToCamera() { return m_transformToCamera; }
    const Transform& getTransformToCamera() const { return m_transformToCamera; }
    void visitAnimated(const std::function<void(Object3D&)>& visit) override;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;
    void setupRender(const float* toStart, const Node* from, RenderQueue& queue) override;
    void doRender(Graphics3D& g, jint subMeshIndex) override;
    bool rayIntersect(jint scope, const float* ray, RayIntersection& ri,
                      const float* toGroup) override;

protected:
    std::shared_ptr<Object3D> createClone() const override;
    // Copies the node fields into a duplicate built on the same buffers and appearances.
    void copyMeshInto(const std::shared_ptr<Mesh>& duplicate) const;
    // The hit test against vertices drawn with this mesh's submeshes (its own buffer or a
    // deformed copy), toGroup mapping their coordinates into the picking group's.
    bool intersectVertices(const float* ray, RayIntersection& ri, const float* toGroup,
                           const VertexBuffer& vertices);

private:
    std::shared_ptr<VertexBuffer> m_vertexBuffer;
    std::vector<std::shared_ptr<IndexBuffer>> m_indexBuffers;
    std::vector<std::shared_ptr<Appearance>> m_appearances; // entries may be null
    Transform m_transformToCamera;

    void checkSubmesh(jint index) const;
    bool intersectSubmesh(std::size_t submesh, const Vec4f& origin, const Vec4f& direction,
                          RayIntersection& ri, const VertexBuffer& vertices);
    // Records triangle `corners` hit at (t, u, v) with the normal and texture coordinates
    // interpolated there.
    bool recordHit(std::size_t submesh, const jint* corners, const Vec4f& hit, RayIntersection& ri,
                   const VertexBuffer& vertices);
};

} // namespace javax::microedition::m3g
