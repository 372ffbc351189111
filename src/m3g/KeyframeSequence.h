// KeyframeSequence: N keyframes of C float components at integer times, sampled with one of
// five interpolations, in CONSTANT or LOOP mode, over a valid range that may wrap.
#pragma once

#include "m3g/KeyframeTimeline.h"
#include "m3g/Object3D.h"
#include "m3g/Quat4f.h"

namespace javax::microedition::m3g {

class KeyframeSequence : public Object3D {
public:
    static constexpr jint LINEAR = 176;
    static constexpr jint SLERP = 177;
    static constexpr jint SPLINE = 178;
    static constexpr jint SQUAD = 179;
    static constexpr jint STEP = 180;
    static constexpr jint CONSTANT = 192;
    static constexpr jint LOOP = 193;

    KeyframeSequence(jint numKeyframes, jint numComponents, jint interpolation);

    void setKeyframe(jint index, jint time, const java::lang::Array<jfloat>& value);
    void setValidRange(jint first, jint last);
    jint getValidRangeFirst() const { return m_firstValid; }
    jint getValidRangeLast() const { return m_lastValid; }
    void setDuration(jint duration);
    jint getDuration() const { return m_duration; }
    void setRepeatMode(jint mode);
    jint getRepeatMode() const { return m_closed ? LOOP : CONSTANT; }
    jint getInterpolationType() const { return m_interpolation; }
    jint getNumComponents() const { return m_components; }
    jint getNumKeyframes() const { return m_keyframes; }
    // The stored values of keyframe `index` (not a copy).
    std::span<const float> getKeyframeValue(jint index) const;
    jint getKeyframeTime(jint index) const;

    // Host side: writes the value at sequenceTime into sample (at least C floats) and returns
    // how long it stays valid (1: it changes continuously). Validates a changed sequence
    // first, which raises IllegalStateException for a bad duration or keyframe times.
    jint getSample(jfloat sequenceTime, std::span<float> sample);
    // Validates a changed sequence now rather than at its next sample; false when it is not
    // valid (its next sample raises why).
    bool prepareSampling();
    // What sampling reads, for a world's animation plan to keep a packed copy of; meaningful
    // once prepareSampling() has succeeded.
    KeyframeTimeline timeline() const {
        return {m_times.data(), m_keyframes, m_firstValid, m_lastValid, m_duration, m_closed};
    }
    std::span<const float> getValues() const { return m_values; }

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    jint m_keyframes;
    jint m_components;
    jint m_interpolation;
    std::vector<float> m_values; // keyframe i at [i·C, (i+1)·C)
    std::vector<jint> m_times;
    jint m_duration = 0;
    jint m_firstValid = 0;
    jint m_lastValid;
    bool m_closed = false;
    bool m_dirty = true;
    KeyframeTimeline::Cursor m_cursor; // where the previous sample was found
    std::vector<float> m_inTangents;   // SPLINE only, N × C
    std::vector<float> m_outTangents;  // SPLINE only, N × C
    std::vector<Quat4f> m_a;           // SQUAD only
    std::vector<Quat4f> m_b;           // SQUAD only

    const float* keyframe(jint i) const { return m_values.data() + i * m_components; }
    Quat4f quaternion(jint i) const;
    float incomingTangentScale(jint i) const;
    float outgoingTangentScale(jint i) const;
    void validate();
    void computeDerivedData();
    void computeTangents();
    void precalculateAB();
    void interpolate(jint i, jint j, float s, std::span<float> sample) const;
    void checkQuaternionSizes(std::span<float> sample) const;
};

} // namespace javax::microedition::m3g
