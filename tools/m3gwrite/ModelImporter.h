// Reads a model file through assimp (glTF 2.0, OBJ and the other formats it knows) into the
// host's 3D objects: node tree, meshes with their materials and textures, skins as skinned
// meshes, morph targets as morphing meshes, and animations as keyframe tracks.
#pragma once

#include "ImageLibrary.h"

#include "m3g/m3g.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kxemu::m3gwrite {

// One animation of the model: the controller of all its tracks and their sequences.
struct ImportedAnimation {
    std::shared_ptr<javax::microedition::m3g::AnimationController> controller;
    std::vector<std::shared_ptr<javax::microedition::m3g::KeyframeSequence>> sequences;
};

struct ImportedModel {
    // The model's root node; every other object hangs from it.
    std::shared_ptr<javax::microedition::m3g::Group> root;
    // The model's nodes (as Groups) and meshes (as Mesh nodes) by their names in the file.
    std::map<std::string, std::shared_ptr<javax::microedition::m3g::Node>> nodes;
    // The appearance made for each material, by material name.
    std::map<std::string, std::shared_ptr<javax::microedition::m3g::Appearance>> appearances;
    // By animation name ("0", "1", ... for unnamed ones).
    std::map<std::string, ImportedAnimation> animations;
    // What was dropped or approximated, one line each.
    std::vector<std::string> warnings;
};

class ModelImporter {
public:
    // Appearances share `images` and get `sceneFog` (none when null).
    ModelImporter(ImageLibrary& images, std::shared_ptr<javax::microedition::m3g::Fog> sceneFog)
        : m_images(images), m_sceneFog(std::move(sceneFog)) {}

    // Throws ToolError naming the file for a model that cannot be read or has nothing to
    // draw, and for what the 3D API cannot hold.
    ImportedModel import(const std::string& path);

private:
    ImageLibrary& m_images;
    std::shared_ptr<javax::microedition::m3g::Fog> m_sceneFog;
};

} // namespace kxemu::m3gwrite
