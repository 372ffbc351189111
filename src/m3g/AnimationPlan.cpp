// AnimationPlan's gathering and its packed sampling, which gives exactly what the track's own
// contribution and the object's blend give: the weighted sample added to zero, written when
// the weight is positive, valid until the sample or the controller's interval changes (as a
// float, the way the blend carries it).
#include "m3g/AnimationPlan.h"

#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/Transformable.h"

#include <algorithm>
#include <span>
#include <unordered_set>
#include <utility>

namespace javax::microedition::m3g {

namespace {

// The weighted sample of N components; N fixed so that the loop unrolls into a few vector
// operations.
template <std::size_t N>
void weightedSample(const float* from, const float* to, const KeyframeTimeline::Position& at,
                    float weight, float* value) {
    for (std::size_t c = 0; c < N; ++c) {
        const float sample = at.between ? from[c] + (to[c] - from[c]) * at.s : from[c];
        value[c] = 0.0f + weight * sample;
    }
}

// A validity as the blend reports it, having carried it as a float: exact within ±2^24.
jint asCarried(jint validity) {
    constexpr jint kExactFloatIntegers = 1 << 24;
    if (validity >= -kExactFloatIntegers && validity <= kExactFloatIntegers) {
        return validity;
    }
    return truncateToInt(static_cast<float>(validity));
}

} // namespace

// Inlined into animate()'s loop: saving and restoring the registers of a call cost about a
// third of a packed track.
[[gnu::always_inline]] inline void AnimationPlan::animatePacked(const Run& run) {
    const Clock& clock = m_clocks[run.clock];
    if (!clock.writes) {
        return;
    }
    const float weight = m_controllers[clock.controller].weight;
    const KeyframeTimeline::Position& at = clock.at;
    const auto components = static_cast<std::size_t>(run.components);
    const float* keyframes = m_values.data() + run.values;
    const float* from = keyframes + static_cast<std::size_t>(at.key) * components;
    const float* to = keyframes + static_cast<std::size_t>(at.next) * components;
    if (run.property == AnimationTrack::TRANSLATION && run.transformTarget) {
        // The most common track of all, written without a detour through memory.
        float translation[3];
        weightedSample<3>(from, to, at, weight, translation);
        run.transformTarget->setTranslation(translation[0], translation[1], translation[2]);
        return;
    }
    float value[kPackedComponents];
    switch (components) {
    case 1:
        weightedSample<1>(from, to, at, weight, value);
        break;
    case 2:
        weightedSample<2>(from, to, at, weight, value);
        break;
    case 3:
        weightedSample<3>(from, to, at, weight, value);
        break;
    default:
        weightedSample<4>(from, to, at, weight, value);
    }
    if (run.transformTarget) {
        run.transformTarget->updateTransformProperty(run.property, {value, components});
    } else {
        run.target->updateProperty(run.property, {value, components});
    }
}

// Inlined into animate()'s loop, as animatePacked is.
[[gnu::always_inline]] inline void AnimationPlan::updateClock(Clock& clock) {
    const ControllerState& controller = m_controllers[clock.controller];
    if (!controller.active) {
        clock.writes = false;
        clock.validity = controller.validity;
        return;
    }
    clock.at = clock.timeline.locate(controller.position, clock.step, clock.cursor);
    clock.writes = controller.weight > 0;
    clock.validity = asCarried(std::min(clock.at.validity, controller.validity));
}

jint AnimationPlan::animate(Object3D& root, jint worldTime) {
    const std::uint64_t version = Object3D::animationSetupVersion();
    if (version != m_version) {
        // Gathering costs a few walks of the graph: a scene that changes at every frame
        // (nodes coming and going) is walked instead, until it holds still for a frame.
        if (version != m_seenVersion) {
            m_seenVersion = version;
            return root.Object3D::applyAnimation(worldTime);
        }
        gather(root);
    }
    updateControllers(worldTime);
    // Every clock drives at least one track, so the packed tracks' validity is the clocks'.
    jint validity = Object3D::VALID_FOREVER;
    for (Clock& clock : m_clocks) {
        updateClock(clock);
        validity = std::min(validity, clock.validity);
    }
    for (const Run& run : m_runs) {
        if (run.property < 0) {
            validity = std::min(validity, run.target->animateOwnTracks(worldTime));
        } else {
            animatePacked(run);
        }
    }
    return validity;
}

void AnimationPlan::gather(Object3D& root) {
    m_runs.clear();
    m_clocks.clear();
    m_controllers.assign(1, ControllerState{.controller = nullptr});
    m_times.clear();
    m_values.clear();
    std::unordered_set<const Object3D*> seen;
    root.visitAnimated([this, &seen](Object3D& object) {
        if (object.getAnimationTracks().empty() || !seen.insert(&object).second) {
            return;
        }
        if (!pack(object)) {
            m_runs.push_back({.target = &object, .property = -1});
        }
    });
    for (Clock& clock : m_clocks) {
        clock.timeline.times = m_times.data() + clock.times;
    }
    m_clockIndices.clear();
    m_version = Object3D::animationSetupVersion();
}

// Packs the tracks of an object when each property has one track that the packed sampling
// covers; otherwise the object keeps blending its tracks itself.
bool AnimationPlan::pack(Object3D& object) {
    const auto& tracks = object.getAnimationTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (i + 1 < tracks.size() &&
            tracks[i + 1]->getTargetProperty() == tracks[i]->getTargetProperty()) {
            return false;
        }
        KeyframeSequence& sequence = *tracks[i]->getKeyframeSequence();
        const jint interpolation = sequence.getInterpolationType();
        if ((interpolation != KeyframeSequence::LINEAR &&
             interpolation != KeyframeSequence::STEP) ||
            static_cast<std::size_t>(sequence.getNumComponents()) > kPackedComponents ||
            !sequence.prepareSampling()) {
            return false;
        }
    }
    for (const auto& track : tracks) {
        const KeyframeSequence& sequence = *track->getKeyframeSequence();
        const jint property = track->getTargetProperty();
        Transformable* const transformable = Transformable::isTransformProperty(property)
                                                 ? dynamic_cast<Transformable*>(&object)
                                                 : nullptr;
        m_runs.push_back({.target = &object,
                          .transformTarget = transformable,
                          .property = property,
                          .clock = clockIndex(sequence, track->getController().get()),
                          .values = m_values.size(),
                          .components = sequence.getNumComponents()});
        const auto values = sequence.getValues();
        m_values.insert(m_values.end(), values.begin(), values.end());
    }
    return true;
}

// The clock of a sequence's keyframe times under a controller: an existing one where another
// packed track has the same times, valid range, duration, repeat mode, interpolation and
// controller.
std::uint32_t AnimationPlan::clockIndex(const KeyframeSequence& sequence,
                                        const AnimationController* controller) {
    const KeyframeTimeline timeline = sequence.timeline();
    const std::uint32_t controllerAt = controllerIndex(controller);
    const bool step = sequence.getInterpolationType() == KeyframeSequence::STEP;
    ClockKey key{controllerAt,
                 step,
                 timeline.firstValid,
                 timeline.lastValid,
                 timeline.duration,
                 timeline.closed,
                 {timeline.times, timeline.times + timeline.keyframes}};
    const auto [found, added] =
        m_clockIndices.try_emplace(std::move(key), static_cast<std::uint32_t>(m_clocks.size()));
    if (added) {
        m_clocks.push_back({.timeline = timeline,
                            .times = m_times.size(),
                            .controller = controllerAt,
                            .step = step});
        m_times.insert(m_times.end(), timeline.times, timeline.times + timeline.keyframes);
    }
    return found->second;
}

// Scenes have few controllers, each driving many tracks.
std::uint32_t AnimationPlan::controllerIndex(const AnimationController* controller) {
    const auto found = std::find_if(
        m_controllers.begin(), m_controllers.end(),
        [controller](const ControllerState& state) { return state.controller == controller; });
    if (found != m_controllers.end()) {
        return static_cast<std::uint32_t>(found - m_controllers.begin());
    }
    m_controllers.push_back({.controller = controller});
    return static_cast<std::uint32_t>(m_controllers.size() - 1);
}

void AnimationPlan::updateControllers(jint worldTime) {
    for (ControllerState& state : m_controllers) {
        const AnimationController* controller = state.controller;
        if (!controller) {
            state.validity = asCarried(Object3D::VALID_FOREVER);
            continue;
        }
        state.active = controller->isActive(worldTime);
        if (state.active) {
            state.position = controller->getPosition(worldTime);
            state.weight = controller->getWeight();
            state.validity = controller->timeToDeactivation(worldTime);
        } else {
            state.validity = asCarried(std::max(1, controller->timeToActivation(worldTime)));
        }
    }
}

} // namespace javax::microedition::m3g
