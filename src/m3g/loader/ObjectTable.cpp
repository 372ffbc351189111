// Reference resolution of a scene file: index 0 is none, 1 would be the header (never stored),
// 2 + k the k-th object read; every resolved object is marked so it is not a root.
#include "m3g/loader/private/ObjectTable.h"

#include "java/io/IOException.h"

namespace javax::microedition::m3g::loader {

using java::lang::Array;
using java::lang::String;

namespace {

// Real scenes nest a few dozen levels (bone chains); a thousand leaves room and keeps the
// recursion of destruction, animation and drawing far inside a thread's stack.
constexpr jint MAX_SCENE_DEPTH = 1000;

} // namespace

void ObjectTable::add(std::shared_ptr<Object3D> object) {
    m_objects.push_back(std::move(object));
    m_marks.push_back(Mark::NotReferenced);
}

std::shared_ptr<Object3D> ObjectTable::resolve(std::int64_t index) {
    if (index == 0) {
        return nullptr;
    }
    // Values from 2^31 up are negative indices to the format's 32-bit readers.
    const std::int64_t slot = index - 2;
    if (index < 2 || index > 0x7FFFFFFF || slot >= static_cast<std::int64_t>(m_objects.size())) {
        throw java::lang::IllegalArgumentException("Invalid reference index [" + m_fileName + "].");
    }
    const auto k = static_cast<std::size_t>(slot);
    m_marks[k] = Mark::Referenced;
    return m_objects[k];
}

jint ObjectTable::heightOf(const Object3D* node) const {
    const auto found = m_heights.find(node);
    return found == m_heights.end() ? 1 : found->second;
}

void ObjectTable::setHeight(const Object3D* node, jint height) {
    if (height > MAX_SCENE_DEPTH) {
        throw java::io::IOException("Scene graph too deep [" + m_fileName + "].");
    }
    if (height > 1) {
        m_heights[node] = height;
    }
}

Array<std::shared_ptr<Object3D>> ObjectTable::unreferenced() const {
    std::vector<std::shared_ptr<Object3D>> roots;
    for (std::size_t k = 0; k < m_objects.size(); ++k) {
        if (m_marks[k] == Mark::NotReferenced) {
            roots.push_back(m_objects[k]);
        }
    }
    return Array<std::shared_ptr<Object3D>>(roots);
}

} // namespace javax::microedition::m3g::loader
