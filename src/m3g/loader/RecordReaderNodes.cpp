// Readers of the scene-graph records: Group, World, Camera, Light, Mesh, MorphingMesh,
// SkinnedMesh and Sprite3D.
#include "m3g/loader/private/RecordReader.h"

#include "java/io/IOException.h"
#include "m3g/Appearance.h"
#include "m3g/Background.h"
#include "m3g/Camera.h"
#include "m3g/Group.h"
#include "m3g/Image2D.h"
#include "m3g/IndexBuffer.h"
#include "m3g/Light.h"
#include "m3g/Mesh.h"
#include "m3g/MorphingMesh.h"
#include "m3g/SkinnedMesh.h"
#include "m3g/Sprite3D.h"
#include "m3g/VertexBuffer.h"
#include "m3g/World.h"

namespace javax::microedition::m3g::loader {

using java::lang::Array;
using java::lang::String;

// Builds everything that can stand in a scene graph. Groups, worlds, cameras and lights are
// created empty and set as their fields arrive. Meshes and sprites take references in their
// constructors that come after the node fields, so they read those fields with a null target and
// apply them to the finished object. The three kinds of mesh share readMeshFields, and whatever is
// special to a kind follows it in the record. Groups, worlds and skinned meshes also record their
// height, which keeps nesting within the limit of the object table.
std::shared_ptr<Object3D> RecordReader::readGroup() {
    auto group = std::make_shared<Group>();
    readNodeParts(group.get());
    readGroupPart(*group);
    return group;
}

// A world is a group record with two more references at the end, so the children must be read
// before the camera and the background. Either one may be null.
std::shared_ptr<Object3D> RecordReader::readWorld() {
    auto world = std::make_shared<World>();
    readNodeParts(world.get());
    readGroupPart(*world);
    world->setActiveCamera(readReference<Camera>());
    world->setBackground(readReference<Background>());
    return world;
}

std::shared_ptr<Object3D> RecordReader::readCamera() {
    auto camera = std::make_shared<Camera>();
    readNodeParts(camera.get());
    const jint projection = m_in.readByte();
    // The projection decides what follows: a matrix for a generic camera, four floats for the
    // other two.
    if (projection == Camera::GENERIC) {
        camera->setGeneric(m_in.readMatrix());
    } else if (projection == Camera::PARALLEL || projection == Camera::PERSPECTIVE) {
        std::array<jfloat, 4> values{};
        for (jfloat& value : values) {
            value = m_in.readFloat32();
        }
        // Both kinds store the same four values. The first is the height of the view for a
        // parallel camera and the vertical angle of view for a perspective one; then come aspect
        // ratio, near and far.
        if (projection == Camera::PARALLEL) {
            camera->setParallel(values[0], values[1], values[2], values[3]);
        } else {
            camera->setPerspective(values[0], values[1], values[2], values[3]);
        }
    } else {
        // Without a known projection there is no telling how many bytes belong to it, so the
        // record can't be read on.
        throw java::io::IOException(
            "Projection type not recognized: " + String::valueOf(projection) + m_in.inFile(""));
    }
    return camera;
}

std::shared_ptr<Object3D> RecordReader::readLight() {
    auto light = std::make_shared<Light>();
    readNodeParts(light.get());
    // The three factors are constant, linear and quadratic, in that order. The spot angle and
    // exponent below are in the record for every mode, not just for spot lights, so they are read
    // without a condition.
    const std::array<jfloat, 3> attenuation = readFloat3();
    light->setAttenuation(attenuation[0], attenuation[1], attenuation[2]);
    light->setColor(m_in.readRGB());
    light->setMode(m_in.readByte());
    light->setIntensity(m_in.readFloat32());
    light->setSpotAngle(m_in.readFloat32());
    light->setSpotExponent(m_in.readFloat32());
    return light;
}

// Submesh and appearance alternate in the record, 8 bytes a pair, and are split into two arrays of
// equal length. Entry i of one belongs to entry i of the other, so both must keep the same order
// and size.
RecordReader::MeshFields RecordReader::readMeshFields() {
    MeshFields fields;
    fields.vertices = readReference<VertexBuffer>();
    const jint submeshCount = m_in.readCount(8);
    fields.submeshes = Array<std::shared_ptr<IndexBuffer>>(submeshCount);
    fields.appearances = Array<std::shared_ptr<Appearance>>(submeshCount);
    for (jint i = 0; i < submeshCount; ++i) {
        fields.submeshes[i] = readReference<IndexBuffer>();
        fields.appearances[i] = readReference<Appearance>();
    }
    return fields;
}

std::shared_ptr<Object3D> RecordReader::readMesh() {
    // These two reads have to stay in this order, as the mesh fields start where the node fields
    // end.
    const NodeParts shared = readNodeParts(nullptr);
    const MeshFields fields = readMeshFields();
    auto mesh = std::make_shared<Mesh>(fields.vertices, fields.submeshes, fields.appearances);
    applyNodeParts(shared, *mesh);
    return mesh;
}

std::shared_ptr<Object3D> RecordReader::readMorphingMesh() {
    const NodeParts shared = readNodeParts(nullptr);
    const MeshFields fields = readMeshFields();
    // Each target is stored with its starting weight, so the pairs are split here as well:
    // weights[i] belongs to targets[i].
    const jint targetCount = m_in.readCount(8);
    Array<std::shared_ptr<VertexBuffer>> targets(targetCount);
    Array<jfloat> weights(targetCount);
    for (jint i = 0; i < targetCount; ++i) {
        targets[i] = readReference<VertexBuffer>();
        weights[i] = m_in.readFloat32();
    }
    auto mesh = std::make_shared<MorphingMesh>(fields.vertices, targets, fields.submeshes,
                                               fields.appearances);
    // The weights can only be set once the mesh has its targets, and the array holds exactly one
    // weight for each.
    mesh->setWeights(weights);
    applyNodeParts(shared, *mesh);
    return mesh;
}

std::shared_ptr<Object3D> RecordReader::readSkinnedMesh() {
    const NodeParts shared = readNodeParts(nullptr);
    const MeshFields fields = readMeshFields();
    const auto skeleton = readReference<Group>();
    // A bone takes 16 bytes: a reference, the first vertex, the number of vertices and the weight,
    // 4 bytes each. The weight is an integer here, unlike the float weights of a morphing mesh.
    const jint boneCount = m_in.readCount(16);
    std::vector<SkinnedMesh::BoneReference> bones(static_cast<std::size_t>(boneCount));
    for (SkinnedMesh::BoneReference& bone : bones) {
        bone.bone = readReference<Node>();
        bone.firstVertex = static_cast<jint>(m_in.readUInt32());
        bone.numVertices = static_cast<jint>(m_in.readUInt32());
        bone.weight = m_in.readInt32();
    }
    // The skeleton goes in at construction, so the mesh ends up one level above it: a skeleton of
    // height 4 gives a mesh of height 5.
    auto mesh = std::make_shared<SkinnedMesh>(fields.vertices, fields.submeshes, fields.appearances,
                                              skeleton);
    // The mesh adopts the skeleton as its child.
    m_objects.setHeight(mesh.get(), 1 + m_objects.heightOf(skeleton.get()));
    // The height is checked before this call, so a mesh that is too deep throws before a bone is
    // attached. The bones must be nodes of the skeleton, which the mesh already has by now.
    mesh->addTransforms(bones);
    applyNodeParts(shared, *mesh);
    return mesh;
}

std::shared_ptr<Object3D> RecordReader::readSprite3D() {
    const NodeParts shared = readNodeParts(nullptr);
    const auto image = readReference<Image2D>();
    const auto appearance = readReference<Appearance>();
    const bool scaled = m_in.readBoolean();
    // The crop is signed, as a negative width or height mirrors the image.
    std::array<jint, 4> crop{};
    for (jint& value : crop) {
        value = m_in.readInt32();
    }
    auto sprite = std::make_shared<Sprite3D>(scaled, image, appearance);
    // The constructor starts with a crop of its own, so the one from the record has to be set
    // after it.
    sprite->setCrop(crop[0], crop[1], crop[2], crop[3]);
    applyNodeParts(shared, *sprite);
    return sprite;
}

} // namespace javax::microedition::m3g::loader
