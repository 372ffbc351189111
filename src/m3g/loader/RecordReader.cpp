// The parts every object record shares (Object3D, Transformable, Node, Group) and the choice
// of reader by object type. Objects made before their fields take each field as it is read;
// the others get the shared parts applied in one fixed order once they exist.
#include "m3g/loader/private/RecordReader.h"

#include "m3g/AnimationTrack.h"
#include "m3g/Group.h"
#include "m3g/Node.h"

#include <algorithm>

namespace javax::microedition::m3g::loader {

using java::lang::Array;

// Turns the fields of one record into one object: the type number picks a member function, and
// that reader pulls its fields from m_in in file order, as each read moves the one shared position
// on. The part methods return the shared fields and, given a target, also set each one as soon as
// it is read. A reader whose constructor needs later fields passes null, keeps the returned part
// and calls the matching apply method once the object exists. Groups also record their height in
// m_objects, which bounds how deep a scene may nest.
std::shared_ptr<Object3D> RecordReader::read(jint type) {
    using Reader = std::shared_ptr<Object3D> (RecordReader::*)();
    // The position in this table is the mapping from type to reader, so inserting or moving an
    // entry shifts the types after it.
    static constexpr Reader READERS[] = {
        &RecordReader::readAnimationController, // 1
        &RecordReader::readAnimationTrack,
        &RecordReader::readAppearance,
        &RecordReader::readBackground,
        &RecordReader::readCamera, // 5
        &RecordReader::readCompositingMode,
        &RecordReader::readFog,
        &RecordReader::readPolygonMode,
        &RecordReader::readGroup,
        &RecordReader::readImage2D, // 10
        &RecordReader::readTriangleStripArray,
        &RecordReader::readLight,
        &RecordReader::readMaterial,
        &RecordReader::readMesh,
        &RecordReader::readMorphingMesh, // 15
        &RecordReader::readSkinnedMesh,
        &RecordReader::readTexture2D,
        &RecordReader::readSprite3D,
        &RecordReader::readKeyframeSequence,
        &RecordReader::readVertexArray, // 20
        &RecordReader::readVertexBuffer,
        &RecordReader::readWorld,
    };
    // The table is indexed without a check, so the caller must pass a type from 1 to 22: type 1
    // uses slot 0 and type 22, the world, uses slot 21.
    return (this->*READERS[type - 1])();
}

// The loop fixes the order of the three reads. Three reads written as arguments of one call would
// not, since C++ leaves the order of argument evaluation open.
std::array<jfloat, 3> RecordReader::readFloat3() {
    std::array<jfloat, 3> values{};
    for (jfloat& value : values) {
        value = m_in.readFloat32();
    }
    return values;
}

// With a target, tracks go straight to it and part.tracks stays empty; with null they wait in the
// part for applyObject3DPart.
RecordReader::Object3DPart RecordReader::readObject3DPart(Object3D* target) {
    Object3DPart part;
    part.userID = m_in.readInt32();
    if (target) {
        target->setUserID(part.userID);
    }
    const jint trackCount = m_in.readCount(4);
    for (jint i = 0; i < trackCount; ++i) {
        auto track = readReference<AnimationTrack>();
        if (target) {
            target->addAnimationTrack(track);
        } else {
            part.tracks.push_back(std::move(track));
        }
    }
    // The map is made even when the count is 0, so the user object is then an empty map and not
    // null.
    part.parameters = std::make_shared<Loader::UserParameters>();
    const jint parameterCount = m_in.readCount(8);
    for (jint i = 0; i < parameterCount; ++i) {
        // The id needs its own statement: in an assignment C++17 evaluates the right side first,
        // so reading it inside the brackets would take the bytes before the id.
        const jint id = m_in.readInt32();
        (*part.parameters)[id] = m_in.readBytes();
    }
    if (target) {
        target->setUserObject(part.parameters);
    }
    return part;
}

// Two independent flags lead the two halves, so a record may hold components, a matrix, both or
// neither. What is absent is not set on the target, which keeps the values it was constructed
// with.
RecordReader::TransformablePart RecordReader::readTransformablePart(Transformable* target) {
    TransformablePart part;
    part.hasComponents = m_in.readBoolean();
    if (part.hasComponents) {
        part.translation = readFloat3();
        if (target) {
            target->setTranslation(part.translation[0], part.translation[1], part.translation[2]);
        }
        part.scale = readFloat3();
        if (target) {
            target->setScale(part.scale[0], part.scale[1], part.scale[2]);
        }
        for (jfloat& value : part.orientation) {
            value = m_in.readFloat32();
        }
        if (target) {
            target->setOrientation(part.orientation[0], part.orientation[1], part.orientation[2],
                                   part.orientation[3]);
        }
    }
    if (m_in.readBoolean()) {
        part.matrix = m_in.readMatrix();
        if (target) {
            target->setTransform(part.matrix);
        }
    }
    return part;
}

RecordReader::NodePart RecordReader::readNodePart(Node* target) {
    NodePart part;
    part.renderingEnabled = m_in.readBoolean();
    if (target) {
        target->setRenderingEnable(part.renderingEnabled);
    }
    part.pickingEnabled = m_in.readBoolean();
    if (target) {
        target->setPickingEnable(part.pickingEnabled);
    }
    // Maps the byte range 0..255 to 0..1: 255 gives 1.0 and 128 gives about 0.502.
    part.alphaFactor = static_cast<jfloat>(m_in.readByte()) / 255.0f;
    if (target) {
        target->setAlphaFactor(part.alphaFactor);
    }
    // The scope is a bit mask, so the cast keeps the pattern and the sign has no meaning:
    // 0xFFFFFFFF becomes -1, all bits set.
    part.scope = static_cast<jint>(m_in.readUInt32());
    if (target) {
        target->setScope(part.scope);
    }
    part.hasAlignment = m_in.readBoolean();
    if (part.hasAlignment) {
        // The file holds both target bytes before both references, while setAlignment wants
        // reference and target in pairs, so all four are read before the call.
        part.zTarget = m_in.readByte();
        part.yTarget = m_in.readByte();
        part.zReference = readReference<Node>();
        part.yReference = readReference<Node>();
        if (target) {
            target->setAlignment(part.zReference, part.zTarget, part.yReference, part.yTarget);
        }
    }
    return part;
}

// The three parts follow each other in the record, so these calls can't be swapped. A null node
// stays null when converted to its base types, so all three parts are then just collected.
RecordReader::NodeParts RecordReader::readNodeParts(Node* target) {
    NodeParts parts;
    parts.object = readObject3DPart(target);
    parts.transformable = readTransformablePart(target);
    parts.node = readNodePart(target);
    return parts;
}

// A group is one level higher than its tallest child: children of heights 1 and 3 give 4, and an
// empty group stays at 1. References reach only objects already in the table, so a child's height
// is final by the time it is used here. setHeight throws once the limit is passed.
void RecordReader::readGroupPart(Group& group) {
    const jint childCount = m_in.readCount(4);
    jint height = 1;
    for (jint i = 0; i < childCount; ++i) {
        const auto child = readReference<Node>();
        group.addChild(child);
        height = std::max(height, 1 + m_objects.heightOf(child.get()));
    }
    m_objects.setHeight(&group, height);
}

void RecordReader::applyObject3DPart(const Object3DPart& part, Object3D& object) {
    object.setUserID(part.userID);
    object.setUserObject(part.parameters);
    for (const auto& track : part.tracks) {
        object.addAnimationTrack(track);
    }
}

// The matrix serves as its own flag: it is empty unless the record held one, and then the object's
// transform is left alone.
void RecordReader::applyTransformablePart(const TransformablePart& part, Transformable& object) {
    if (part.hasComponents) {
        object.setTranslation(part.translation[0], part.translation[1], part.translation[2]);
        object.setScale(part.scale[0], part.scale[1], part.scale[2]);
        object.setOrientation(part.orientation[0], part.orientation[1], part.orientation[2],
                              part.orientation[3]);
    }
    if (part.matrix) {
        object.setTransform(part.matrix);
    }
}

// This order differs from the file's, which does no harm because every value has been read by now.
void RecordReader::applyNodeParts(const NodeParts& parts, Node& node) {
    applyObject3DPart(parts.object, node);
    applyTransformablePart(parts.transformable, node);
    node.setAlphaFactor(parts.node.alphaFactor);
    node.setScope(parts.node.scope);
    node.setPickingEnable(parts.node.pickingEnabled);
    node.setRenderingEnable(parts.node.renderingEnabled);
    if (parts.node.hasAlignment) {
        node.setAlignment(parts.node.zReference, parts.node.zTarget, parts.node.yReference,
                          parts.node.yTarget);
    }
}

} // namespace javax::microedition::m3g::loader
