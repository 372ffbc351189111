// The javax.microedition.m3g package: the 3D API classes a game uses, in one include.
#pragma once

#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Group.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Node.h"
#include "m3g/Object3D.h"
#include "m3g/Transform.h"
#include "m3g/Transformable.h"
#include "m3g/VertexArray.h"
