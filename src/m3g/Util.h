// Small numeric helpers of the 3D classes: clamping, colour conversion between 0xAARRGGBB
// and floats, rectangle intersection, the ray-triangle test and byte conversions.
#pragma once

#include "java/lang/Array.h"

namespace javax::microedition::m3g {

struct Vec4f;

class Util {
public:
    // x < 0 gives 0, x > 1 gives 1; NaN passes through.
    static float clamp(float x);
    static float clamp(float x, float lo, float hi);
    static int clamp(int x, int lo, int hi);
    static float clampPositive(float x) { return x < 0 ? 0 : x; }
    // out[0..3] = R, G, B, A of argb, each (component · factor) / 255.
    static void getFloatColor(jint argb, float factor, float* out);
    // 0xAARRGGBB from 1 (alpha only), 3 or 4 floats in [0, 1].
    static jint getIntColor(const float* color, int count);
    // The intersection of two rectangles into out (x, y, w, h); false when it is negative.
    static bool intersectRectangle(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2,
                                   int* out);
    // Ray against triangle; on a hit out = (t, u, v, unchanged w).
    static bool intersectTriangle(const Vec4f& origin, const Vec4f& direction, const Vec4f& v0,
                                  const Vec4f& v1, const Vec4f& v2, Vec4f& out);
    static int roundToInt(float x);
    static int b2ub(jbyte b) { return static_cast<int>(static_cast<std::uint8_t>(b)); }
    static jbyte ub2b(int v) { return static_cast<jbyte>(v > 127 ? v - 256 : v); }
    static void byteToFloat(float* dst, const java::lang::Array<jbyte>& src);
};

} // namespace javax::microedition::m3g
