// KeyframeTimeline: where a time falls among the keyframe times of a sequence: the loop wrap,
// the hold before and after the valid range, and the segment search. A view of times stored
// elsewhere: the sequence's own, or the copy that a world's animation plan keeps packed
// beside its other tracks. Inline: every animated track locates its time at every animate().
#pragma once

#include "java/lang/types.h"
#include "m3g/Defs.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace javax::microedition::m3g {

struct KeyframeTimeline {
    const jint* times;
    jint keyframes;
    jint firstValid;
    jint lastValid;
    jint duration;
    bool closed; // LOOP

    // Where a time falls: the value is keyframe `key`'s own, or (between) the fraction `s` of
    // the way from `key` to `next`. It holds for `validity` (1: it changes continuously).
    struct Position {
        jint key;
        jint next;
        float s;
        bool between;
        jint validity;
    };

    // Where the previous time of a curve fell: animation mostly moves forward within one
    // segment of one loop period, so the next time is looked for there first, and what
    // sampling needs of that segment is kept. Belongs to one set of times, valid range and
    // duration: it starts over when any of them changes.
    struct Cursor {
        jint periodStart = 0;
        jint segment = 0; // the keyframe it starts at
        jint next = 0;    // the keyframe it ends at
        float start = 1;  // its local times, [start, end); none before the first search
        float end = 0;
        float span = 0; // its length, as the division takes it
    };

    Position locate(float t, bool step, Cursor& cursor) const {
        const float firstTime = timeOf(firstValid);
        float local = t;
        if (closed) {
            local = loopTime(t, cursor);
            if (local < firstTime) {
                local += static_cast<float>(duration);
            }
        } else if (t < firstTime) {
            return {firstValid, firstValid, 0, false, truncateToInt(firstTime - t)};
        } else if (t >= timeOf(lastValid)) {
            return {lastValid, lastValid, 0, false, 0x7FFFFFFF};
        }
        if (!(cursor.start <= local && local < cursor.end)) {
            findSegment(local, cursor);
        }
        const jint i = cursor.segment;
        const float d = local - cursor.start;
        if (d < Defs::EPSILON || step) {
            return {i, i, 0, false, step ? truncateToInt(cursor.span - d) : 1};
        }
        return {i, cursor.next, d / cursor.span, true, 1};
    }

    // The keyframe after i along the valid range, wrapping at its end.
    jint after(jint i) const {
        if (i == lastValid) {
            return firstValid;
        }
        return following(i);
    }
    jint before(jint i) const {
        if (i == firstValid) {
            return lastValid;
        }
        return i == 0 ? keyframes - 1 : i - 1;
    }
    // The time from keyframe i to the next; from the last valid one, to the first valid one
    // a duration later.
    jint delta(jint i) const {
        if (i == lastValid) {
            return duration - times[lastValid] + times[firstValid];
        }
        return times[following(i)] - times[i];
    }

private:
    float timeOf(jint i) const { return static_cast<float>(times[i]); }
    jint following(jint i) const { return i == keyframes - 1 ? 0 : i + 1; }

    // Points the cursor at the segment containing `time`: the one starting at the first
    // keyframe of the valid range whose successor lies after `time`, or at lastValid. Times
    // never decrease along the valid range, so that is the one non-empty segment holding it.
    void findSegment(float time, Cursor& cursor) const {
        jint i = firstValid;
        while (i != lastValid && timeOf(following(i)) <= time) {
            i = following(i);
        }
        cursor.segment = i;
        cursor.next = after(i);
        cursor.start = timeOf(i);
        cursor.end = i == lastValid ? std::numeric_limits<float>::infinity() : timeOf(following(i));
        cursor.span = static_cast<float>(delta(i));
    }

    // Where t falls in its loop period, in [0, duration]. An integral, non-negative time (the
    // usual case: world times are integers) still in the cursor's period skips the division,
    // the slowest step of a sample; durations beyond float's integers keep to the float
    // remainder, which sees the duration rounded.
    float loopTime(float t, Cursor& cursor) const {
        constexpr jint kExactFloatIntegers = 1 << 24;
        constexpr float kIntRange = 2147483648.0f;
        if (t >= 0 && t < kIntRange && duration <= kExactFloatIntegers) {
            const auto whole = static_cast<jint>(t);
            if (static_cast<float>(whole) == t) {
                if (static_cast<std::uint32_t>(whole - cursor.periodStart) >=
                    static_cast<std::uint32_t>(duration)) {
                    cursor.periodStart = whole - whole % duration;
                }
                return static_cast<float>(whole - cursor.periodStart);
            }
        }
        const auto period = static_cast<float>(duration);
        float local = remainder(t, period);
        if (t < 0) {
            local += period;
        }
        return local;
    }

    // The remainder of t / divisor truncated towards zero, as fmod gives it; integral times
    // take the much cheaper integer path, in 32 bits where both fit (a 64-bit division takes
    // several times as long).
    static float remainder(float t, float divisor) {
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
};

} // namespace javax::microedition::m3g
