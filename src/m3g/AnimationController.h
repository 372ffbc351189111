// AnimationController: maps world time onto sequence time (a line of slope `speed` through a
// reference point) and gives its tracks a weight and an active interval.
#pragma once

#include "m3g/Object3D.h"

#include <cstdint>

namespace javax::microedition::m3g {

class AnimationController : public Object3D {
public:
    AnimationController() = default;

    void setActiveInterval(jint start, jint end);
    jint getActiveIntervalStart() const { return m_activationTime; }
    jint getActiveIntervalEnd() const { return m_deactivationTime; }
    // Keeps the position at worldTime continuous while the slope changes.
    void setSpeed(jfloat speed, jint worldTime);
    jfloat getSpeed() const { return m_speed; }
    void setWeight(jfloat weight);
    jfloat getWeight() const { return m_weight; }
    void setPosition(jfloat sequenceTime, jint worldTime);
    // The reference point that setPosition and setSpeed leave behind.
    jfloat getReferenceSequenceTime() const { return m_refSequenceTime; }
    jint getReferenceWorldTime() const { return m_refWorldTime; }
    jfloat getPosition(jint worldTime) const {
        return m_refSequenceTime +
               m_speed * (static_cast<float>(worldTime) - static_cast<float>(m_refWorldTime));
    }

    // Host side, inline: every animated track asks these at every animate().
    bool isActive(jint worldTime) const {
        return m_activationTime == m_deactivationTime ||
               (m_activationTime <= worldTime && worldTime < m_deactivationTime);
    }
    jint timeToActivation(jint worldTime) const {
        if (worldTime < m_activationTime) {
            return timeUntil(m_activationTime, worldTime);
        }
        return worldTime < m_deactivationTime ? 0 : VALID_FOREVER;
    }
    jint timeToDeactivation(jint worldTime) const {
        return worldTime < m_deactivationTime ? timeUntil(m_deactivationTime, worldTime)
                                              : VALID_FOREVER;
    }

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    // From a world time to a later one; a span beyond the integers (from far before zero to
    // far after it) counts as forever.
    static jint timeUntil(jint later, jint now) {
        const std::int64_t span = std::int64_t{later} - now;
        return span < VALID_FOREVER ? static_cast<jint>(span) : VALID_FOREVER;
    }

    jint m_activationTime = 0;
    jint m_deactivationTime = 0;
    jfloat m_weight = 1;
    jfloat m_speed = 1;
    jint m_refWorldTime = 0;
    jfloat m_refSequenceTime = 0;
};

} // namespace javax::microedition::m3g
