// The geometry of a model node: its meshes' vertices in one vertex buffer (16-bit positions
// and texture coordinates with a scale and bias, 8-bit normals and colours), one strip array
// and appearance per mesh, and the skin or morph targets on top.
#include "ModelConversion.h"

#include <cmath>
#include <limits>

namespace kxemu::m3gwrite {

using java::lang::Array;

namespace {

// The limit applies to all meshes of a node together, because they share one vertex buffer.
constexpr std::size_t MAX_VERTICES = 65535;
constexpr unsigned BASE_SHAPE = ~0u; // the mesh itself rather than one of its morph targets

// Values of `components` components stored as shorts: value = stored * scale + bias.
struct Quantizer {
    // One scale serves all components while each has its own bias, which is the form VertexBuffer
    // takes for positions and texture coordinates.
    float scale = 1;
    std::array<float, 3> bias{};

    // Covers every value of `sets` (each `components` wide).
    static Quantizer covering(const std::vector<std::vector<float>>& sets, int components) {
        // The bias is the middle of each component's range and the scale comes from the widest
        // range. With x from -1 to 3 and y from 0 to 1, the biases are 1 and 0.5 and the scale is
        // 4 / 65534, so x = 3 is stored as 32767 and x = -1 as -32767.
        std::array<float, 3> low{}, high{};
        low.fill(std::numeric_limits<float>::max());
        high.fill(std::numeric_limits<float>::lowest());
        for (const auto& values : sets) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                // The values are interleaved, x y z x y z, so the index modulo the width tells the
                // component.
                const std::size_t c = i % static_cast<std::size_t>(components);
                low[c] = std::min(low[c], values[i]);
                high[c] = std::max(high[c], values[i]);
            }
        }
        Quantizer result;
        float range = 0;
        // Only the components in use are visited. With two, the third keeps a bias of 0 and its
        // starting limits are not read.
        for (int c = 0; c < components; ++c) {
            result.bias[c] = (low[c] + high[c]) / 2;
            range = std::max(range, high[c] - low[c]);
        }
        // The 65534 steps span -32767 to 32767. When all values of each component are equal the
        // range is 0, and a scale of 1 keeps store() from dividing by zero; every value is then
        // stored as 0 and comes back from the bias.
        result.scale = range > 0 ? range / 65534.0f : 1.0f;
        return result;
    }

    // Expects the same `components` that covering() was given, and values that were among its
    // sets; otherwise the biases would not line up or the values would be cut off at the ends of
    // the range.
    Array<jshort> store(const std::vector<float>& values, int components) const {
        Array<jshort> stored(static_cast<jint>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const float q = (values[i] - bias[i % static_cast<std::size_t>(components)]) / scale;
            // Float rounding can push an extreme value slightly past the end, and the clamp stops
            // it from wrapping to the opposite sign in the cast.
            stored[static_cast<jint>(i)] =
                static_cast<jshort>(std::clamp(std::lround(q), -32767L, 32767L));
        }
        return stored;
    }
};

std::shared_ptr<m3g::VertexArray> shortArray(const Array<jshort>& values, int components) {
    // The last argument is the size of a component in bytes: 2 here, 1 in byteArray. The vertex
    // count is the number of values divided by the components, so the values must form whole
    // vertices.
    auto array = std::make_shared<m3g::VertexArray>(values.length() / components, components, 2);
    array->set(0, array->getVertexCount(), values);
    return array;
}

std::shared_ptr<m3g::VertexArray> byteArray(const std::vector<jbyte>& values, int components) {
    auto array = std::make_shared<m3g::VertexArray>(static_cast<jint>(values.size()) / components,
                                                    components, 1);
    array->set(0, array->getVertexCount(), Array<jbyte>(values));
    return array;
}

// Maps -1..1 to -127..127, so opposite normals stay exact opposites; -128 is not used.
jbyte signedByte(float value) {
    return static_cast<jbyte>(std::clamp(std::lround(value * 127.0f), -127L, 127L));
}

// The result is 0..255 kept in a signed byte: 1.0 becomes 255, which reads as -1 in a jbyte but
// has the bits the 3D API takes as full intensity.
jbyte unsignedByte(float value) {
    return static_cast<jbyte>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void append(std::vector<float>& out, const aiVector3D* vectors, unsigned count, int components) {
    for (unsigned i = 0; i < count; ++i) {
        out.insert(out.end(), {vectors[i].x, vectors[i].y, vectors[i].z});
        // Drops the trailing components that are not wanted. Texture coordinates come as three
        // values and keep two; for positions the resize changes nothing.
        out.resize(out.size() - static_cast<std::size_t>(3 - components));
    }
}

// The normals of the meshes, or of their morph target `target` (BASE_SHAPE for their own).
std::vector<jbyte> normalBytes(const std::vector<const aiMesh*>& meshes, unsigned target) {
    std::vector<jbyte> values;
    for (const aiMesh* mesh : meshes) {
        const bool fromTarget = target != BASE_SHAPE;
        const aiVector3D* normals =
            fromTarget ? mesh->mAnimMeshes[target]->mNormals : mesh->mNormals;
        for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
            values.insert(values.end(), {signedByte(normals[i].x), signedByte(normals[i].y),
                                         signedByte(normals[i].z)});
        }
    }
    return values;
}

std::shared_ptr<m3g::TriangleStripArray> triangles(const aiMesh& mesh, unsigned firstVertex) {
    std::vector<jint> indices;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        // Faces that are not triangles are left out, since the index list below is cut into
        // threes.
        if (face.mNumIndices == 3) {
            for (unsigned k = 0; k < 3; ++k) {
                // Face indices count from the mesh's own first vertex. If the meshes before it
                // have 100 vertices, its index 5 becomes 105 in the shared buffer.
                indices.push_back(static_cast<jint>(firstVertex + face.mIndices[k]));
            }
        }
    }
    // Every triangle is a strip of its own: two triangles give six indices and the lengths {3, 3}.
    const std::vector<jint> lengths(indices.size() / 3, 3);
    return std::make_shared<m3g::TriangleStripArray>(Array<jint>(indices), Array<jint>(lengths));
}

} // namespace

// Builds one Mesh, SkinnedMesh or MorphingMesh from all triangle meshes of the node, or returns
// null when it has none. Every vertex array is filled in the order of `meshes`, because index
// offsets, skin weights and morph targets all rely on that order.
std::shared_ptr<m3g::Mesh> ModelConversion::convertMeshes(const aiNode& node) {
    std::vector<const aiMesh*> meshes;
    std::size_t vertexCount = 0;
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
        const aiMesh* mesh = m_scene.mMeshes[node.mMeshes[i]];
        if ((mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) && mesh->mNumFaces > 0) {
            meshes.push_back(mesh);
            vertexCount += mesh->mNumVertices;
        }
    }
    if (meshes.empty()) {
        return nullptr;
    }
    const std::string name = node.mName.C_Str();
    if (vertexCount > MAX_VERTICES) {
        throw error("the meshes of \"" + name + "\" have " + std::to_string(vertexCount) +
                    " vertices; a mesh holds at most 65,535");
    }
    const auto any = [&](auto test) { return std::any_of(meshes.begin(), meshes.end(), test); };
    const auto all = [&](auto test) { return std::all_of(meshes.begin(), meshes.end(), test); };
    // One mesh with bones is enough to make the whole node a skinned mesh.
    const bool skinned = any([](const aiMesh* m) { return m->HasBones(); });
    unsigned targetCount = 0;
    // The largest count decides. Meshes with fewer targets are filled up with their base shape
    // below.
    for (const aiMesh* mesh : meshes) {
        targetCount = std::max(targetCount, mesh->mNumAnimMeshes);
    }
    // The 3D API has separate classes for skinned and morphing meshes, so a mesh can be only one
    // of them.
    if (skinned && targetCount > 0) {
        m_model.warnings.push_back(m_path + ": \"" + name +
                                   "\" has a skin and morph targets; the morph targets are "
                                   "dropped");
        targetCount = 0;
    }

    // Positions of the base and of each target, all stored with one scale and bias.
    std::vector<std::vector<float>> positions(1 + targetCount);
    for (const aiMesh* mesh : meshes) {
        append(positions[0], mesh->mVertices, mesh->mNumVertices, 3);
        for (unsigned t = 0; t < targetCount; ++t) {
            // A mesh without this target repeats its base positions. That keeps the target's
            // vertex count equal to the base's, and as the difference from the base is zero, the
            // weight does not move those vertices.
            const bool own = t < mesh->mNumAnimMeshes && mesh->mAnimMeshes[t]->HasPositions();
            append(positions[1 + t], own ? mesh->mAnimMeshes[t]->mVertices : mesh->mVertices,
                   mesh->mNumVertices, 3);
        }
    }
    // Base and targets share one scale and bias so that their stored values are directly
    // comparable. Separate ranges would make even an unmoved vertex differ between base and
    // target.
    const Quantizer place = Quantizer::covering(positions, 3);
    const Array<jfloat> placeBias({place.bias[0], place.bias[1], place.bias[2]});
    // The normal array covers every vertex of the buffer, so a single mesh without normals means
    // the buffer gets none.
    const bool withNormals = all([](const aiMesh* m) { return m->HasNormals(); });

    auto buffer = std::make_shared<m3g::VertexBuffer>();
    buffer->setPositions(shortArray(place.store(positions[0], 3), 3), place.scale, placeBias);
    if (withNormals) {
        buffer->setNormals(byteArray(normalBytes(meshes, BASE_SHAPE), 3));
    }
    // Unlike normals, colours can be filled in: meshes without them get opaque white, which keeps
    // the array as long as the positions.
    if (any([](const aiMesh* m) { return m->HasVertexColors(0); })) {
        std::vector<jbyte> colors;
        for (const aiMesh* mesh : meshes) {
            for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
                const aiColor4D c =
                    mesh->HasVertexColors(0) ? mesh->mColors[0][i] : aiColor4D(1, 1, 1, 1);
                colors.insert(colors.end(), {unsignedByte(c.r), unsignedByte(c.g),
                                             unsignedByte(c.b), unsignedByte(c.a)});
            }
        }
        buffer->setColors(byteArray(colors, 4));
    }
    if (any([](const aiMesh* m) { return m->HasTextureCoords(0); })) {
        std::vector<float> uv;
        for (const aiMesh* mesh : meshes) {
            if (mesh->HasTextureCoords(0)) {
                append(uv, mesh->mTextureCoords[0], mesh->mNumVertices, 2);
            } else {
                // Two zeros per vertex stand for the missing coordinates, so that later meshes
                // still start at the right vertex.
                uv.resize(uv.size() + 2 * mesh->mNumVertices, 0.0f);
            }
        }
        // Texture coordinates get a range of their own. Sharing that of the positions would waste
        // precision when the model is much larger than its 0..1 coordinates.
        const Quantizer spread = Quantizer::covering({uv}, 2);
        buffer->setTexCoords(0, shortArray(spread.store(uv, 2), 2), spread.scale,
                             Array<jfloat>({spread.bias[0], spread.bias[1]}));
    }

    Array<std::shared_ptr<m3g::IndexBuffer>> submeshes(static_cast<jint>(meshes.size()));
    Array<std::shared_ptr<m3g::Appearance>> appearances(static_cast<jint>(meshes.size()));
    unsigned firstVertex = 0;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        submeshes[static_cast<jint>(i)] = triangles(*meshes[i], firstVertex);
        const auto& appearance = m_materials.at(meshes[i]->mMaterialIndex);
        // A lit material ignores vertex colours unless tracking is on. The appearance is the one
        // makeMaterials built for this material index, not a copy for this mesh.
        if (meshes[i]->HasVertexColors(0) && appearance->getMaterial()) {
            appearance->getMaterial()->setVertexColorTrackingEnable(true);
        }
        appearances[static_cast<jint>(i)] = appearance;
        firstVertex += meshes[i]->mNumVertices;
    }

    std::shared_ptr<m3g::Mesh> mesh;
    if (skinned) {
        // makeSkeleton has to finish before bindBones, because it creates the bone groups and
        // enters them in m_animated, where bindBones looks them up.
        auto skinnedMesh =
            std::make_shared<m3g::SkinnedMesh>(buffer, submeshes, appearances, makeSkeleton(node));
        bindBones(*skinnedMesh, meshes);
        mesh = skinnedMesh;
    } else if (targetCount > 0) {
        Array<std::shared_ptr<m3g::VertexBuffer>> targets(static_cast<jint>(targetCount));
        Array<jfloat> weights(static_cast<jint>(targetCount));
        for (unsigned t = 0; t < targetCount; ++t) {
            auto target = std::make_shared<m3g::VertexBuffer>();
            target->setPositions(shortArray(place.store(positions[1 + t], 3), 3), place.scale,
                                 placeBias);
            // A target gets normals only if the base has them and each mesh supplies them for this
            // target, since a partly filled array would not match the vertices.
            const bool targetNormals = all([t](const aiMesh* m) {
                return t < m->mNumAnimMeshes && m->mAnimMeshes[t]->HasNormals();
            });
            if (withNormals && targetNormals) {
                target->setNormals(byteArray(normalBytes(meshes, t), 3));
            }
            targets[static_cast<jint>(t)] = target;
            // The API has one weight per target for the whole mesh, so the starting weights are
            // those of the first mesh, or 0 for targets it does not have.
            weights[static_cast<jint>(t)] =
                t < meshes[0]->mNumAnimMeshes ? meshes[0]->mAnimMeshes[t]->mWeight : 0.0f;
        }
        auto morphing =
            std::make_shared<m3g::MorphingMesh>(buffer, targets, submeshes, appearances);
        morphing->setWeights(weights);
        // Animation channels may name the node or the mesh. If both names are the same, the second
        // emplace does nothing.
        m_morphing.emplace(name, morphing);
        m_morphing.emplace(meshes[0]->mName.C_Str(), morphing);
        mesh = morphing;
    } else {
        mesh = std::make_shared<m3g::Mesh>(buffer, submeshes, appearances);
    }
    // convertNode has already entered the group under the node's name, so if the mesh has the same
    // name, that name keeps meaning the group.
    m_model.nodes.emplace(meshes[0]->mName.C_Str(), mesh);
    return mesh;
}

// Needs the skeleton in its bind pose and already part of `mesh`: addTransform records the
// transform from mesh to bone as it is at the time of the call.
void ModelConversion::bindBones(m3g::SkinnedMesh& mesh, const std::vector<const aiMesh*>& meshes) {
    unsigned firstVertex = 0;
    for (const aiMesh* source : meshes) {
        for (unsigned b = 0; b < source->mNumBones; ++b) {
            const aiBone& bone = *source->mBones[b];
            const auto found = m_animated.find(bone.mName.C_Str());
            if (found == m_animated.end()) {
                throw error("the bone \"" + std::string(bone.mName.C_Str()) +
                            "\" is not in the model's node tree");
            }
            const auto& node = found->second;
            std::vector<std::pair<jint, jint>> weights; // vertex, weight 1..255
            for (unsigned w = 0; w < bone.mNumWeights; ++w) {
                // Weights become integers, and one below about 0.002 rounds to 0. Those are
                // dropped because addTransform accepts only positive weights. The sum at a vertex
                // need not be 255, as the API divides by it.
                const auto weight = static_cast<jint>(
                    std::lround(std::clamp(bone.mWeights[w].mWeight, 0.0f, 1.0f) * 255.0f));
                if (weight > 0) {
                    weights.emplace_back(
                        static_cast<jint>(firstVertex + bone.mWeights[w].mVertexId), weight);
                }
            }
            // Sorting by vertex puts neighbouring vertices next to each other, which the search
            // for runs below depends on.
            std::sort(weights.begin(), weights.end());
            // Runs of consecutive vertices with one weight become one transform reference.
            for (std::size_t start = 0; start < weights.size();) {
                std::size_t end = start + 1;
                // For example, vertices 4, 5 and 6 with weight 255 and vertex 7 with 128 give two
                // references: three vertices from 4 and one from 7.
                while (end < weights.size() && weights[end].second == weights[start].second &&
                       weights[end].first == weights[end - 1].first + 1) {
                    ++end;
                }
                mesh.addTransform(node, weights[start].second, weights[start].first,
                                  static_cast<jint>(end - start));
                start = end;
            }
        }
        firstVertex += source->mNumVertices;
    }
}

} // namespace kxemu::m3gwrite
