// Opens a model with assimp and converts its materials and node tree; skinned meshes get the
// bone subtrees as their skeletons, posed as the model's inverse bind matrices say.
#include "ModelImporter.h"

#include "AppearanceSettings.h"
#include "ModelConversion.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>

#include <cmath>
#include <filesystem>

namespace kxemu::m3gwrite {

namespace {

// Multiplies each parent's transform on the left up to the root, giving the transform from the
// node's space to the model's. A null node gives the identity, which covers a top bone that is
// itself the root.
aiMatrix4x4 globalOf(const aiNode* node) {
    aiMatrix4x4 global;
    for (; node; node = node->mParent) {
        global = node->mTransformation * global;
    }
    return global;
}

// Takes a copy because Inverse() changes the matrix it is called on.
aiMatrix4x4 inverseOf(aiMatrix4x4 matrix) {
    return matrix.Inverse();
}

int colorOf(const aiColor4D& color) {
    const auto channel = [](float value) {
        return static_cast<unsigned>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    // Packs the channels as 0xAARRGGBB, so opaque red becomes 0xFFFF0000. The channels are
    // unsigned because an alpha of 255 shifted by 24 does not fit a signed int.
    return static_cast<int>(channel(color.a) << 24 | channel(color.r) << 16 |
                            channel(color.g) << 8 | channel(color.b));
}

} // namespace

void setComponents(m3g::Transformable& target, const aiMatrix4x4& matrix) {
    aiVector3D scale;
    aiQuaternion rotation;
    aiVector3D position;
    // The matrix is split instead of being set whole, because animation tracks replace
    // translation, orientation and scale separately, and a track for one must leave the other two
    // at the model's values.
    matrix.Decompose(scale, rotation, position);
    rotation.Normalize();
    target.setTranslation(position.x, position.y, position.z);
    target.setScale(scale.x, scale.y, scale.z);
    target.setOrientation(m3g::Quat4f(rotation.x, rotation.y, rotation.z, rotation.w));
}

ImportedModel ModelImporter::import(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) {
        throw ToolError(path + ": no such file");
    }
    // The importer owns the scene and frees it on return. ModelConversion only refers to the
    // scene, so its run() has to be over before then.
    Assimp::Importer importer;
    // Triangles only, one primitive type per mesh, texture rows top first as the 3D API
    // takes them, at most four bones per vertex.
    const aiScene* scene = importer.ReadFile(
        path, aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_JoinIdenticalVertices |
                  aiProcess_FlipUVs | aiProcess_LimitBoneWeights | aiProcess_ValidateDataStructure);
    // ReadFile returns null on failure, but it can also return a scene marked incomplete, which
    // may lack the nodes or meshes that the conversion reads.
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        throw ToolError(path + ": the model cannot be read (" + importer.GetErrorString() + ")");
    }
    // Uses the same test as convertMeshes, so a model with only points, lines or animations is
    // refused here instead of giving an empty tree.
    const bool hasTriangles =
        std::any_of(scene->mMeshes, scene->mMeshes + scene->mNumMeshes, [](const aiMesh* mesh) {
            return (mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) && mesh->mNumFaces > 0;
        });
    if (!hasTriangles) {
        throw ToolError(path + ": the model has no triangle meshes");
    }
    return ModelConversion(*scene, path, m_images, m_sceneFog).run();
}

ModelConversion::ModelConversion(const aiScene& scene, std::string path, ImageLibrary& images,
                                 std::shared_ptr<m3g::Fog> sceneFog)
    : m_scene(scene), m_path(std::move(path)), m_images(images), m_sceneFog(std::move(sceneFog)) {}

ImportedModel ModelConversion::run() {
    // The order matters. isTopBone needs the bone owners, convertMeshes looks up materials by
    // index, and animations look up the nodes and morphing meshes that convertNode registers.
    findBones();
    try {
        makeMaterials();
        m_model.root = convertNode(*m_scene.mRootNode);
        convertAnimations();
    } catch (const java::lang::Throwable& apiError) {
        // Exceptions of the 3D API, such as one for a value out of range, do not tell which model
        // caused them; this adds the path.
        throw error(std::string("the 3D API refuses the model: ") + apiError.what());
    }
    // m_model is a member, so without the move it would be copied. The move empties it, so run()
    // serves for one call.
    return std::move(m_model);
}

// Adds one appearance per material in scene order, because convertMeshes uses a mesh's material
// index directly as the position in m_materials. Properties the model does not give keep the
// defaults of Material.
void ModelConversion::makeMaterials() {
    for (unsigned i = 0; i < m_scene.mNumMaterials; ++i) {
        const aiMaterial& source = *m_scene.mMaterials[i];
        auto appearance = makeAppearance(m_sceneFog);
        auto material = std::make_shared<m3g::Material>();
        aiColor4D color;
        // glTF's base colour carries its alpha; OBJ's diffuse colour has it apart (d).
        if (source.Get(AI_MATKEY_BASE_COLOR, color) == AI_SUCCESS) {
            material->setColor(m3g::Material::DIFFUSE, colorOf(color));
        } else if (source.Get(AI_MATKEY_COLOR_DIFFUSE, color) == AI_SUCCESS) {
            float opacity = 1;
            if (source.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS) {
                color.a = opacity;
            }
            material->setColor(m3g::Material::DIFFUSE, colorOf(color));
        }
        if (source.Get(AI_MATKEY_COLOR_AMBIENT, color) == AI_SUCCESS) {
            material->setColor(m3g::Material::AMBIENT, colorOf(color));
        }
        if (source.Get(AI_MATKEY_COLOR_EMISSIVE, color) == AI_SUCCESS) {
            material->setColor(m3g::Material::EMISSIVE, colorOf(color));
        }
        if (source.Get(AI_MATKEY_COLOR_SPECULAR, color) == AI_SUCCESS) {
            material->setColor(m3g::Material::SPECULAR, colorOf(color));
        }
        float shininess = 0;
        if (source.Get(AI_MATKEY_SHININESS, shininess) == AI_SUCCESS) {
            // The 3D API accepts a shininess of 0 to 128 and throws for anything else, so an
            // exponent of 250 becomes 128.
            material->setShininess(std::clamp(shininess, 0.0f, 128.0f));
        }
        appearance->setMaterial(material);
        appearance->setTexture(0, textureOf(source));
        // The list keeps every material, while the map by name below keeps the first of several
        // with the same name.
        m_materials.push_back(appearance);
        m_model.appearances.emplace(source.GetName().C_Str(), appearance);
    }
}

std::shared_ptr<m3g::Texture2D> ModelConversion::textureOf(const aiMaterial& material) {
    aiString file;
    // The base colour texture has priority; the diffuse one is asked for only when there is none.
    // A material with neither gets a null texture, which leaves texture unit 0 unused.
    if (material.GetTexture(aiTextureType_BASE_COLOR, 0, &file) != AI_SUCCESS &&
        material.GetTexture(aiTextureType_DIFFUSE, 0, &file) != AI_SUCCESS) {
        return nullptr;
    }
    std::shared_ptr<m3g::Image2D> image;
    std::string name = file.C_Str();
    if (const aiTexture* embedded = m_scene.GetEmbeddedTexture(file.C_Str())) {
        // In assimp, a height of 0 marks an embedded image file, with mWidth as its size in bytes.
        // Any other height means raw texels, which are not read here.
        if (embedded->mHeight != 0) {
            throw error("the embedded texture " + name + " is not a PNG file");
        }
        // Embedded textures often have names such as "*0" that recur from model to model, so the
        // model's path is put in front.
        name = m_path + " texture " + name;
        image = m_images.fromBytes(
            name, {reinterpret_cast<const std::uint8_t*>(embedded->pcData), embedded->mWidth});
    } else {
        const std::filesystem::path relative(name);
        // A relative name is resolved against the model's folder, not the working directory:
        // "tex/red.png" in "models/car.obj" becomes "models/tex/red.png".
        name = relative.is_absolute()
                   ? name
                   : (std::filesystem::path(m_path).parent_path() / relative).string();
        image = m_images.fromFile(name);
    }
    // Checked before the Texture2D is made, so that the message can name the image and its size.
    // `name` already holds a full path here, so error() is not used, which would add the model's
    // path again.
    if (!isTextureSized(*image)) {
        throw ToolError(name + ": a texture needs sides that are powers of two, not " +
                        std::to_string(image->getWidth()) + " x " +
                        std::to_string(image->getHeight()));
    }
    return std::make_shared<m3g::Texture2D>(image);
}

// Walks the whole tree with a stack and records which node's meshes use each bone. This has to be
// complete before any node is converted, since a bone may come before its mesh in the tree.
void ModelConversion::findBones() {
    std::vector<const aiNode*> pending{m_scene.mRootNode};
    while (!pending.empty()) {
        const aiNode* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->mChildren, node->mChildren + node->mNumChildren);
        for (unsigned i = 0; i < node->mNumMeshes; ++i) {
            const aiMesh& mesh = *m_scene.mMeshes[node->mMeshes[i]];
            for (unsigned b = 0; b < mesh.mNumBones; ++b) {
                const std::string name = mesh.mBones[b]->mName.C_Str();
                const auto [owner, added] = m_boneOwners.emplace(name, node);
                // Several meshes of one node may share a bone, because they become one skinned
                // mesh. Two nodes may not: the bone's group is built inside one skeleton, and a
                // node can have only one parent.
                if (!added && owner->second != node) {
                    throw error("the nodes \"" + std::string(owner->second->mName.C_Str()) +
                                "\" and \"" + node->mName.C_Str() +
                                "\" have meshes that share the bone \"" + name +
                                "\"; each skinned mesh needs a skeleton of its own");
                }
                m_boneOffsets.emplace(name, mesh.mBones[b]->mOffsetMatrix);
            }
        }
    }
}

// Tells where a chain of bones starts. If "hips" and its child "spine" are bones and the parent of
// "hips" is not, only "hips" is a top bone.
bool ModelConversion::isTopBone(const aiNode& node) const {
    return m_boneOwners.contains(node.mName.C_Str()) &&
           !(node.mParent && m_boneOwners.contains(node.mParent->mName.C_Str()));
}

std::shared_ptr<m3g::Group> ModelConversion::convertNode(const aiNode& node) {
    if (isTopBone(node)) {
        return nullptr; // built into its skinned mesh's skeleton
    }
    auto group = std::make_shared<m3g::Group>();
    setComponents(*group, node.mTransformation);
    // Registered before convertMeshes so that the group, which carries the node's transform, has
    // the first claim to the name.
    m_model.nodes.emplace(node.mName.C_Str(), group);
    m_animated.emplace(node.mName.C_Str(), group);
    // The mesh hangs below the group without a transform of its own, so moving the group moves
    // both the mesh and the node's children.
    if (auto mesh = convertMeshes(node)) {
        group->addChild(mesh);
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        if (auto child = convertNode(*node.mChildren[i])) {
            group->addChild(child);
        }
    }
    return group;
}

std::shared_ptr<m3g::Group> ModelConversion::makeSkeleton(const aiNode& meshNode) {
    auto skeleton = std::make_shared<m3g::Group>();
    std::vector<const aiNode*> topBones;
    std::vector<const aiNode*> pending{m_scene.mRootNode};
    while (!pending.empty()) {
        const aiNode* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->mChildren, node->mChildren + node->mNumChildren);
        // The tree may hold the bones of several skinned meshes; only the chains owned by this one
        // belong to its skeleton.
        if (isTopBone(*node) && m_boneOwners.at(node->mName.C_Str()) == &meshNode) {
            topBones.push_back(node);
        }
    }
    if (topBones.empty()) {
        throw error("the bones of \"" + std::string(meshNode.mName.C_Str()) +
                    "\" are not in the model's node tree");
    }
    // The skeleton sits where the bones' parent is, seen from the mesh, so that the model's
    // animation keys (relative to that parent) move the bones as they move in the model.
    const aiMatrix4x4 frame = inverseOf(globalOf(&meshNode)) * globalOf(topBones.front()->mParent);
    setComponents(*skeleton, frame);
    // Passed as the parent frame of the top bones, it cancels the skeleton's own transform: frame
    // * inverse(frame) * inverse(offset) leaves inverse(offset), the bone's bind pose in mesh
    // space.
    const aiMatrix4x4 frameInverse = inverseOf(frame);
    for (const aiNode* top : topBones) {
        skeleton->addChild(convertBone(*top, &frameInverse));
    }
    return skeleton;
}

// A bone's transform is its bind pose relative to `parentFrame` (the nearest bone's offset,
// or the inverse of the skeleton's frame for a top bone); other nodes keep their own.
std::shared_ptr<m3g::Group> ModelConversion::convertBone(const aiNode& node,
                                                         const aiMatrix4x4* parentFrame) {
    auto bone = std::make_shared<m3g::Group>();
    const auto offset = m_boneOffsets.find(node.mName.C_Str());
    const aiMatrix4x4* childFrame = parentFrame;
    if (offset != m_boneOffsets.end()) {
        // The offset leads from mesh to bone, so its inverse is the bone's pose in the mesh, and
        // the parent's offset brings that into the parent's space. Offsets of -1 and -3 along x
        // for parent and child put the child at -1 + 3 = 2.
        setComponents(*bone, *parentFrame * inverseOf(offset->second));
        // The pointer stays valid during the recursion because m_boneOffsets is not changed after
        // findBones.
        childFrame = &offset->second;
    } else {
        setComponents(*bone, node.mTransformation);
    }
    if (node.mNumMeshes > 0) {
        m_model.warnings.push_back(m_path + ": the meshes of \"" + node.mName.C_Str() +
                                   "\" inside a skeleton are dropped");
    }
    m_model.nodes.emplace(node.mName.C_Str(), bone);
    // bindBones and the animation channels find the bone through this entry.
    m_animated.emplace(node.mName.C_Str(), bone);
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        // All children are converted, bones or not, so helper nodes inside the skeleton can be
        // animated too.
        bone->addChild(convertBone(*node.mChildren[i], childFrame));
    }
    return bone;
}

} // namespace kxemu::m3gwrite
