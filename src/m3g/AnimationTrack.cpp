// AnimationTrack's checks of property and component count and its weighted contribution to
// the blend of Object3D::applyAnimation.
#include "m3g/AnimationTrack.h"

#include "m3g/AnimationController.h"
#include "m3g/KeyframeSequence.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::String;

AnimationTrack::AnimationTrack(const std::shared_ptr<KeyframeSequence>& sequence, jint property)
    : m_sequence(sequence), m_property(property) {
    // Checked before isValidSize, whose default case would otherwise answer an unknown property
    // with InternalError; the null check likewise precedes the first use of the sequence.
    if (property < ALPHA || property > VISIBILITY) {
        throw java::lang::IllegalArgumentException("unknown target property " +
                                                   String::valueOf(property));
    }
    if (!sequence) {
        throw java::lang::NullPointerException("keyframe sequence is null");
    }
    if (!isValidSize(property, sequence->getNumComponents())) {
        throw java::lang::IllegalArgumentException(
            "property " + String::valueOf(property) + " cannot take " +
            String::valueOf(sequence->getNumComponents()) + " components");
    }
}

bool AnimationTrack::isValidSize(jint property, jint count) {
    switch (property) {
    case ALPHA:
    case DENSITY:
    case FAR_DISTANCE:
    case FIELD_OF_VIEW:
    case INTENSITY:
    case NEAR_DISTANCE:
    case PICKABILITY:
    case SHININESS:
    case SPOT_ANGLE:
    case SPOT_EXPONENT:
    case VISIBILITY:
        return count == 1;
    case AMBIENT_COLOR:
    case COLOR:
    case DIFFUSE_COLOR:
    case EMISSIVE_COLOR:
    case SPECULAR_COLOR:
    case TRANSLATION:
        return count == 3;
    case CROP:
        return count == 2 || count == 4;
    case MORPH_WEIGHTS:
        return count >= 1;
    case ORIENTATION:
        return count == 4;
    case SCALE:
        return count == 1 || count == 3;
    default:
        throw java::lang::InternalError("Unknown animation target property!");
    }
}

// Adds this track's weighted sample to `value` and reports the weight in contribution[0] and, in
// contribution[1], how long the result holds. Since it accumulates, the caller must clear `value`
// before the first track of a blend.
void AnimationTrack::getContribution(jint worldTime, std::span<float> value,
                                     float contribution[2]) const {
    // A track without a controller counts as inactive for good. With an interval of 100 to 200,
    // world time 40 reports weight 0 for 60 units, and time 250 reports weight 0 for ever; `value`
    // is untouched in each case.
    if (!m_controller || !m_controller->isActive(worldTime)) {
        contribution[0] = 0;
        contribution[1] =
            m_controller
                ? static_cast<float>(std::max(1, m_controller->timeToActivation(worldTime)))
                : static_cast<float>(VALID_FOREVER);
        return;
    }
    const auto components = static_cast<std::size_t>(m_sequence->getNumComponents());
    constexpr std::size_t kInlineComponents = 16;
    float inlineSample[kInlineComponents];
    std::vector<float> largeSample; // only allocated for more than kInlineComponents
    // The min keeps the span inside the inline array; larger samples get the vector's storage just
    // below.
    std::span<float> sample(inlineSample, std::min(components, kInlineComponents));
    if (components > kInlineComponents) {
        largeSample.resize(components);
        sample = largeSample;
    }
    const jint validity = m_sequence->getSample(m_controller->getPosition(worldTime), sample);
    // The earlier change wins: a sample good for 50 units under a controller that stops in 20
    // holds for 20.
    contribution[1] =
        static_cast<float>(std::min(validity, m_controller->timeToDeactivation(worldTime)));
    // Tested before the first write, so a short array is left unchanged; in a longer one the extra
    // elements are ignored.
    if (value.size() < components) {
        throw java::lang::IndexOutOfBoundsException("value array too short");
    }
    const float weight = m_controller->getWeight();
    for (std::size_t i = 0; i < components; ++i) {
        // Weights are not normalised: samples 4 and 8 at weights 0.25 and 0.75 add up to 7, but at
        // 1 and 1 to 12.
        value[i] += weight * sample[i];
    }
    contribution[0] = weight;
}

void AnimationTrack::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Object3D::collectReferences(out);
    // Needs no null test, unlike the controller, because the constructor refuses a null sequence.
    out.push_back(m_sequence);
    if (m_controller) {
        out.push_back(m_controller);
    }
}

std::shared_ptr<Object3D> AnimationTrack::createClone() const {
    // The clone shares the sequence and the controller with the original, so a later change to
    // either shows in both tracks.
    auto clone = std::make_shared<AnimationTrack>(m_sequence, m_property);
    clone->copy(*this);
    clone->m_controller = m_controller;
    return clone;
}

} // namespace javax::microedition::m3g
