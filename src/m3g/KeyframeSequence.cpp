// KeyframeSequence's sampling: segment search over the valid range, the five interpolations,
// and the spline tangents and squad control points derived at validation.
#include "m3g/KeyframeSequence.h"

#include "m3g/Defs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace javax::microedition::m3g {

namespace {

// The remainder of t / divisor truncated towards zero, as fmod gives it; integral times (the
// usual case: world times are integers) take the much cheaper integer path, in 32 bits where
// both fit (a 64-bit division takes several times as long).
float remainder(float t, float divisor) {
    constexpr float kIntRange = 2147483648.0f;
    if (std::fabs(t) < kIntRange) {
        const auto whole = static_cast<std::int32_t>(t);
        if (static_cast<float>(whole) == t) {
            if (divisor < kIntRange) {
                return static_cast<float>(whole % static_cast<std::int32_t>(divisor));
            }
            return static_cast<float>(whole % static_cast<std::int64_t>(divisor));
        }
    }
    return std::fmod(t, divisor);
}

} // namespace

using java::lang::IllegalArgumentException;
using java::lang::IllegalStateException;
using java::lang::String;

KeyframeSequence::KeyframeSequence(jint numKeyframes, jint numComponents, jint interpolation)
    : m_keyframes(numKeyframes), m_components(numComponents), m_interpolation(interpolation),
      m_lastValid(numKeyframes - 1) {
    if (numKeyframes <= 0 || numComponents <= 0 || interpolation < LINEAR || interpolation > STEP) {
        throw IllegalArgumentException("keyframes " + String::valueOf(numKeyframes) +
                                       ", components " + String::valueOf(numComponents) +
                                       ", interpolation " + String::valueOf(interpolation));
    }
    if ((interpolation == SLERP || interpolation == SQUAD) && numComponents != 4) {
        throw IllegalArgumentException("quaternion interpolation needs 4 components");
    }
    const auto count = static_cast<std::size_t>(numKeyframes);
    m_values.assign(count * static_cast<std::size_t>(numComponents), 0.0f);
    m_times.assign(count, 0);
    if (interpolation == SPLINE) {
        m_inTangents.assign(m_values.size(), 0.0f);
        m_outTangents.assign(m_values.size(), 0.0f);
    } else if (interpolation == SQUAD) {
        m_a.assign(count, Quat4f());
        m_b.assign(count, Quat4f());
    }
}

void KeyframeSequence::setKeyframe(jint index, jint time, const java::lang::Array<jfloat>& value) {
    if (value.isNull()) {
        throw java::lang::NullPointerException("keyframe value is null");
    }
    if (value.length() < m_components) {
        throw IllegalArgumentException("keyframe value has fewer than " +
                                       String::valueOf(m_components) + " components");
    }
    if (time < 0) {
        throw IllegalArgumentException("negative keyframe time " + String::valueOf(time));
    }
    if (index < 0 || index >= m_keyframes) {
        throw java::lang::IndexOutOfBoundsException("keyframe index " + String::valueOf(index));
    }
    m_times[static_cast<std::size_t>(index)] = time;
    float* stored = m_values.data() + index * m_components;
    if (m_interpolation == SLERP || m_interpolation == SQUAD) {
        Quat4f q(value[0], value[1], value[2], value[3]);
        q.normalize();
        stored[0] = q.x;
        stored[1] = q.y;
        stored[2] = q.z;
        stored[3] = q.w;
    } else {
        std::copy_n(value.data(), m_components, stored);
    }
    m_dirty = true;
}

void KeyframeSequence::setValidRange(jint first, jint last) {
    if (first < 0 || first >= m_keyframes || last < 0 || last >= m_keyframes) {
        throw java::lang::IndexOutOfBoundsException("valid range " + String::valueOf(first) + ".." +
                                                    String::valueOf(last));
    }
    m_firstValid = first;
    m_lastValid = last;
    m_dirty = true;
}

void KeyframeSequence::setDuration(jint duration) {
    if (duration <= 0) {
        throw IllegalArgumentException("duration " + String::valueOf(duration));
    }
    m_duration = duration;
}

void KeyframeSequence::setRepeatMode(jint mode) {
    if (mode != CONSTANT && mode != LOOP) {
        throw IllegalArgumentException("repeat mode " + String::valueOf(mode));
    }
    m_closed = mode == LOOP;
    if (!m_dirty) {
        computeDerivedData();
    }
}

std::span<const float> KeyframeSequence::getKeyframeValue(jint index) const {
    if (index < 0 || index >= m_keyframes) {
        throw java::lang::IndexOutOfBoundsException("keyframe index " + String::valueOf(index));
    }
    return {keyframe(index), static_cast<std::size_t>(m_components)};
}

jint KeyframeSequence::getKeyframeTime(jint index) const {
    if (index < 0 || index >= m_keyframes) {
        throw java::lang::IndexOutOfBoundsException("keyframe index " + String::valueOf(index));
    }
    return m_times[static_cast<std::size_t>(index)];
}

Quat4f KeyframeSequence::quaternion(jint i) const {
    const float* v = keyframe(i);
    return Quat4f(v[0], v[1], v[2], v[3]);
}

jint KeyframeSequence::keyframeAfter(jint i) const {
    if (i == m_lastValid) {
        return m_firstValid;
    }
    return i == m_keyframes - 1 ? 0 : i + 1;
}

jint KeyframeSequence::keyframeBefore(jint i) const {
    if (i == m_firstValid) {
        return m_lastValid;
    }
    return i == 0 ? m_keyframes - 1 : i - 1;
}

jint KeyframeSequence::timeDelta(jint i) const {
    if (i == m_lastValid) {
        return m_duration - m_times[static_cast<std::size_t>(m_lastValid)] +
               m_times[static_cast<std::size_t>(m_firstValid)];
    }
    const jint next = i == m_keyframes - 1 ? 0 : i + 1;
    return m_times[static_cast<std::size_t>(next)] - m_times[static_cast<std::size_t>(i)];
}

float KeyframeSequence::incomingTangentScale(jint i) const {
    if (!m_closed && (i == m_firstValid || i == m_lastValid)) {
        return 0;
    }
    const jint before = timeDelta(keyframeBefore(i));
    const jint delta = timeDelta(i);
    return 2.0f * static_cast<float>(delta) / static_cast<float>(before + delta);
}

float KeyframeSequence::outgoingTangentScale(jint i) const {
    if (!m_closed && (i == m_firstValid || i == m_lastValid)) {
        return 0;
    }
    const jint before = timeDelta(keyframeBefore(i));
    const jint delta = timeDelta(i);
    return 2.0f * static_cast<float>(before) / static_cast<float>(before + delta);
}

void KeyframeSequence::validate() {
    if (m_duration <= 0) {
        throw IllegalStateException("keyframe sequence has no duration");
    }
    if (m_firstValid != m_lastValid) {
        jint i = m_firstValid;
        jint next;
        do {
            next = i < m_keyframes - 1 ? i + 1 : 0;
            const jint time = m_times[static_cast<std::size_t>(i)];
            const jint nextTime = m_times[static_cast<std::size_t>(next)];
            if (time > nextTime) {
                throw IllegalStateException("keyframe times decrease at keyframe " +
                                            String::valueOf(next));
            }
            if (nextTime > m_duration) {
                throw IllegalStateException("keyframe " + String::valueOf(next) +
                                            " lies past the duration");
            }
            i = next;
        } while (next != m_lastValid);
    }
    m_dirty = false;
    m_lastSegment = m_firstValid;
    computeDerivedData();
}

void KeyframeSequence::computeDerivedData() {
    if (m_interpolation == SPLINE) {
        computeTangents();
    } else if (m_interpolation == SQUAD) {
        precalculateAB();
    }
}

void KeyframeSequence::computeTangents() {
    jint i = m_firstValid;
    do {
        const float* before = keyframe(keyframeBefore(i));
        const float* after = keyframe(keyframeAfter(i));
        const float in = incomingTangentScale(i);
        const float out = outgoingTangentScale(i);
        for (jint c = 0; c < m_components; ++c) {
            const float difference = (after[c] - before[c]) * 0.5f;
            m_inTangents[static_cast<std::size_t>(i * m_components + c)] = difference * in;
            m_outTangents[static_cast<std::size_t>(i * m_components + c)] = difference * out;
        }
        i = keyframeAfter(i);
    } while (i != m_firstValid);
}

void KeyframeSequence::precalculateAB() {
    jint i = m_firstValid;
    do {
        const Quat4f q = quaternion(i);
        Quat4f lp;
        lp.logDiff(quaternion(keyframeBefore(i)), q);
        Quat4f ln;
        ln.logDiff(q, quaternion(keyframeAfter(i)));
        Quat4f t = lp;
        t.add(ln);
        t.mul(0.5f);

        Quat4f outgoing = t;
        outgoing.mul(outgoingTangentScale(i));
        outgoing.sub(ln);
        outgoing.mul(0.5f);
        Quat4f exponent;
        exponent.exp(outgoing);
        Quat4f a = q;
        a.mul(exponent);

        Quat4f incoming = t;
        incoming.mul(incomingTangentScale(i));
        Quat4f difference = lp;
        difference.sub(incoming);
        difference.mul(0.5f);
        exponent.exp(difference);
        Quat4f b = q;
        b.mul(exponent);

        m_a[static_cast<std::size_t>(i)] = a;
        m_b[static_cast<std::size_t>(i)] = b;
        i = keyframeAfter(i);
    } while (i != m_firstValid);
}

jint KeyframeSequence::getSample(jfloat t, std::span<float> sample) {
    if (sample.size() < static_cast<std::size_t>(m_components)) {
        throw IllegalArgumentException("sample array has fewer than " +
                                       String::valueOf(m_components) + " components");
    }
    if (m_dirty) {
        validate();
    }
    const float firstTime = static_cast<float>(m_times[static_cast<std::size_t>(m_firstValid)]);
    float local = t;
    if (m_closed) {
        const auto duration = static_cast<float>(m_duration);
        local = remainder(t, duration);
        if (t < 0) {
            local += duration;
        }
        if (local < firstTime) {
            local += duration;
        }
    } else if (t < firstTime) {
        std::copy_n(keyframe(m_firstValid), m_components, sample.begin());
        return truncateToInt(firstTime - t);
    } else if (t >= static_cast<float>(m_times[static_cast<std::size_t>(m_lastValid)])) {
        std::copy_n(keyframe(m_lastValid), m_components, sample.begin());
        return VALID_FOREVER;
    }
    const jint i = findSegment(local);
    const float d = local - static_cast<float>(m_times[static_cast<std::size_t>(i)]);
    if (d < Defs::EPSILON || m_interpolation == STEP) {
        std::copy_n(keyframe(i), m_components, sample.begin());
        return m_interpolation == STEP ? truncateToInt(static_cast<float>(timeDelta(i)) - d) : 1;
    }
    interpolate(i, keyframeAfter(i), d / static_cast<float>(timeDelta(i)), sample);
    return 1;
}

// The keyframe the segment containing `time` starts at: the first keyframe of the valid range
// whose successor lies after `time`, or lastValid. Times never decrease along the valid range,
// so the segment of the previous sample can be checked first; animation mostly moves forward
// within one segment.
jint KeyframeSequence::findSegment(float time) {
    const auto timeOf = [this](jint i) {
        return static_cast<float>(m_times[static_cast<std::size_t>(i)]);
    };
    const auto following = [this](jint i) { return i == m_keyframes - 1 ? 0 : i + 1; };
    const jint cached = m_lastSegment;
    if (timeOf(cached) <= time && (cached == m_lastValid || timeOf(following(cached)) > time)) {
        return cached;
    }
    jint i = m_firstValid;
    while (i != m_lastValid && timeOf(following(i)) <= time) {
        i = following(i);
    }
    m_lastSegment = i;
    return i;
}

void KeyframeSequence::checkQuaternionSizes(std::span<float> sample) const {
    if (sample.size() != 4) {
        throw java::lang::InternalError("Invalid keyframe type");
    }
    if (m_components != 4) {
        throw java::lang::InternalError("Invalid number of components for quaternion");
    }
}

void KeyframeSequence::interpolate(jint i, jint j, float s, std::span<float> sample) const {
    const float* vi = keyframe(i);
    const float* vj = keyframe(j);
    const std::size_t count = std::min(sample.size(), static_cast<std::size_t>(m_components));
    switch (m_interpolation) {
    case LINEAR:
        for (std::size_t c = 0; c < count; ++c) {
            sample[c] = vi[c] + (vj[c] - vi[c]) * s;
        }
        break;
    case SLERP:
    case SQUAD: {
        checkQuaternionSizes(sample);
        Quat4f result;
        result.slerp(s, quaternion(i), quaternion(j));
        if (m_interpolation == SQUAD) {
            Quat4f control;
            control.slerp(s, m_a[static_cast<std::size_t>(i)], m_b[static_cast<std::size_t>(j)]);
            const Quat4f outer = result;
            result.slerp(2.0f * s * (1.0f - s), outer, control);
        }
        sample[0] = result.x;
        sample[1] = result.y;
        sample[2] = result.z;
        sample[3] = result.w;
        break;
    }
    case SPLINE: {
        const float s2 = s * s;
        const float s3 = s2 * s;
        const float h00 = 2 * s3 - 3 * s2 + 1;
        const float h01 = 3 * s2 - 2 * s3;
        const float h10 = s3 - 2 * s2 + s;
        const float h11 = s3 - s2;
        const float* out = m_outTangents.data() + i * m_components;
        const float* in = m_inTangents.data() + j * m_components;
        for (std::size_t c = 0; c < count; ++c) {
            sample[c] = h00 * vi[c] + h01 * vj[c] + h10 * out[c] + h11 * in[c];
        }
        break;
    }
    default:
        throw java::lang::InternalError("Invalid type for interpolation!");
    }
}

std::shared_ptr<Object3D> KeyframeSequence::createClone() const {
    auto clone = std::make_shared<KeyframeSequence>(m_keyframes, m_components, m_interpolation);
    clone->copy(*this);
    clone->m_values = m_values;
    clone->m_times = m_times;
    clone->m_duration = m_duration;
    clone->m_closed = m_closed;
    clone->m_firstValid = m_firstValid;
    clone->m_lastValid = m_lastValid;
    return clone;
}

} // namespace javax::microedition::m3g
