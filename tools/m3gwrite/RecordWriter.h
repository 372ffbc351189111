// The object records of scene files: one writer per object type, each taking its fields from
// the live object's getters in the order the loader reads them.
#pragma once

#include "FieldWriter.h"

#include "m3g/Loader.h"

#include <cstdint>
#include <map>
#include <vector>

namespace javax::microedition::m3g {
class AnimationController;
class AnimationTrack;
class Appearance;
class Background;
class Camera;
class CompositingMode;
class Fog;
class Group;
class Image2D;
class KeyframeSequence;
class Light;
class Material;
class Mesh;
class MorphingMesh;
class Node;
class PolygonMode;
class SkinnedMesh;
class Sprite3D;
class Texture2D;
class Transformable;
class TriangleStripArray;
class VertexArray;
class VertexBuffer;
class World;
} // namespace javax::microedition::m3g

namespace kxemu::m3gwrite {

namespace m3g = javax::microedition::m3g;

// Object type numbers of the format.
enum class ObjectType : std::uint8_t {
    Header = 0,
    AnimationController = 1,
    AnimationTrack = 2,
    Appearance = 3,
    Background = 4,
    Camera = 5,
    CompositingMode = 6,
    Fog = 7,
    PolygonMode = 8,
    Group = 9,
    Image2D = 10,
    TriangleStripArray = 11,
    Light = 12,
    Material = 13,
    Mesh = 14,
    MorphingMesh = 15,
    SkinnedMesh = 16,
    Texture2D = 17,
    Sprite3D = 18,
    KeyframeSequence = 19,
    VertexArray = 20,
    VertexBuffer = 21,
    World = 22,
};

// Hands out the Index field value of each object a record refers to (0 for none).
class ReferenceIndex {
public:
    virtual ~ReferenceIndex() = default;
    virtual std::uint32_t indexOf(const m3g::Object3D* object) = 0;
};

// The user parameters to write for objects (the file's only way to carry user objects).
using UserParameterTable = std::map<const m3g::Object3D*, m3g::Loader::UserParameters>;

struct Record {
    ObjectType type = ObjectType::Header;
    std::vector<std::uint8_t> data;
};

class RecordWriter {
public:
    RecordWriter(ReferenceIndex& references, const UserParameterTable& parameters)
        : m_references(references), m_parameters(parameters) {}

    // The record of `object`. Throws IllegalArgumentException for an object the format has
    // no record for, or a value it cannot hold.
    Record write(const m3g::Object3D& object);

private:
    ReferenceIndex& m_references;
    const UserParameterTable& m_parameters;
    FieldWriter m_out;

    void index(const m3g::Object3D* object) { m_out.uint32(m_references.indexOf(object)); }
    ObjectType writeFields(const m3g::Object3D& object);
    ObjectType writeNodeFields(const m3g::Node& node);

    void object3DPart(const m3g::Object3D& object);
    void transformablePart(const m3g::Transformable& object);
    void nodePart(const m3g::Node& node);
    void groupPart(const m3g::Group& group);

    void animationController(const m3g::AnimationController& controller);
    void animationTrack(const m3g::AnimationTrack& track);
    void appearance(const m3g::Appearance& appearance);
    void background(const m3g::Background& background);
    void compositingMode(const m3g::CompositingMode& mode);
    void fog(const m3g::Fog& fog);
    void polygonMode(const m3g::PolygonMode& mode);
    void image2D(const m3g::Image2D& image);
    void triangleStripArray(const m3g::TriangleStripArray& strips);
    void material(const m3g::Material& material);
    void texture2D(const m3g::Texture2D& texture);
    void keyframeSequence(const m3g::KeyframeSequence& sequence);
    void vertexArray(const m3g::VertexArray& array);
    void vertexBuffer(const m3g::VertexBuffer& buffer);

    void camera(const m3g::Camera& camera);
    void light(const m3g::Light& light);
    void meshFields(const m3g::Mesh& mesh);
    void morphingMesh(const m3g::MorphingMesh& mesh);
    void skinnedMesh(const m3g::SkinnedMesh& mesh);
    void sprite3D(const m3g::Sprite3D& sprite);
    void world(const m3g::World& world);
};

} // namespace kxemu::m3gwrite
