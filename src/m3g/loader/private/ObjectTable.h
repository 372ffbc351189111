// The objects one scene file has produced so far, in reading order, with the mark that says
// whether another object of the same file refers to each; resolves the file's reference indices.
#pragma once

#include "java/lang.h"
#include "m3g/Object3D.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace javax::microedition::m3g::loader {

class ObjectTable {
public:
    // `fileName` names the file in messages; it must outlive the table.
    explicit ObjectTable(const java::lang::String& fileName) : m_fileName(fileName) {}

    void add(std::shared_ptr<Object3D> object);
    std::size_t size() const { return m_objects.size(); }
    // Index 0 is none, 2 + k is object k, which is marked as referenced (for good, even if
    // the referring object fails later). Anything else is an IllegalArgumentException.
    std::shared_ptr<Object3D> resolve(std::int64_t index);
    // The height of the scene graph a node read from this file carries (1 without children).
    jint heightOf(const Object3D* node) const;
    // Records the height of a node that has taken its children; an IOException when the
    // graph would be deeper than any scene needs, as everything that walks or frees a scene
    // graph recurses once per level.
    void setHeight(const Object3D* node, jint height);
    // The objects nothing in the file refers to, in reading order.
    java::lang::Array<std::shared_ptr<Object3D>> unreferenced() const;

private:
    enum class Mark : std::uint8_t { NotReferenced, Referenced };

    const java::lang::String& m_fileName;
    std::vector<std::shared_ptr<Object3D>> m_objects;
    std::vector<Mark> m_marks;
    std::unordered_map<const Object3D*, jint> m_heights; // nodes with children only
};

} // namespace javax::microedition::m3g::loader
