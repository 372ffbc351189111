// Mesh's construction checks, submesh access, animation of its resources, references and
// duplication.
#include "m3g/Mesh.h"

#include "m3g/Appearance.h"
#include "m3g/IndexBuffer.h"
#include "m3g/VertexBuffer.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::NullPointerException;
using java::lang::String;

Mesh::Mesh(const std::shared_ptr<VertexBuffer>& vertices,
           const std::shared_ptr<IndexBuffer>& submesh,
           const std::shared_ptr<Appearance>& appearance)
    : m_vertexBuffer(vertices), m_indexBuffers{submesh}, m_appearances{appearance} {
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
    if (submeshes.length() == 0 || appearances.length() < submeshes.length()) {
        throw java::lang::IllegalArgumentException(
            "need at least one submesh and an appearance entry for each: " +
            String::valueOf(submeshes.length()) + " index buffers, " +
            String::valueOf(appearances.length()) + " appearances");
    }
    const auto* first = submeshes.data();
    if (std::find(first, first + submeshes.length(), nullptr) != first + submeshes.length()) {
        throw NullPointerException("an index buffer is null");
    }
    m_indexBuffers.assign(first, first + submeshes.length());
    m_appearances.assign(appearances.data(), appearances.data() + submeshes.length());
}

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
}

jint Mesh::applyAnimation(jint worldTime) {
    jint validity = Node::applyAnimation(worldTime);
    validity = std::min(validity, m_vertexBuffer->applyAnimation(worldTime));
    for (const auto& appearance : m_appearances) {
        if (appearance) {
            validity = std::min(validity, appearance->applyAnimation(worldTime));
        }
    }
    return validity;
}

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

std::shared_ptr<Object3D> Mesh::createClone() const {
    auto duplicate = std::make_shared<Mesh>(m_vertexBuffer, m_indexBuffers[0], nullptr);
    copyMeshInto(duplicate);
    return duplicate;
}

void Mesh::copyMeshInto(const std::shared_ptr<Mesh>& duplicate) const {
    duplicate->m_indexBuffers = m_indexBuffers;
    duplicate->m_appearances = m_appearances;
    copyNodeInto(duplicate);
}

} // namespace javax::microedition::m3g
