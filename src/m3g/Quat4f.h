// A quaternion (x, y, z vector part, w scalar part) for orientations and their
// interpolation: slerp, squad, exp/log and the rotation between two directions.
#pragma once

#include "java/lang/Array.h"

namespace javax::microedition::m3g {

struct Vec4f;

struct Quat4f {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    Quat4f() = default;
    Quat4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // From (x, y, z, w); other lengths raise InternalError.
    explicit Quat4f(const java::lang::Array<jfloat>& values) { set(values); }

    void set(const Quat4f& q) { *this = q; }
    void set(const java::lang::Array<jfloat>& values);
    void setIdentity() { *this = Quat4f(0, 0, 0, 1); }
    void add(const Quat4f& q);
    void sub(const Quat4f& q);
    void mul(float s);
    // Hamilton product: this ← this ⊗ q.
    void mul(const Quat4f& q);
    void conjugate(const Quat4f& q);
    float dot(const Quat4f& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
    // Unit length; a squared length not above EPSILON (or NaN) gives the identity.
    void normalize();
    // Negates this when it lies on the far side of q, so interpolation takes the short arc.
    void pickClosest(const Quat4f& q);
    void setAngleAxis(float angleDegrees, float ax, float ay, float az);
    // out[0] = angle in degrees, out[1..3] = unit axis.
    void getAngleAxis(float* out) const;
    void exp(const Quat4f& q);
    void log();
    // this = log(conj(a) ⊗ b)
    void logDiff(const Quat4f& a, const Quat4f& b);
    void slerp(float t, const Quat4f& p, const Quat4f& q);
    void squad(float t, const Quat4f& p, const Quat4f& a, const Quat4f& b, const Quat4f& q);
    // The rotation taking direction `from` onto `to`, optionally about `up` only.
    void setRotation(const Vec4f& from, const Vec4f& to, const Vec4f* up);
    // "(X Y Z W)" with each component × 1000 truncated, without a line end.
    void print() const;
};

} // namespace javax::microedition::m3g
