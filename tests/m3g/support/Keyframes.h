// Keyframe sequences for the animation tests, written out as (time, value) pairs.
#pragma once

#include "m3g/KeyframeSequence.h"

#include <memory>
#include <utility>
#include <vector>

namespace m3gtest {

using javax::microedition::m3g::KeyframeSequence;

std::shared_ptr<KeyframeSequence>
sequence(jint interpolation, jint components,
         const std::vector<std::pair<jint, std::vector<float>>>& keys, jint duration);

} // namespace m3gtest
