// Quaternion arithmetic in single precision with double-precision square roots and
// trigonometry rounded to float.
#include "m3g/Quat4f.h"

#include "m3g/Defs.h"
#include "m3g/Vec4f.h"

#include <cmath>
#include <cstdio>

namespace javax::microedition::m3g {

namespace {

// Does the arithmetic for rotations and for interpolating between them: products, axis and angle
// conversion, exponential, logarithm and spherical blends. Results are built in a temporary and
// then assigned, so an operand may be the target itself. The larger operations rest on the smaller
// ones: squad() on three slerps, logDiff() on conjugate, product and logarithm, setRotation() on
// setAngleAxis(). Lengths too small to divide by are caught with Defs::EPSILON.
float sinf64(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float cosf64(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float acosf64(float x) {
    return static_cast<float>(std::acos(static_cast<double>(x)));
}

} // namespace

void Quat4f::set(const java::lang::Array<jfloat>& values) {
    if (values.length() != 4) {
        throw java::lang::InternalError("Invalid number of components for quaternion");
    }
    *this = Quat4f(values[0], values[1], values[2], values[3]);
}

void Quat4f::add(const Quat4f& q) {
    *this = Quat4f(x + q.x, y + q.y, z + q.z, w + q.w);
}

void Quat4f::sub(const Quat4f& q) {
    *this = Quat4f(x - q.x, y - q.y, z - q.z, w - q.w);
}

void Quat4f::mul(float s) {
    *this = Quat4f(x * s, y * s, z * s, w * s);
}

// The product this * q, in which the order matters: (1, 0, 0, 0) times (0, 1, 0, 0) gives (0, 0,
// 1, 0), the other way round (0, 0, -1, 0).
void Quat4f::mul(const Quat4f& q) {
    *this = Quat4f(w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                   w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z);
}

void Quat4f::conjugate(const Quat4f& q) {
    *this = Quat4f(-q.x, -q.y, -q.z, q.w);
}

void Quat4f::normalize() {
    const float squared = x * x + y * y + z * z + w * w;
    // Compares the squared length, not the length; NaN fails the test too and ends as the
    // identity.
    if (squared > Defs::EPSILON) {
        const float length = sqrtf64(squared);
        *this = Quat4f(x / length, y / length, z / length, w / length);
    } else {
        setIdentity();
    }
}

// A quaternion and its negative are the same rotation, so flipping the sign changes only the way a
// following slerp() takes, to the shorter arc.
void Quat4f::pickClosest(const Quat4f& q) {
    if (dot(q) < 0) {
        mul(-1.0f);
    }
}

void Quat4f::setAngleAxis(float angleDegrees, float ax, float ay, float az) {
    const float squared = ax * ax + ay * ay + az * az;
    // A short non-zero axis is used as it is; NaN fails the comparison and is scaled.
    if (!(squared < Defs::EPSILON)) {
        const float inverse = 1.0f / sqrtf64(squared);
        ax *= inverse;
        ay *= inverse;
        az *= inverse;
    }
    // A quaternion carries half the angle: 90 degrees about z gives (0, 0, 0.7071, 0.7071).
    const float half = angleDegrees * 0.5f * Defs::DEG2RAD;
    const float s = sinf64(half);
    *this = Quat4f(ax * s, ay * s, az * s, cosf64(half));
}

void Quat4f::getAngleAxis(float* out) const {
    const float s = sqrtf64(x * x + y * y + z * z);
    if (s > Defs::EPSILON) {
        out[1] = x / s;
        out[2] = y / s;
        out[3] = z / s;
    } else {
        // Without a rotation there is no axis to recover, so z stands in and the caller still gets
        // a unit vector.
        out[1] = 0;
        out[2] = 0;
        out[3] = 1;
    }
    // The factor is 2 * 180 / pi, undoing the half angle: w = 0.7071 gives 0.7854 and so 90
    // degrees. A w outside -1 to 1 would give NaN.
    out[0] = acosf64(w) * 114.59156f;
}

// The reverse of log() for unit quaternions; q.w is ignored.
void Quat4f::exp(const Quat4f& q) {
    const float theta = sqrtf64(q.x * q.x + q.y * q.y + q.z * q.z);
    if (theta > Defs::EPSILON) {
        const float s = sinf64(theta) / theta;
        *this = Quat4f(q.x * s, q.y * s, q.z * s, cosf64(theta));
    } else {
        setIdentity();
    }
}

void Quat4f::log() {
    const float s = sqrtf64(x * x + y * y + z * z);
    if (s > Defs::EPSILON) {
        // atan2 uses the ratio of s to w, so the quaternion's length cancels out and a w rounded
        // slightly above 1 does no harm, as it would with acos.
        const float scale =
            static_cast<float>(std::atan2(static_cast<double>(s), static_cast<double>(w))) / s;
        *this = Quat4f(x * scale, y * scale, z * scale, 0);
    } else {
        *this = Quat4f(0, 0, 0, 0);
    }
}

// The logarithm of conjugate(a) * b, the step that leads from a to b; equal unit quaternions give
// zero.
void Quat4f::logDiff(const Quat4f& a, const Quat4f& b) {
    Quat4f difference;
    difference.conjugate(a);
    difference.mul(b);
    difference.log();
    *this = difference;
}

void Quat4f::slerp(float t, const Quat4f& p, const Quat4f& q) {
    const float c = p.dot(q);
    // For q close to -p, omega nears pi and sigma nears 0, so the weights below could not be
    // divided out.
    if (1.0f + c > Defs::EPSILON) {
        float a = 1.0f - t;
        float b = t;
        // For nearly equal p and q sigma is close to 0 as well; the linear weights 1 - t and t
        // then serve as they are.
        if (1.0f - c > Defs::EPSILON) {
            const float omega = acosf64(c);
            const float sigma = sinf64(omega);
            a = sinf64((1.0f - t) * omega) / sigma;
            b = sinf64(t * omega) / sigma;
        }
        *this = Quat4f(a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z, a * p.w + b * q.w);
    } else {
        const Quat4f perpendicular(-p.y, p.x, -p.w, p.z);
        const float a = sinf64((1.0f - t) * Defs::HALF_PI);
        const float b = sinf64(t * Defs::HALF_PI);
        *this = Quat4f(a * p.x + b * perpendicular.x, a * p.y + b * perpendicular.y,
                       a * p.z + b * perpendicular.z, p.z);
    }
}

void Quat4f::squad(float t, const Quat4f& p, const Quat4f& a, const Quat4f& b, const Quat4f& q) {
    Quat4f outer;
    outer.slerp(t, p, q);
    Quat4f inner;
    inner.slerp(t, a, b);
    // The weight is 0 at t = 0 and t = 1, so the curve passes through p and q, and peaks at 0.5 in
    // the middle, where a and b pull most.
    slerp(2.0f * t * (1.0f - t), outer, inner);
}

namespace {

// The unit vector of `direction` with its component along `up` removed.
void removeComponentAlong(Vec4f& direction, const Vec4f& upDirection) {
    Vec4f up = upDirection;
    up.normalize();
    direction.normalize();
    Vec4f along = up;
    along.mul(direction.dot(up));
    // What remains is generally shorter than 1, so setRotation() normalizes it again: (0.6, 0.8,
    // 0) with up along y leaves (0.6, 0, 0).
    direction.sub(along);
}

// An axis perpendicular to unit vector a: the unit axis of a's smallest component, made
// perpendicular to a.
Vec4f perpendicularAxis(const Vec4f& a) {
    const float ax = std::fabs(a.x);
    const float ay = std::fabs(a.y);
    const float az = std::fabs(a.z);
    Vec4f axis;
    // The axis of the smallest component is the one furthest from a's direction, so subtracting
    // the projection cannot cancel it.
    if (ax <= ay && ax <= az) {
        axis = Defs::X_AXIS;
    } else if (ay < ax && ay <= az) {
        axis = Defs::Y_AXIS;
    } else {
        axis = Defs::Z_AXIS;
    }
    Vec4f projection = a;
    projection.mul(axis.dot(a));
    axis.sub(projection);
    return axis;
}

} // namespace

void Quat4f::setRotation(const Vec4f& from, const Vec4f& to, const Vec4f* up) {
    if (from.w != 0 || to.w != 0) {
        throw java::lang::InternalError();
    }
    Vec4f a = from;
    Vec4f b = to;
    if (up != nullptr) {
        removeComponentAlong(a, *up);
        removeComponentAlong(b, *up);
    }
    // Also the way out when a direction runs along up and nothing is left of it.
    if (!a.normalize() || !b.normalize()) {
        setIdentity();
        return;
    }
    const float d = a.dot(b);
    // Nearly parallel vectors, under about 0.26 degrees apart, have a cross product too short to
    // give a reliable axis.
    if (d > 0.99999f) {
        setIdentity();
    } else if (d < -0.99999f) {
        // Opposite vectors leave the axis open. With up given both are perpendicular to it, so a
        // half turn about up joins them.
        const Vec4f axis = up != nullptr ? *up : perpendicularAxis(a);
        setAngleAxis(180.0f, axis.x, axis.y, axis.z);
    } else {
        Vec4f axis;
        axis.cross(a, b);
        // The cross product is not of unit length; setAngleAxis() scales it and expects degrees.
        setAngleAxis(acosf64(d) / Defs::DEG2RAD, axis.x, axis.y, axis.z);
    }
}

void Quat4f::print() const {
    // Prints thousandths cut to integers: 0.7071 shows as 707.
    std::printf("(%d %d %d %d)", truncateToInt(x * 1000), truncateToInt(y * 1000),
                truncateToInt(z * 1000), truncateToInt(w * 1000));
}

} // namespace javax::microedition::m3g
