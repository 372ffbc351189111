// A model's animations as animation controllers: node channels become translation,
// orientation and scale tracks, morph channels morph-weight tracks, with times in
// milliseconds of world time.
#include "ModelConversion.h"

#include <cmath>

namespace kxemu::m3gwrite {

using java::lang::Array;

namespace {

// Milliseconds as world time, within what a keyframe time can hold.
jint toWorldTime(double time_ms) {
    // The clamp comes before the cast, so a negative time becomes 0 and a huge one 1,000,000,000,
    // which still fits a 32-bit jint. A time of 41.667 rounds to 42.
    return static_cast<jint>(std::lround(std::clamp(time_ms, 0.0, 1e9)));
}

// A sequence of `count` keyframes of `components` values, looping over `duration_ms` (or the
// last key's time when that is later).
class SequenceBuilder {
public:
    // The number of keyframes is fixed here, so the caller has to call key() exactly `count` times
    // before finish(), each time with `components` values.
    SequenceBuilder(unsigned count, int components, jint interpolation)
        : m_sequence(std::make_shared<m3g::KeyframeSequence>(static_cast<jint>(count), components,
                                                             interpolation)) {}

    // Keys must come in time order; a key earlier than the one before is moved up to it.
    void key(double time_ms, const std::vector<float>& values) {
        // Taking the later of the two times keeps the sequence from running backwards: keys at 10,
        // 8 and 20 are stored at 10, 10 and 20.
        const jint time = std::max(m_last_ms, toWorldTime(time_ms));
        m_sequence->setKeyframe(m_next++, time, Array<jfloat>(values));
        m_last_ms = time;
    }

    std::shared_ptr<m3g::KeyframeSequence> finish(jint duration_ms) {
        // A duration must be positive and must not end before the last key, so a single key at
        // time 0 still gets a duration of 1.
        m_sequence->setDuration(std::max({duration_ms, m_last_ms, 1}));
        m_sequence->setRepeatMode(m3g::KeyframeSequence::LOOP);
        return m_sequence;
    }

private:
    std::shared_ptr<m3g::KeyframeSequence> m_sequence;
    jint m_next = 0;
    jint m_last_ms = 0;
};

// Ties one sequence to one property of `target`. The tracks of an animation share its controller,
// so they are driven together, and the sequence is also kept in `out` because convertAnimations
// sets its final duration later.
void addTrack(m3g::Object3D& target, const std::shared_ptr<m3g::KeyframeSequence>& sequence,
              jint property, ImportedAnimation& out) {
    auto track = std::make_shared<m3g::AnimationTrack>(sequence, property);
    track->setController(out.controller);
    target.addAnimationTrack(track);
    out.sequences.push_back(sequence);
}

// A linear track of three-component keys (translation or scale); none without keys.
void addVectorTrack(m3g::Node& node, const aiVectorKey* keys, unsigned count, double toMs,
                    jint property, ImportedAnimation& out) {
    if (count == 0) {
        return;
    }
    SequenceBuilder sequence(count, 3, m3g::KeyframeSequence::LINEAR);
    for (unsigned k = 0; k < count; ++k) {
        // Key times are in the animation's ticks; `toMs` is the length of one tick in
        // milliseconds.
        sequence.key(keys[k].mTime * toMs, {keys[k].mValue.x, keys[k].mValue.y, keys[k].mValue.z});
    }
    // The 1 is only a lower bound. The sequence ends at its last key until convertAnimations
    // lengthens it to the whole animation.
    addTrack(node, sequence.finish(1), property, out);
}

// Goes through the same rounding and clamping as the key times, so a key on the animation's last
// tick falls exactly on the duration.
jint durationOf(const aiAnimation& animation, double toMs) {
    return toWorldTime(animation.mDuration * toMs);
}

} // namespace

// Must run after the node tree is converted, because the channels find their targets by name in
// m_animated and m_morphing, which convertNode and the methods it calls fill.
void ModelConversion::convertAnimations() {
    for (unsigned i = 0; i < m_scene.mNumAnimations; ++i) {
        const aiAnimation& animation = *m_scene.mAnimations[i];
        std::string name = animation.mName.C_Str();
        if (name.empty()) {
            name = std::to_string(i);
        }
        ImportedAnimation converted;
        converted.controller = std::make_shared<m3g::AnimationController>();
        // An animation that states no tick rate is read at 25 ticks per second, which makes a tick
        // 1000 / 25 = 40 ms.
        const double ticksPerSecond =
            animation.mTicksPerSecond > 0 ? animation.mTicksPerSecond : 25.0;
        const double toMs = 1000.0 / ticksPerSecond;
        for (unsigned c = 0; c < animation.mNumChannels; ++c) {
            convertNodeChannel(*animation.mChannels[c], toMs, converted);
        }
        for (unsigned c = 0; c < animation.mNumMorphMeshChannels; ++c) {
            convertMorphChannel(*animation.mMorphMeshChannels[c], toMs, converted);
        }
        // Each sequence loops on its own duration, so all are stretched to the animation's length.
        // In an animation of 1000 ms, a track with its last key at 800 would otherwise restart 200
        // ms before the others. A sequence whose keys run past the end keeps its longer duration.
        const jint duration = durationOf(animation, toMs);
        for (const auto& sequence : converted.sequences) {
            sequence->setDuration(std::max(duration, sequence->getDuration()));
        }
        m_model.animations.emplace(name, std::move(converted));
    }
}

void ModelConversion::convertNodeChannel(const aiNodeAnim& channel, double toMs,
                                         ImportedAnimation& out) {
    // The target may be an ordinary node's group or a bone's; both are registered under their node
    // names. A channel without a target costs a warning, not the whole import.
    const auto target = m_animated.find(channel.mNodeName.C_Str());
    if (target == m_animated.end()) {
        m_model.warnings.push_back(m_path + ": an animation moves \"" + channel.mNodeName.C_Str() +
                                   "\", which is not written");
        return;
    }
    m3g::Node& node = *target->second;
    addVectorTrack(node, channel.mPositionKeys, channel.mNumPositionKeys, toMs,
                   m3g::AnimationTrack::TRANSLATION, out);
    if (channel.mNumRotationKeys > 0) {
        SequenceBuilder sequence(channel.mNumRotationKeys, 4, m3g::KeyframeSequence::SLERP);
        for (unsigned k = 0; k < channel.mNumRotationKeys; ++k) {
            aiQuaternion q = channel.mRotationKeys[k].mValue;
            // Spherical interpolation needs unit quaternions. The components are then passed with
            // w last, the order the orientation property takes.
            q.Normalize();
            sequence.key(channel.mRotationKeys[k].mTime * toMs, {q.x, q.y, q.z, q.w});
        }
        addTrack(node, sequence.finish(1), m3g::AnimationTrack::ORIENTATION, out);
    }
    addVectorTrack(node, channel.mScalingKeys, channel.mNumScalingKeys, toMs,
                   m3g::AnimationTrack::SCALE, out);
}

void ModelConversion::convertMorphChannel(const aiMeshMorphAnim& channel, double toMs,
                                          ImportedAnimation& out) {
    // convertMeshes registers a morphing mesh under its node's name and under its first mesh's
    // name, so the channel may use either.
    const auto target = m_morphing.find(channel.mName.C_Str());
    if (target == m_morphing.end() || channel.mNumKeys == 0) {
        m_model.warnings.push_back(m_path + ": morph weights of \"" + channel.mName.C_Str() +
                                   "\" are animated, but it is not a morphing mesh");
        return;
    }
    m3g::MorphingMesh& mesh = *target->second;
    // A morph-weight keyframe holds one weight per target of the mesh, so the target count is the
    // component count of the sequence.
    const auto targets = static_cast<std::size_t>(mesh.getMorphTargetCount());
    SequenceBuilder sequence(channel.mNumKeys, static_cast<int>(targets),
                             m3g::KeyframeSequence::LINEAR);
    for (unsigned k = 0; k < channel.mNumKeys; ++k) {
        const aiMeshMorphKey& key = channel.mKeys[k];
        // A key lists only some targets, by index, and the rest stay at 0. With three targets, a
        // key giving 0.5 to target 2 becomes {0, 0, 0.5}. Indices beyond the mesh's targets are
        // passed over.
        std::vector<float> weights(targets, 0.0f);
        for (unsigned v = 0; v < key.mNumValuesAndWeights; ++v) {
            if (key.mValues[v] < targets) {
                weights[key.mValues[v]] = static_cast<float>(key.mWeights[v]);
            }
        }
        sequence.key(key.mTime * toMs, weights);
    }
    addTrack(mesh, sequence.finish(1), m3g::AnimationTrack::MORPH_WEIGHTS, out);
}

} // namespace kxemu::m3gwrite
