// The records of the scene-graph nodes: the Node and Group parts and the camera, light, mesh,
// sprite and world records.
#include "RecordWriter.h"

#include "m3g/m3g.h"

#include <cmath>
#include <iterator>

namespace kxemu::m3gwrite {

using java::lang::Array;
using java::lang::IllegalArgumentException;

// Each node record continues with the transform and node parts, then the fields of its class. A
// dynamic_cast also succeeds for derived classes, so the tests must go from the most derived class
// to its base.
ObjectType RecordWriter::writeNodeFields(const m3g::Node& node) {
    transformablePart(node);
    nodePart(node);
    // World is a Group, so it has to be tested first; otherwise it would be written as a plain
    // group and lose its camera and background.
    if (const auto* worldNode = dynamic_cast<const m3g::World*>(&node)) {
        world(*worldNode);
        return ObjectType::World;
    }
    if (const auto* group = dynamic_cast<const m3g::Group*>(&node)) {
        groupPart(*group);
        return ObjectType::Group;
    }
    if (const auto* cameraNode = dynamic_cast<const m3g::Camera*>(&node)) {
        camera(*cameraNode);
        return ObjectType::Camera;
    }
    if (const auto* lightNode = dynamic_cast<const m3g::Light*>(&node)) {
        light(*lightNode);
        return ObjectType::Light;
    }
    // Skinned and morphing meshes are tested before Mesh for the same reason: the Mesh branch
    // would accept them and drop their bones or morph targets.
    if (const auto* skinned = dynamic_cast<const m3g::SkinnedMesh*>(&node)) {
        skinnedMesh(*skinned);
        return ObjectType::SkinnedMesh;
    }
    if (const auto* morphing = dynamic_cast<const m3g::MorphingMesh*>(&node)) {
        morphingMesh(*morphing);
        return ObjectType::MorphingMesh;
    }
    if (const auto* mesh = dynamic_cast<const m3g::Mesh*>(&node)) {
        meshFields(*mesh);
        return ObjectType::Mesh;
    }
    if (const auto* sprite = dynamic_cast<const m3g::Sprite3D*>(&node)) {
        sprite3D(*sprite);
        return ObjectType::Sprite3D;
    }
    throw IllegalArgumentException(java::lang::String("a scene file has no record for nodes of "
                                                      "class ") +
                                   typeid(node).name());
}

void RecordWriter::nodePart(const m3g::Node& node) {
    m_out.boolean(node.isRenderingEnabled());
    m_out.boolean(node.isPickingEnabled());
    // Rounds to the nearest of 255 steps. There is no clamp here, so the line relies on the alpha
    // factor lying in 0..1.
    m_out.byte(static_cast<int>(std::lround(node.getAlphaFactor() * 255.0f)));
    m_out.int32(node.getScope());
    const jint zTarget = node.getAlignmentTarget(m3g::Node::Z_AXIS);
    const jint yTarget = node.getAlignmentTarget(m3g::Node::Y_AXIS);
    // One aligned axis is enough to write the whole block: both targets, Z before Y, then both
    // references in the same order. The axis without alignment then goes out with NONE as its
    // target.
    const bool aligned = zTarget != m3g::Node::NONE || yTarget != m3g::Node::NONE;
    m_out.boolean(aligned);
    if (aligned) {
        m_out.byte(zTarget);
        m_out.byte(yTarget);
        index(node.getAlignmentReference(m3g::Node::Z_AXIS).get());
        index(node.getAlignmentReference(m3g::Node::Y_AXIS).get());
    }
}

// Children are written as references in child order, not nested, so a group's record grows by one
// index per child. An empty group writes just the count 0. World records reuse this part.
void RecordWriter::groupPart(const m3g::Group& group) {
    m_out.uint32(static_cast<std::uint32_t>(group.getChildCount()));
    for (jint i = 0; i < group.getChildCount(); ++i) {
        index(group.getChild(i).get());
    }
}

void RecordWriter::world(const m3g::World& world) {
    if (!world.getActiveCamera()) {
        // The loader rejects a world without one: a file that cannot be loaded is not written.
        throw IllegalArgumentException("a World needs an active camera to be written");
    }
    groupPart(world);
    index(world.getActiveCamera().get());
    // A background is optional and becomes index 0 when absent, unlike the camera checked above.
    index(world.getBackground().get());
}

void RecordWriter::camera(const m3g::Camera& camera) {
    Array<jfloat> parameters(4);
    // This call both fills the four parameters and returns the projection type. A generic
    // projection is described by a matrix instead, which takes the second overload, and the type
    // byte tells the reader which of the two forms follows.
    const jint projection = camera.getProjection(parameters);
    m_out.byte(projection);
    if (projection == m3g::Camera::GENERIC) {
        auto matrix = std::make_shared<m3g::Transform>();
        camera.getProjection(matrix);
        m_out.matrix(*matrix);
    } else {
        m_out.floats({parameters.data(), 4});
    }
}

// Attenuation and spot values are written whatever the light's mode, so the layout does not vary.
void RecordWriter::light(const m3g::Light& light) {
    m_out.float32(light.getConstantAttenuation());
    m_out.float32(light.getLinearAttenuation());
    m_out.float32(light.getQuadraticAttenuation());
    m_out.rgb(light.getColor());
    m_out.byte(light.getMode());
    m_out.float32(light.getIntensity());
    m_out.float32(light.getSpotAngle());
    m_out.float32(light.getSpotExponent());
}

// Opens the records of all three mesh classes. Each submesh is an index buffer and appearance
// pair, and one without an appearance keeps its place with index 0.
void RecordWriter::meshFields(const m3g::Mesh& mesh) {
    index(mesh.getVertexBuffer().get());
    const jint submeshes = mesh.getSubmeshCount();
    m_out.uint32(static_cast<std::uint32_t>(submeshes));
    for (jint i = 0; i < submeshes; ++i) {
        index(mesh.getIndexBuffer(i).get());
        index(mesh.getAppearance(i).get());
    }
}

void RecordWriter::morphingMesh(const m3g::MorphingMesh& mesh) {
    meshFields(mesh);
    const jint targets = mesh.getMorphTargetCount();
    // The array needs its full size before getWeights fills it. Weights are then interleaved with
    // their targets: targets a and b at 0.25 and 0.75 give 2, a, 0.25, b, 0.75.
    Array<jfloat> weights(targets);
    mesh.getWeights(weights);
    m_out.uint32(static_cast<std::uint32_t>(targets));
    for (jint i = 0; i < targets; ++i) {
        index(mesh.getMorphTarget(i).get());
        m_out.float32(weights[i]);
    }
}

void RecordWriter::skinnedMesh(const m3g::SkinnedMesh& mesh) {
    meshFields(mesh);
    index(mesh.getSkeleton().get());
    // The mesh lists entries of one first vertex newest first; the loader adds them in file
    // order, so each such run is written oldest first to come back in the same order.
    std::vector<const m3g::SkinnedMesh::WeightedTransform*> entries;
    const auto& transforms = mesh.getTransforms();
    // Each pass handles one run of neighbouring entries with equal firstVertex, which relies on
    // the mesh keeping such entries together. With A and B starting at vertex 0 and C at 4, the
    // stored order A, B, C is written as B, A, C.
    for (auto run = transforms.begin(); run != transforms.end();) {
        const auto end = std::find_if(run, transforms.end(), [&](const auto& entry) {
            return entry.firstVertex != run->firstVertex;
        });
        // A reverse iterator made from end refers to the element before it, so this visits exactly
        // the entries from the run's last back to its first.
        for (auto entry = std::make_reverse_iterator(end); entry != std::make_reverse_iterator(run);
             ++entry) {
            entries.push_back(&*entry);
        }
        // The run contains at least its own first entry, so end lies beyond it and the loop moves
        // on.
        run = end;
    }
    m_out.uint32(static_cast<std::uint32_t>(entries.size()));
    for (const auto* entry : entries) {
        index(entry->bone.get());
        m_out.uint32(static_cast<std::uint32_t>(entry->firstVertex));
        // The record holds a vertex count while lastVertex is inclusive, hence the + 1: vertices 4
        // to 9 are written as first 4, count 6.
        m_out.uint32(static_cast<std::uint32_t>(entry->lastVertex - entry->firstVertex + 1));
        m_out.int32(entry->weight);
    }
}

void RecordWriter::sprite3D(const m3g::Sprite3D& sprite) {
    index(sprite.getImage().get());
    index(sprite.getAppearance().get());
    m_out.boolean(sprite.isScaled());
    m_out.int32(sprite.getCropX());
    m_out.int32(sprite.getCropY());
    // Signed fields keep a negative crop width or height, which mirrors the sprite.
    m_out.int32(sprite.getCropWidth());
    m_out.int32(sprite.getCropHeight());
}

} // namespace kxemu::m3gwrite
