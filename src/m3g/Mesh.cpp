// Mesh's construction checks, submesh access, animation of its resources, references,
// duplication and its hit test, which tries the ray against every drawn triangle.
#include "m3g/Mesh.h"

#include "m3g/Appearance.h"
#include "m3g/Debug.h"
#include "m3g/Graphics3D.h"
#include "m3g/IndexBuffer.h"
#include "m3g/RayIntersection.h"
#include "m3g/RenderQueue.h"
#include "m3g/Texture2D.h"
#include "m3g/Util.h"
#include "m3g/Vec4f.h"
#include "m3g/VertexBuffer.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::NullPointerException;
using java::lang::String;

Mesh::Mesh(const std::shared_ptr<VertexBuffer>& vertices,
           const std::shared_ptr<IndexBuffer>& submesh,
           const std::shared_ptr<Appearance>& appearance)
    : m_vertexBuffer(vertices), m_indexBuffers{submesh}, m_appearances{appearance} {
    // The appearance isn't checked, because a null one is legal and only keeps the submesh from
    // being drawn. The vertex and index buffers must exist, since the other methods dereference
    // them without a test.
    if (!vertices || !submesh) {
        throw NullPointerException("vertex buffer or index buffer is null");
    }
}

Mesh::Mesh(const std::shared_ptr<VertexBuffer>& vertices,
           const java::lang::Array<std::shared_ptr<IndexBuffer>>& submeshes,
           const java::lang::Array<std::shared_ptr<Appearance>>& appearances)
    : m_vertexBuffer(vertices) {
    if (!vertices || submeshes.isNull() || appearances.isNull()) {
        throw NullPointerException("vertex buffer, index buffers or appearances is null");
    }
    // Surplus appearances are accepted and ignored: 2 index buffers with 3 appearances keep the
    // first 2, while 2 with 1 throw. An empty submesh list is refused as well, so index 0 exists
    // in every mesh, which createClone() relies on.
    if (submeshes.length() == 0 || appearances.length() < submeshes.length()) {
        throw java::lang::IllegalArgumentException(
            "need at least one submesh and an appearance entry for each: " +
            String::valueOf(submeshes.length()) + " index buffers, " +
            String::valueOf(appearances.length()) + " appearances");
    }
    const auto* first = submeshes.data();
    // The search for null entries runs before anything is stored, as later loops dereference index
    // buffers unchecked.
    if (std::find(first, first + submeshes.length(), nullptr) != first + submeshes.length()) {
        throw NullPointerException("an index buffer is null");
    }
    m_indexBuffers.assign(first, first + submeshes.length());
    // Copies exactly as many appearances as there are index buffers, nulls included. The two
    // vectors must stay the same length, because the loops below use one index for both.
    m_appearances.assign(appearances.data(), appearances.data() + submeshes.length());
}

// Bounds check for the public accessors. The negative test matters because the callers cast the
// index to an unsigned type straight afterwards, which would turn -1 into a huge position.
void Mesh::checkSubmesh(jint index) const {
    if (index < 0 || index >= getSubmeshCount()) {
        throw java::lang::IndexOutOfBoundsException("submesh index " + String::valueOf(index));
    }
}

std::shared_ptr<Appearance> Mesh::getAppearance(jint index) const {
    checkSubmesh(index);
    return m_appearances[static_cast<std::size_t>(index)];
}

std::shared_ptr<IndexBuffer> Mesh::getIndexBuffer(jint index) const {
    checkSubmesh(index);
    return m_indexBuffers[static_cast<std::size_t>(index)];
}

void Mesh::setAppearance(jint index, const std::shared_ptr<Appearance>& appearance) {
    checkSubmesh(index);
    m_appearances[static_cast<std::size_t>(index)] = appearance;
    // visitAnimated() walks the appearances, so swapping one changes which objects the mesh
    // reaches for animation, and that has to be announced.
    animationSetupChanged();
}

// Passes the visitor on to the node, the vertex buffer and the appearances that are present; index
// buffers are not visited. An appearance used by two submeshes is called twice.
void Mesh::visitAnimated(const std::function<void(Object3D&)>& visit) {
    Node::visitAnimated(visit);
    m_vertexBuffer->visitAnimated(visit);
    for (const auto& appearance : m_appearances) {
        if (appearance) {
            appearance->visitAnimated(visit);
        }
    }
}

// Lists the node's own references first, then the vertex buffer, then each index buffer followed
// by its appearance. Null appearances are left out, and an object shared by two submeshes appears
// twice.
void Mesh::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Node::collectReferences(out);
    out.push_back(m_vertexBuffer);
    for (std::size_t i = 0; i < m_indexBuffers.size(); ++i) {
        out.push_back(m_indexBuffers[i]);
        if (m_appearances[i]) {
            out.push_back(m_appearances[i]);
        }
    }
}

// Prepares the mesh for a frame and queues its submeshes. The transform and total alpha factor
// stored here are read back by doRender(), so this has to run before the queued entries are drawn.
void Mesh::setupRender(const float* toStart, const Node*, RenderQueue& queue) {
    if (!isVisible(queue.getRoot())) {
        return;
    }
    setupTotalAlphaFactor(queue.getRoot());
    m_transformToCamera.setColumnMajor(toStart);
    // Every drawn submesh is checked before any is queued.
    const jint vertexCount = m_vertexBuffer->getVertexCount();
    for (std::size_t i = 0; i < m_indexBuffers.size(); ++i) {
        // Indices count from 0, so the highest one must be below the vertex count: with 8
        // vertices, a maximum index of 7 passes and 8 throws. Submeshes without an appearance are
        // exempt, as they won't be drawn.
        if (m_appearances[i] && vertexCount <= m_indexBuffers[i]->getMaxIndex()) {
            throw java::lang::IllegalStateException(
                "submesh " + String::valueOf(static_cast<jint>(i)) +
                " refers past the vertex buffer's " + String::valueOf(vertexCount) + " vertices");
        }
    }
    for (std::size_t i = 0; i < m_indexBuffers.size(); ++i) {
        if (m_appearances[i]) {
            // One entry goes in per drawn submesh, carrying its own appearance's sort key, so
            // submeshes of one mesh can be ordered separately.
            queue.insert(this, static_cast<jint>(i), m_appearances[i]->getSortKey());
        }
    }
}

// Draws one submesh with the camera transform and alpha factor left by setupRender(). The index is
// not range checked, so it must be one that setupRender() queued or otherwise lie below
// getSubmeshCount().
void Mesh::doRender(Graphics3D& g, jint subMeshIndex) {
    const auto index = static_cast<std::size_t>(subMeshIndex);
    if (m_indexBuffers[index] && m_appearances[index]) {
        g.render(*m_vertexBuffer, *m_indexBuffers[index], *m_appearances[index],
                 m_transformToCamera.data(), getScope(), getTotalAlphaFactor());
    }
}

// Tests the mesh's own, undeformed vertices. A subclass that deforms them calls
// intersectVertices() with its own buffer instead. The scope argument is not used here.
bool Mesh::rayIntersect(jint, const float* ray, RayIntersection& ri, const float* toGroup) {
    return intersectVertices(ray, ri, toGroup, *m_vertexBuffer);
}

bool Mesh::intersectVertices(const float* ray, RayIntersection& ri, const float* toGroup,
                             const VertexBuffer& vertices) {
    // This comes before the position check, so a mesh with no appearance at all reports a miss
    // even when its buffer has no positions, rather than throwing.
    if (std::find_if(m_appearances.begin(), m_appearances.end(), [](const auto& appearance) {
            return appearance != nullptr;
        }) == m_appearances.end()) {
        return false; // nothing of it is drawn
    }
    if (!vertices.getPositions(nullptr)) {
        throw java::lang::IllegalStateException("a picked mesh needs vertex positions");
    }
    // The ray in this mesh's coordinates. A node scaled to nothing is flat and shows nothing
    // to hit.
    float toMesh[16];
    if (!Transform::inverse(toGroup, toMesh)) {
        return false;
    }
    // The ray array holds the origin in elements 0 to 2 and the direction in 3 to 5. Both ends are
    // transformed as points, with w at 1, so that translation applies to each and cancels in the
    // subtraction below.
    Vec4f origin(ray[0], ray[1], ray[2], 1);
    Vec4f end(ray[0] + ray[3], ray[1] + ray[4], ray[2] + ray[5], 1);
    Transform::transform(toMesh, origin);
    Transform::transform(toMesh, end);
    Vec4f direction;
    // The direction is deliberately not normalised, which keeps the ray parameter t the same in
    // both coordinate systems. If toGroup scales by 2, a direction of (0, 0, 4) becomes (0, 0, 2),
    // and a hit at group depth 2 lies at mesh depth 1, so t is 0.5 either way.
    direction.sub(end, origin);
    bool hit = false;
    for (std::size_t i = 0; i < m_indexBuffers.size(); ++i) {
        if (m_appearances[i]) {
            // The call stands to the left of the || so that it still runs after an earlier hit.
            // With the operands swapped, later submeshes would be skipped once one had recorded
            // something.
            hit = intersectSubmesh(i, origin, direction, ri, vertices) || hit;
        }
    }
    return hit;
}

// Walks the submesh triangle by triangle and returns whether any hit was recorded. It does not
// stop at the first one, because a later triangle may also pass ri.test().
bool Mesh::intersectSubmesh(std::size_t submesh, const Vec4f& origin, const Vec4f& direction,
                            RayIntersection& ri, const VertexBuffer& vertices) {
    IndexBuffer& triangles = *m_indexBuffers[submesh];
    const jint vertexCount = vertices.getVertexCount();
    const bool tracing = Debug::isTracing("Mesh");
    bool recorded = false;
    jint corners[3];
    Vec4f v[3];
    Vec4f hit;
    // getIndices() fills the three corners and ends the loop by returning false past the last
    // triangle.
    for (jint k = 0; triangles.getIndices(k, corners); ++k) {
        for (int c = 0; c < 3; ++c) {
            // Picking does not go through setupRender(), so its index check can't be relied on
            // here and each corner is tested before it is fetched.
            if (corners[c] < 0 || corners[c] >= vertexCount) {
                throw java::lang::IllegalStateException(
                    "submesh " + String::valueOf(static_cast<jint>(submesh)) +
                    " refers to vertex " + String::valueOf(corners[c]) + " of " +
                    String::valueOf(vertexCount));
            }
            vertices.getVertex(corners[c], v[c]);
        }
        // On a hit, x holds t, and y and z hold the barycentric u and v. ri.test() gets t first,
        // so the interpolation in recordHit() is spent only on hits it accepts.
        if (!Util::intersectTriangle(origin, direction, v[0], v[1], v[2], hit) || !ri.test(hit.x)) {
            continue;
        }
        if (tracing) {
            Debug::println("Mesh", "rayIntersect t: " + Debug::floatText(hit.x));
            Debug::println("Mesh", "rayIntersect u: " + Debug::floatText(hit.y));
            Debug::println("Mesh", "rayIntersect v: " + Debug::floatText(hit.z));
        }
        recorded = recordHit(submesh, corners, hit, ri, vertices) || recorded;
    }
    return recorded;
}

namespace {

// The value at barycentric (u, v) of a triangle's three corner values.
float interpolate(float a, float b, float c, float u, float v) {
    // The first corner gets whatever weight u and v leave. With u = 0.25 and v = 0.5, corner
    // values 0, 4 and 8 give 0 + 1 + 4 = 5.
    return (1 - u - v) * a + u * b + v * c;
}

} // namespace

bool Mesh::recordHit(std::size_t submesh, const jint* corners, const Vec4f& hit,
                     RayIntersection& ri, const VertexBuffer& vertices) {
    const float u = hit.y;
    const float v = hit.z;
    Vec4f c[3];
    float normal[3];
    // All three corners must yield a normal. If one doesn't, a null normal is handed to ri.fill()
    // and the array stays unset and unread.
    const bool hasNormal = vertices.getNormalVertex(corners[0], c[0]) &&
                           vertices.getNormalVertex(corners[1], c[1]) &&
                           vertices.getNormalVertex(corners[2], c[2]);
    if (hasNormal) {
        // The blended normal is not brought back to unit length here, so it can be shorter than
        // the corner normals.
        normal[0] = interpolate(c[0].x, c[1].x, c[2].x, u, v);
        normal[1] = interpolate(c[0].y, c[1].y, c[2].y, u, v);
        normal[2] = interpolate(c[0].z, c[1].z, c[2].z, u, v);
    }
    // Zero filled, so a texture unit skipped in the loop below reports (0, 0).
    float s[Defs::NUM_TEXTURE_UNITS] = {};
    float t[Defs::NUM_TEXTURE_UNITS] = {};
    for (jint unit = 0; unit < Defs::NUM_TEXTURE_UNITS; ++unit) {
        if (!vertices.getTexVertex(corners[0], unit, c[0]) ||
            !vertices.getTexVertex(corners[1], unit, c[1]) ||
            !vertices.getTexVertex(corners[2], unit, c[2])) {
            continue;
        }
        // Setting w to 1 lets the translation part of the texture's matrix take effect.
        Vec4f coordinate(interpolate(c[0].x, c[1].x, c[2].x, u, v),
                         interpolate(c[0].y, c[1].y, c[2].y, u, v), 0, 1);
        // Reported as the texture is sampled: through its own transform.
        if (const auto texture = m_appearances[submesh]->getTexture(unit)) {
            float textureMatrix[16];
            texture->getCompositeMatrix(textureMatrix);
            Transform::transform(textureMatrix, coordinate);
        }
        s[unit] = coordinate.x;
        t[unit] = coordinate.y;
    }
    return ri.fill(hit.x, s, t, static_cast<jint>(submesh), *this, hit.x,
                   hasNormal ? normal : nullptr);
}

std::shared_ptr<Object3D> Mesh::createClone() const {
    // The constructor insists on an index buffer, so the first one serves to get the object built;
    // copyMeshInto() then replaces both lists with the full ones.
    auto duplicate = std::make_shared<Mesh>(m_vertexBuffer, m_indexBuffers[0], nullptr);
    copyMeshInto(duplicate);
    return duplicate;
}

// Copies the lists but not the objects in them, so both meshes share buffers and appearances. A
// later setAppearance() on one leaves the other alone. The camera transform is not copied, as
// setupRender() sets it.
void Mesh::copyMeshInto(const std::shared_ptr<Mesh>& duplicate) const {
    duplicate->m_indexBuffers = m_indexBuffers;
    duplicate->m_appearances = m_appearances;
    copyNodeInto(duplicate);
}

} // namespace javax::microedition::m3g
