// A scene that holds an object of every type with a record, each with values other than its
// defaults and a user ID of its own, for round trips through the writer and the Loader.
#pragma once

#include "m3g/m3g.h"

#include <memory>

namespace kxemu::test {

// User IDs of the scene's objects.
enum SceneID : jint {
    WORLD_ID = 1,
    CAMERA_ID,
    BACKGROUND_ID,
    BACKGROUND_IMAGE_ID,
    LIGHT_ID,
    GROUP_ID,
    MESH_ID,
    VERTEX_BUFFER_ID,
    POSITIONS_ID,
    NORMALS_ID,
    COLORS_ID,
    TEXCOORDS_ID,
    EXPLICIT_STRIPS_ID,
    IMPLICIT_STRIPS_ID,
    APPEARANCE_ID,
    COMPOSITING_ID,
    FOG_ID,
    POLYGON_ID,
    MATERIAL_ID,
    TEXTURE_ID,
    PALETTE_IMAGE_ID,
    MUTABLE_TEXTURE_ID,
    MUTABLE_IMAGE_ID,
    MORPHING_MESH_ID,
    MORPH_TARGET_ID,
    SKINNED_MESH_ID,
    SKELETON_ID,
    BONE_ID,
    CHILD_BONE_ID,
    SPRITE_ID,
    SPRITE_IMAGE_ID,
    SEQUENCE_ID,
    CONTROLLER_ID,
    TRACK_ID,
    WEIGHT_SEQUENCE_ID,
    WEIGHT_TRACK_ID,
};

// The World at the root of the scene.
std::shared_ptr<javax::microedition::m3g::World> buildTestScene();

} // namespace kxemu::test
