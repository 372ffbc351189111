// A mutable 4-component float vector: positions (w = 1) and directions (w = 0) of the 3D
// classes. Arithmetic is single precision; the square root is taken in double.
#pragma once

namespace javax::microedition::m3g {

struct Vec4f {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    Vec4f() = default;
    Vec4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    void set(float x_, float y_, float z_, float w_);
    void set(const Vec4f& v) { *this = v; }
    void add(const Vec4f& v);
    void sub(const Vec4f& v);
    void sub(const Vec4f& a, const Vec4f& b);
    void mul(float s);
    float dot(const Vec4f& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    // this = a × b over x, y, z; w = 0.
    void cross(const Vec4f& a, const Vec4f& b);
    // Length of x, y, z; w is ignored.
    float length() const;
    // Scales all four components to unit length; false (and unchanged) when the squared
    // four-component length is below EPSILON.
    bool normalize();
    // "(x, y, z, w)" on standard output without a line end.
    void debugPrint() const;
};

} // namespace javax::microedition::m3g
