// Readers of the scene-graph records: Group, World, Camera, Light, Mesh, MorphingMesh,
// SkinnedMesh and Sprite3D.
#include "m3g/loader/private/RecordReader.h"

#include "m3g/Background.h"
#include "m3g/Group.h"
#include "m3g/World.h"

namespace javax::microedition::m3g::loader {

std::shared_ptr<Object3D> RecordReader::readGroup() {
    auto group = std::make_shared<Group>();
    readNodeParts(group.get());
    readGroupPart(*group);
    return group;
}

std::shared_ptr<Object3D> RecordReader::readWorld() {
    auto world = std::make_shared<World>();
    readNodeParts(world.get());
    readGroupPart(*world);
    world->setActiveCamera(readReference<Node>());
    world->setBackground(readReference<Background>());
    return world;
}

} // namespace javax::microedition::m3g::loader
