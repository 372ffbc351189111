// Vec4f arithmetic. Every operation works on all four components unless its name says
// otherwise (cross, length).
#include "m3g/Vec4f.h"

#include "m3g/Debug.h"
#include "m3g/Defs.h"

#include <cstdio>

namespace javax::microedition::m3g {

// Component-wise arithmetic that overwrites the vector it is called on. The two-operand forms
// compute all their results before storing them through set, so an operand may be the destination
// itself.
void Vec4f::set(float x_, float y_, float z_, float w_) {
    x = x_;
    y = y_;
    z = z_;
    w = w_;
}

void Vec4f::add(const Vec4f& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    w += v.w;
}

void Vec4f::sub(const Vec4f& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    w -= v.w;
}

void Vec4f::sub(const Vec4f& a, const Vec4f& b) {
    set(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}

void Vec4f::mul(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
}

void Vec4f::cross(const Vec4f& a, const Vec4f& b) {
    set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0);
}

float Vec4f::length() const {
    return sqrtf64(x * x + y * y + z * z);
}

// The threshold applies to the squared length, and w counts towards it: a position with w = 1 is
// scaled by its four-component length, not by that of x, y, z.
bool Vec4f::normalize() {
    const float squared = x * x + y * y + z * z + w * w;
    if (squared < Defs::EPSILON) {
        return false;
    }
    mul(1.0f / sqrtf64(squared));
    return true;
}

void Vec4f::debugPrint() const {
    std::printf("(%s, %s, %s, %s)", Debug::floatText(x).c_str(), Debug::floatText(y).c_str(),
                Debug::floatText(z).c_str(), Debug::floatText(w).c_str());
}

} // namespace javax::microedition::m3g
