// The 3D classes' numeric helpers. Colour conversions round to nearest; the triangle test is
// Möller–Trumbore without back-face culling.
#include "m3g/Util.h"

#include "m3g/Defs.h"
#include "m3g/Vec4f.h"

#include <algorithm>

namespace javax::microedition::m3g {

// Stateless arithmetic shared by the 3D classes: limiting values, packing and unpacking colours,
// and intersecting rectangles and triangles. Packing a colour goes through the clamp and a
// rounding step, so out-of-range floats saturate instead of spilling into a neighbouring channel.
// Results with several parts go to storage that the caller provides.
float Util::clamp(float x) {
    if (x < 0) {
        return 0;
    }
    return x > 1 ? 1 : x;
}

float Util::clamp(float x, float lo, float hi) {
    if (x < lo) {
        return lo;
    }
    return hi < x ? hi : x;
}

int Util::clamp(int x, int lo, int hi) {
    if (x < lo) {
        return lo;
    }
    return hi < x ? hi : x;
}

void Util::getFloatColor(jint argb, float factor, float* out) {
    const auto component = [&](int shift) {
        // The mask drops the sign bits that shifting a negative argb brings in, as happens for
        // alpha 0x80 and above.
        return static_cast<float>((argb >> shift) & 0xFF) * factor / 255.0f;
    };
    out[0] = component(16);
    out[1] = component(8);
    out[2] = component(0);
    out[3] = component(24);
}

namespace {

// Adding 0.5 before truncation rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
int toByte(float value) {
    return truncateToInt(Util::clamp(value) * 255.0f + 0.5f);
}

} // namespace

jint Util::getIntColor(const float* color, int count) {
    // A single float is an alpha over white: 0.5 gives 0x80FFFFFF.
    if (count == 1) {
        return static_cast<jint>((static_cast<unsigned>(toByte(color[0])) << 24) | 0xFFFFFFu);
    }
    const int alpha = count >= 4 ? toByte(color[3]) : 255;
    return static_cast<jint>(
        (static_cast<unsigned>(alpha) << 24) | (static_cast<unsigned>(toByte(color[0])) << 16) |
        (static_cast<unsigned>(toByte(color[1])) << 8) | static_cast<unsigned>(toByte(color[2])));
}

bool Util::intersectRectangle(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2,
                              int* out) {
    const int x = std::max(x1, x2);
    const int w = std::min(x1 + w1, x2 + w2) - x;
    // Rectangles that only touch give a width of 0 and still count as intersecting. When the
    // height test below fails, out[0] and out[2] have already been overwritten.
    if (w < 0) {
        return false;
    }
    out[0] = x;
    out[2] = w;
    const int y = std::max(y1, y2);
    const int h = std::min(y1 + h1, y2 + h2) - y;
    if (h < 0) {
        return false;
    }
    out[1] = y;
    out[3] = h;
    return true;
}

// Each dot product here has a cross product as one operand, whose w is 0, so the w of points and
// direction has no influence.
bool Util::intersectTriangle(const Vec4f& origin, const Vec4f& direction, const Vec4f& v0,
                             const Vec4f& v1, const Vec4f& v2, Vec4f& out) {
    Vec4f e1;
    e1.sub(v1, v0);
    Vec4f e2;
    e2.sub(v2, v0);
    Vec4f p;
    p.cross(direction, e2);
    const float det = e1.dot(p);
    // A determinant near 0 means that the ray runs parallel to the triangle's plane or that the
    // triangle is degenerate. Both signs pass, so either side can be hit.
    if (det > -1e-5f && det < 1e-5f) {
        return false;
    }
    const float inverse = 1.0f / det;
    Vec4f t;
    t.sub(origin, v0);
    const float u = t.dot(p) * inverse;
    if (u < 0 || u > 1) {
        return false;
    }
    Vec4f q;
    q.cross(t, e1);
    const float v = direction.dot(q) * inverse;
    if (v < 0 || u + v > 1) {
        return false;
    }
    // t is measured in lengths of direction and may be negative for a triangle behind the origin;
    // the caller has to test it.
    out.x = e2.dot(q) * inverse;
    out.y = u;
    out.z = v;
    return true;
}

// The half is added away from zero: 2.5 gives 3 and -2.5 gives -3.
int Util::roundToInt(float x) {
    return truncateToInt(x < 0 ? x - 0.5f : x + 0.5f);
}

void Util::byteToFloat(float* dst, const java::lang::Array<jbyte>& src) {
    for (jint i = 0; i < src.length(); ++i) {
        dst[i] = static_cast<float>(b2ub(src.data()[i]));
    }
}

} // namespace javax::microedition::m3g
