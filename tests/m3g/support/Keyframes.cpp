// The keyframe sequences of support/Keyframes.h.
#include "m3g/support/Keyframes.h"

namespace m3gtest {

// Builds a sequence with one keyframe slot per pair, fills the slots in list order and then sets
// the duration; the keys must be listed by ascending time, since their order is kept.
std::shared_ptr<KeyframeSequence>
sequence(jint interpolation, jint components,
         const std::vector<std::pair<jint, std::vector<float>>>& keys, jint duration) {
    auto s = std::make_shared<KeyframeSequence>(static_cast<jint>(keys.size()), components,
                                                interpolation);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        s->setKeyframe(static_cast<jint>(i), keys[i].first,
                       java::lang::Array<jfloat>(keys[i].second));
    }
    s->setDuration(duration);
    return s;
}

} // namespace m3gtest
