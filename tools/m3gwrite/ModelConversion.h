// The state of one model's conversion from assimp's scene to 3D objects, shared by the parts
// that build the node tree, the mesh geometry and the animations.
#pragma once

#include "ModelImporter.h"
#include "ToolError.h"

#include <assimp/scene.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kxemu::m3gwrite {

namespace m3g = javax::microedition::m3g;

// Sets translation, orientation and scale from an affine matrix.
void setComponents(m3g::Transformable& target, const aiMatrix4x4& matrix);

class ModelConversion {
public:
    ModelConversion(const aiScene& scene, std::string path, ImageLibrary& images,
                    std::shared_ptr<m3g::Fog> sceneFog);

    ImportedModel run();

private:
    const aiScene& m_scene;
    std::string m_path;
    ImageLibrary& m_images;
    std::shared_ptr<m3g::Fog> m_sceneFog;
    ImportedModel m_model;
    std::vector<std::shared_ptr<m3g::Appearance>> m_materials;    // by material index
    std::map<std::string, const aiNode*> m_boneOwners;            // bone name -> mesh node
    std::map<std::string, aiMatrix4x4> m_boneOffsets;             // bone name -> mesh to bone
    std::map<std::string, std::shared_ptr<m3g::Node>> m_animated; // node name -> target
    std::map<std::string, std::shared_ptr<m3g::MorphingMesh>> m_morphing; // by node name

    ToolError error(const std::string& message) const { return ToolError(m_path + ": " + message); }

    // Node tree (ModelImporter.cpp).
    void makeMaterials();
    std::shared_ptr<m3g::Texture2D> textureOf(const aiMaterial& material);
    void findBones();
    bool isTopBone(const aiNode& node) const;
    std::shared_ptr<m3g::Group> convertNode(const aiNode& node);
    std::shared_ptr<m3g::Group> makeSkeleton(const aiNode& meshNode);
    std::shared_ptr<m3g::Group> convertBone(const aiNode& node, const aiMatrix4x4* parentFrame);

    // Geometry (ModelGeometry.cpp).
    std::shared_ptr<m3g::Mesh> convertMeshes(const aiNode& node);
    void bindBones(m3g::SkinnedMesh& mesh, const std::vector<const aiMesh*>& meshes);

    // Animation (ModelAnimation.cpp).
    void convertAnimations();
    void convertNodeChannel(const aiNodeAnim& channel, double toMs, ImportedAnimation& out);
    void convertMorphChannel(const aiMeshMorphAnim& channel, double toMs, ImportedAnimation& out);
};

} // namespace kxemu::m3gwrite
