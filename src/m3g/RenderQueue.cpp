// RenderQueue's sorted insertion into tables that only grow, and the drawing of its entries.
#include "m3g/RenderQueue.h"

#include "m3g/Debug.h"
#include "m3g/Graphics3D.h"
#include "m3g/Light.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::String;

namespace {

// Made once: a trace check must not build a string for every queued entry.
const String& traceTag() {
    static const String tag("RenderQueue");
    return tag;
}

} // namespace

// The tables are created at full size, not merely reserved, so their size is the capacity and
// m_numMeshes alone tells how many slots are in use.
RenderQueue::RenderQueue()
    : m_meshes(MAX_MESHES), m_subMeshIndexes(MAX_MESHES), m_sortKeys(MAX_MESHES) {}

// Entries left from an earlier traversal are refused, so clear() must come between two traversals
// that queue anything.
void RenderQueue::begin(const Node* root, Graphics3D* lightTarget) {
    if (m_numMeshes != 0) {
        throw java::lang::InternalError("RenderQueue not flushed");
    }
    if (root == nullptr) {
        throw java::lang::InternalError("null root node");
    }
    m_root = root;
    m_lightTarget = lightTarget;
}

// All three tables grow together, 8 to 16 to 32, so one index stays valid in each.
void RenderQueue::doubleCapacity() {
    const auto capacity = m_meshes.size() * 2;
    m_meshes.resize(capacity);
    m_subMeshIndexes.resize(capacity);
    m_sortKeys.resize(capacity);
    Debug::println(traceTag(), "Doubling the mesh, index and key tables");
}

void RenderQueue::insert(Node* node, jint subMeshIndex, jint sortKey) {
    // Growing must come before the iterators below are taken, since resizing can invalidate them.
    // It also guarantees the free slot that the shift moves into.
    if (m_numMeshes == capacity()) {
        doubleCapacity();
    }
    const auto used = static_cast<std::ptrdiff_t>(m_numMeshes);
    const auto keys = m_sortKeys.begin();
    // The search covers just the used, sorted part. With keys 1, 3, 3, 5 a new 3 gets position 3,
    // behind its equals and before the 5.
    const auto position = std::upper_bound(keys, keys + used, sortKey) - keys;
    // Later entries move up by one.
    std::copy_backward(keys + position, keys + used, keys + used + 1);
    // The ranges overlap, so copying runs from the back; each table shifts alike to keep an
    // entry's node, submesh and key at one index.
    std::copy_backward(m_meshes.begin() + position, m_meshes.begin() + used,
                       m_meshes.begin() + used + 1);
    std::copy_backward(m_subMeshIndexes.begin() + position, m_subMeshIndexes.begin() + used,
                       m_subMeshIndexes.begin() + used + 1);
    if (Debug::isTracing(traceTag())) {
        Debug::println(traceTag(),
                       "Added mesh to index:" + String::valueOf(static_cast<jint>(position)));
    }
    const auto index = static_cast<std::size_t>(position);
    m_meshes[index] = node;
    m_subMeshIndexes[index] = subMeshIndex;
    m_sortKeys[index] = sortKey;
    ++m_numMeshes;
}

// Without a light target the light is ignored.
void RenderQueue::insertLight(Light& light, const float* transform) {
    if (m_lightTarget != nullptr) {
        m_lightTarget->addLight(light, transform);
    }
}

// Drawing leaves the queue filled. The node pointers do not own, so the nodes must outlive this
// call.
void RenderQueue::commit(Graphics3D& g) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_numMeshes); ++i) {
        m_meshes[i]->doRender(g, m_subMeshIndexes[i]);
    }
}

// Old submesh indexes and keys may stay, because slots past m_numMeshes are overwritten before
// they are read.
void RenderQueue::clear() {
    std::fill_n(m_meshes.begin(), m_numMeshes, nullptr);
    m_numMeshes = 0;
    m_root = nullptr;
    m_lightTarget = nullptr;
}

} // namespace javax::microedition::m3g
