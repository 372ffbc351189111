// What the MIDlet knows of the Quarnel scene file: the user IDs of the objects it looks up and
// the point the camera circles. tools/quarnelgen/make_scene.py builds the scene with the same.
#pragma once

#include "java/lang.h"

namespace quarnel {

constexpr jint WORLD_ID = 1;
constexpr jint CAMERA_ID = 2;

// The middle of the reef, a little above the floor, in world coordinates.
constexpr jfloat ORBIT_CENTRE_X = 0.0f;
constexpr jfloat ORBIT_CENTRE_Y = 1.0f;
constexpr jfloat ORBIT_CENTRE_Z = 0.0f;

} // namespace quarnel
