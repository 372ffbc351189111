// AnimationController's time mapping and active interval. Equal start and end times mean the
// controller is always active.
#include "m3g/AnimationController.h"

namespace javax::microedition::m3g {

using java::lang::String;

void AnimationController::setActiveInterval(jint start, jint end) {
    if (end < start) {
        throw java::lang::IllegalArgumentException("active interval ends (" + String::valueOf(end) +
                                                   ") before it starts (" + String::valueOf(start) +
                                                   ")");
    }
    // Reached only after the check, so a rejected interval leaves the old one in force.
    m_activationTime = start;
    m_deactivationTime = end;
}

void AnimationController::setSpeed(jfloat speed, jint worldTime) {
    // Must come first: getPosition still needs the old speed and reference point. From reference
    // (0, 0) at speed 1, a change to speed 2 at world time 100 moves the reference to (100, 100),
    // so time 110 gives 120.
    m_refSequenceTime = getPosition(worldTime);
    m_refWorldTime = worldTime;
    m_speed = speed;
}

void AnimationController::setWeight(jfloat weight) {
    if (weight < 0) {
        throw java::lang::IllegalArgumentException("negative weight");
    }
    m_weight = weight;
}

void AnimationController::setPosition(jfloat sequenceTime, jint worldTime) {
    // The speed is kept, so the sequence jumps to this position and runs on at the same slope.
    m_refSequenceTime = sequenceTime;
    m_refWorldTime = worldTime;
}

std::shared_ptr<Object3D> AnimationController::createClone() const {
    auto clone = std::make_shared<AnimationController>();
    clone->copy(*this);
    // A field added to this class must be copied here too, or clones keep its default.
    clone->m_activationTime = m_activationTime;
    clone->m_deactivationTime = m_deactivationTime;
    clone->m_weight = m_weight;
    clone->m_speed = m_speed;
    clone->m_refWorldTime = m_refWorldTime;
    clone->m_refSequenceTime = m_refSequenceTime;
    return clone;
}

} // namespace javax::microedition::m3g
