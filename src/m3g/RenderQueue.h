// RenderQueue: the submeshes and sprites a scene draws, collected by the render traversal
// and kept sorted by appearance sort key, so that layers and blended surfaces draw in order.
#pragma once

#include "java/lang/Array.h"

#include <vector>

namespace javax::microedition::m3g {

class Graphics3D;
class Light;
class Node;

class RenderQueue {
public:
    // The initial capacity of the tables; they double whenever they are full.
    static constexpr jint MAX_MESHES = 8;

    RenderQueue();

    // Starts a traversal from root; lights it meets go to lightTarget's table when given.
    void begin(const Node* root, Graphics3D* lightTarget);
    // Inserts after every entry whose key is not greater, so equal keys keep their order.
    void insert(Node* node, jint subMeshIndex, jint sortKey);
    void insertLight(Light& light, const float* transform);
    // Draws every entry in order.
    void commit(Graphics3D& g);
    // Empties the queue; the tables keep their capacity.
    void clear();
    const Node* getRoot() const { return m_root; }

    // Host side.
    jint size() const { return m_numMeshes; }
    jint capacity() const { return static_cast<jint>(m_meshes.size()); }
    Node* getMesh(jint index) const { return m_meshes[static_cast<std::size_t>(index)]; }
    jint getSubMeshIndex(jint index) const {
        return m_subMeshIndexes[static_cast<std::size_t>(index)];
    }

private:
    // Three parallel tables; the first m_numMeshes entries are in use.
    std::vector<Node*> m_meshes;
    std::vector<jint> m_subMeshIndexes;
    std::vector<jint> m_sortKeys;
    jint m_numMeshes = 0;
    const Node* m_root = nullptr;
    Graphics3D* m_lightTarget = nullptr;

    void doubleCapacity();
};

} // namespace javax::microedition::m3g
