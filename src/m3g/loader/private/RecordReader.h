// The readers of the object records of a scene file, one per object type, each building its
// object through the public constructors and setters so that their argument checks apply.
#pragma once

#include "m3g/Loader.h"
#include "m3g/loader/private/FieldReader.h"
#include "m3g/loader/private/ObjectTable.h"

#include <array>
#include <memory>
#include <typeinfo>
#include <vector>

namespace javax::microedition::m3g {

class AnimationTrack;
class Group;
class IndexBuffer;
class Appearance;
class Node;
class Transformable;
class VertexBuffer;

namespace loader {

class RecordReader {
public:
    RecordReader(FieldReader& in, ObjectTable& objects) : m_in(in), m_objects(objects) {}

    // Reads the record data of an object of `type` (1..22); the caller has checked the type.
    std::shared_ptr<Object3D> read(jint type);

private:
    // The shared parts of a record whose object can only be made once its own fields are
    // known: read and checked first, applied after the object exists.
    struct Object3DPart {
        jint userID = 0;
        std::vector<std::shared_ptr<AnimationTrack>> tracks;
        std::shared_ptr<Loader::UserParameters> parameters;
    };
    struct TransformablePart {
        bool hasComponents = false;
        std::array<jfloat, 3> translation{};
        std::array<jfloat, 3> scale{};
        std::array<jfloat, 4> orientation{}; // angle, axis x, y, z
        std::shared_ptr<Transform> matrix;   // null without a general transform
    };
    struct NodePart {
        bool renderingEnabled = true;
        bool pickingEnabled = true;
        jfloat alphaFactor = 1;
        jint scope = -1;
        bool hasAlignment = false;
        jint zTarget = 0;
        jint yTarget = 0;
        std::shared_ptr<Node> zReference;
        std::shared_ptr<Node> yReference;
    };
    struct NodeParts {
        Object3DPart object;
        TransformablePart transformable;
        NodePart node;
    };
    struct MeshFields {
        std::shared_ptr<VertexBuffer> vertices;
        java::lang::Array<std::shared_ptr<IndexBuffer>> submeshes;
        java::lang::Array<std::shared_ptr<Appearance>> appearances;
    };

    FieldReader& m_in;
    ObjectTable& m_objects;

    // An Index field that must name an object of class T (or none).
    template <class T> std::shared_ptr<T> readReference() {
        const std::int64_t index = m_in.readUInt32();
        std::shared_ptr<Object3D> object = m_objects.resolve(index);
        if (object && !isA<T>(*object)) {
            throw java::lang::ClassCastException("reference " + java::lang::String::valueOf(index) +
                                                 " names an object of another class");
        }
        return std::static_pointer_cast<T>(std::move(object));
    }
    // dynamic_cast compares class names along the hierarchy, which costs more than reading a
    // reference. A file names objects of a few classes through each reference type (a
    // skinned mesh's thousands of bone references name groups), so the last class accepted
    // as a T is remembered.
    template <class T> static bool isA(const Object3D& object) {
        thread_local const std::type_info* accepted = nullptr;
        const std::type_info& type = typeid(object);
        if (&type == accepted) {
            return true;
        }
        if (dynamic_cast<const T*>(&object) == nullptr) {
            return false;
        }
        accepted = &type;
        return true;
    }
    std::array<jfloat, 3> readFloat3();

    // Shared parts. With a target the object exists already and takes each field as it is
    // read; without one the fields are kept for the apply functions.
    Object3DPart readObject3DPart(Object3D* target);
    TransformablePart readTransformablePart(Transformable* target);
    NodePart readNodePart(Node* target);
    NodeParts readNodeParts(Node* target);
    void readGroupPart(Group& group);
    static void applyObject3DPart(const Object3DPart& part, Object3D& object);
    static void applyTransformablePart(const TransformablePart& part, Transformable& object);
    static void applyNodeParts(const NodeParts& parts, Node& node);

    // Object types, in the order of their type numbers.
    std::shared_ptr<Object3D> readAnimationController();
    std::shared_ptr<Object3D> readAnimationTrack();
    std::shared_ptr<Object3D> readAppearance();
    std::shared_ptr<Object3D> readBackground();
    std::shared_ptr<Object3D> readCamera();
    std::shared_ptr<Object3D> readCompositingMode();
    std::shared_ptr<Object3D> readFog();
    std::shared_ptr<Object3D> readPolygonMode();
    std::shared_ptr<Object3D> readGroup();
    std::shared_ptr<Object3D> readImage2D();
    std::shared_ptr<Object3D> readTriangleStripArray();
    std::shared_ptr<Object3D> readLight();
    std::shared_ptr<Object3D> readMaterial();
    std::shared_ptr<Object3D> readMesh();
    std::shared_ptr<Object3D> readMorphingMesh();
    std::shared_ptr<Object3D> readSkinnedMesh();
    std::shared_ptr<Object3D> readTexture2D();
    std::shared_ptr<Object3D> readSprite3D();
    std::shared_ptr<Object3D> readKeyframeSequence();
    std::shared_ptr<Object3D> readVertexArray();
    std::shared_ptr<Object3D> readVertexBuffer();
    std::shared_ptr<Object3D> readWorld();

    MeshFields readMeshFields();
    java::lang::Array<jint> readIndices(jint encoding);
    // Reads one keyframe's values into values (one per component), decoding quantised ones.
    void readKeyframeValues(jint encoding, const std::vector<jfloat>& bias,
                            const std::vector<jfloat>& scale,
                            const java::lang::Array<jfloat>& values);
};

} // namespace loader
} // namespace javax::microedition::m3g
