// KeyframeSequence's sampling: validation, the five interpolations at the position its
// timeline locates, and the spline tangents and squad control points derived at validation.
#include "m3g/KeyframeSequence.h"

#include "m3g/Defs.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::IllegalArgumentException;
using java::lang::IllegalStateException;
using java::lang::String;

KeyframeSequence::KeyframeSequence(jint numKeyframes, jint numComponents, jint interpolation)
    : m_keyframes(numKeyframes), m_components(numComponents), m_interpolation(interpolation),
      m_lastValid(numKeyframes - 1) {
    // This range test relies on the interpolation constants being consecutive from LINEAR to STEP.
    // The valid range starts out ending at the last keyframe.
    if (numKeyframes <= 0 || numComponents <= 0 || interpolation < LINEAR || interpolation > STEP) {
        throw IllegalArgumentException("keyframes " + String::valueOf(numKeyframes) +
                                       ", components " + String::valueOf(numComponents) +
                                       ", interpolation " + String::valueOf(interpolation));
    }
    if ((interpolation == SLERP || interpolation == SQUAD) && numComponents != 4) {
        throw IllegalArgumentException("quaternion interpolation needs 4 components");
    }
    // Values lie in one flat array, with keyframe i starting at i times the component count.
    // Tangents and control points take memory only for the interpolation that uses them.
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
    // The quaternion interpolations work on rotations, which need unit length, so the value is
    // normalised once here: (0, 0, 0, 2) is stored as (0, 0, 0, 1). Reading the keyframe back
    // gives the normalised value, not the one passed in.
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
    // The order of the times is not tested here but at validation, so keyframes can be set in any
    // order.
    m_dirty = true;
    animationSetupChanged();
}

// first may be greater than last, and the range then wraps past the end of the table: with 6
// keyframes, 4..1 means 4, 5, 0, 1.
void KeyframeSequence::setValidRange(jint first, jint last) {
    if (first < 0 || first >= m_keyframes || last < 0 || last >= m_keyframes) {
        throw java::lang::IndexOutOfBoundsException("valid range " + String::valueOf(first) + ".." +
                                                    String::valueOf(last));
    }
    m_firstValid = first;
    m_lastValid = last;
    m_dirty = true;
    animationSetupChanged();
}

void KeyframeSequence::setDuration(jint duration) {
    if (duration <= 0) {
        throw IllegalArgumentException("duration " + String::valueOf(duration));
    }
    m_duration = duration;
    // The cursor carries a position from one sample to the next. One found under the old duration
    // must not be reused.
    m_cursor = {};
    animationSetupChanged();
}

void KeyframeSequence::setRepeatMode(jint mode) {
    if (mode != CONSTANT && mode != LOOP) {
        throw IllegalArgumentException("repeat mode " + String::valueOf(mode));
    }
    m_closed = mode == LOOP;
    // Whether the sequence is closed decides the tangent scales at its two ends, so the derived
    // data must follow the mode. A dirty sequence can wait, since validation derives the data
    // anyway.
    if (!m_dirty) {
        computeDerivedData();
    }
    animationSetupChanged();
}

std::span<const float> KeyframeSequence::getKeyframeValue(jint index) const {
    if (index < 0 || index >= m_keyframes) {
        throw java::lang::IndexOutOfBoundsException("keyframe index " + String::valueOf(index));
    }
    // The span looks into the sequence's own storage, so it must not outlive the sequence.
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

// The two scales correct the tangents for uneven keyframe spacing. With a delta of 100 before key
// i and 300 after it, the incoming scale is 2 × 300 / 400 = 1.5 and the outgoing one 2 × 100 / 400
// = 0.5. Even spacing gives 1 for both.
float KeyframeSequence::incomingTangentScale(jint i) const {
    if (!m_closed && (i == m_firstValid || i == m_lastValid)) {
        return 0;
    }
    const jint before = timeline().delta(timeline().before(i));
    const jint delta = timeline().delta(i);
    return 2.0f * static_cast<float>(delta) / static_cast<float>(before + delta);
}

float KeyframeSequence::outgoingTangentScale(jint i) const {
    // An open sequence has no neighbour beyond its ends, so the tangents there become zero.
    if (!m_closed && (i == m_firstValid || i == m_lastValid)) {
        return 0;
    }
    const jint before = timeline().delta(timeline().before(i));
    const jint delta = timeline().delta(i);
    return 2.0f * static_cast<float>(before) / static_cast<float>(before + delta);
}

void KeyframeSequence::validate() {
    if (m_duration <= 0) {
        throw IllegalStateException("keyframe sequence has no duration");
    }
    // With first equal to last, the loop below would go round the whole table before stopping, so
    // a range of one keyframe skips it.
    if (m_firstValid != m_lastValid) {
        jint i = m_firstValid;
        jint next;
        do {
            // Stepping past the last keyframe goes on at 0, so a wrapped range is checked in
            // playing order. Equal neighbouring times pass, while times of 0, 500, 400 fail at
            // keyframe 2.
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
    // The flag is cleared only after the checks pass. A sequence that fails stays dirty and is
    // checked again at the next sample.
    m_dirty = false;
    m_cursor = {};
    computeDerivedData();
}

void KeyframeSequence::computeDerivedData() {
    if (m_interpolation == SPLINE) {
        computeTangents();
    } else if (m_interpolation == SQUAD) {
        precalculateAB();
    }
}

// Each tangent is half the difference between the neighbouring values, times the scale for its
// side. Neighbours of 2 and 10 give 4, which scales of 1.5 and 0.5 turn into an incoming 6 and an
// outgoing 2. The loop ends when the timeline leads back to the first valid keyframe, so keyframes
// outside the range are not updated.
void KeyframeSequence::computeTangents() {
    jint i = m_firstValid;
    do {
        const float* before = keyframe(timeline().before(i));
        const float* after = keyframe(timeline().after(i));
        const float in = incomingTangentScale(i);
        const float out = outgoingTangentScale(i);
        for (jint c = 0; c < m_components; ++c) {
            const float difference = (after[c] - before[c]) * 0.5f;
            m_inTangents[static_cast<std::size_t>(i * m_components + c)] = difference * in;
            m_outTangents[static_cast<std::size_t>(i * m_components + c)] = difference * out;
        }
        i = timeline().after(i);
    } while (i != m_firstValid);
}

// Derives two control rotations for each key: m_a is used when the key begins a segment and m_b
// when it ends one. lp and ln are the logarithmic differences from the previous key and to the
// next, and their mean t acts as the tangent at the key.
void KeyframeSequence::precalculateAB() {
    jint i = m_firstValid;
    do {
        const Quat4f q = quaternion(i);
        Quat4f lp;
        lp.logDiff(quaternion(timeline().before(i)), q);
        Quat4f ln;
        ln.logDiff(q, quaternion(timeline().after(i)));
        Quat4f t = lp;
        t.add(ln);
        t.mul(0.5f);

        // This is (t × outgoing scale - ln) / 2, and the incoming side below is (lp - t × incoming
        // scale) / 2. With even spacing both come to (lp - ln) / 4, so a and b are equal there. At
        // the ends of an open sequence the scales are 0, leaving -ln / 2 and lp / 2.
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
        i = timeline().after(i);
    } while (i != m_firstValid);
}

// Lets a caller find out whether the sequence can be sampled without handling an exception. Only
// the IllegalStateException of a failed validation becomes false, and the next call tries again.
bool KeyframeSequence::prepareSampling() {
    if (m_dirty) {
        try {
            validate();
        } catch (const IllegalStateException&) {
            return false;
        }
    }
    return true;
}

jint KeyframeSequence::getSample(jfloat t, std::span<float> sample) {
    if (sample.size() < static_cast<std::size_t>(m_components)) {
        throw IllegalArgumentException("sample array has fewer than " +
                                       String::valueOf(m_components) + " components");
    }
    // Validation has to run before the lookup, because it resets the cursor and derives the
    // tangents or control points that interpolate reads. Here, unlike in prepareSampling, its
    // exception reaches the caller.
    if (m_dirty) {
        validate();
    }
    const KeyframeTimeline::Position at = timeline().locate(t, m_interpolation == STEP, m_cursor);
    // When the position is not between two keyframes, the stored value is copied as it is. STEP
    // depends on this branch, since interpolate has no case for it and would throw.
    if (at.between) {
        interpolate(at.key, at.next, at.s, sample);
    } else {
        std::copy_n(keyframe(at.key), m_components, sample.begin());
    }
    return at.validity;
}

// getSample accepts a span longer than the component count, but quaternion interpolation wants
// exactly four elements.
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
    // Elements of the sample beyond the component count are left untouched.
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
            // The weight 2s(1 - s) is 0 at both ends, so the curve passes through the keyframes
            // themselves, and it peaks at 0.5 midway, where the control rotations pull hardest.
            // The copy in outer keeps the first result as an input while result is written.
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
        // These are the cubic Hermite weights. At s = 0.5 they are 0.5, 0.5, 0.125 and -0.125, so
        // values 0 and 8 with an outgoing tangent of 2 and an incoming tangent of 6 give 4 + 0.25
        // - 0.75 = 3.5. The segment leaves i by its outgoing tangent and enters j by its incoming
        // one.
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
    // The constructor sizes the arrays for the interpolation type. Tangents and control points are
    // not copied, as they can be derived again from the values, times and range that are.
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
