// Constants shared by the 3D classes: the small-value threshold, angle factors and the
// unit vectors that alignment and picking refer to.
#pragma once

#include "m3g/Vec4f.h"

namespace javax::microedition::m3g {

struct Defs {
    static constexpr float EPSILON = 1e-5f;
    static constexpr float DEG2RAD = 0.017453292f;
    static constexpr float HALF_PI = 1.5707964f;
    // The renderer's texture units and largest texture side.
    static constexpr int NUM_TEXTURE_UNITS = 2;
    static constexpr int MAX_TEXTURE_DIMENSION = 256;
    // Shared read-only vectors; nobody may modify them.
    static const Vec4f ORIGIN;
    static const Vec4f X_AXIS;
    static const Vec4f Y_AXIS;
    static const Vec4f Z_AXIS;
};

inline const Vec4f Defs::ORIGIN{0, 0, 0, 1};
inline const Vec4f Defs::X_AXIS{1, 0, 0, 0};
inline const Vec4f Defs::Y_AXIS{0, 1, 0, 0};
inline const Vec4f Defs::Z_AXIS{0, 0, 1, 0};

// Square roots and trigonometry are evaluated in double precision and rounded to float, so
// that results do not depend on the float variants of the C library.
inline float sqrtf64(float x) {
    return static_cast<float>(__builtin_sqrt(static_cast<double>(x)));
}

// A float converted to an integer as Java converts it: truncated, NaN gives 0, values beyond
// the integer range clamp to its ends.
inline int truncateToInt(float x) {
    if (x != x) {
        return 0;
    }
    if (x >= 2147483647.0f) {
        return 2147483647;
    }
    if (x <= -2147483648.0f) {
        return -2147483647 - 1;
    }
    return static_cast<int>(x);
}

} // namespace javax::microedition::m3g
