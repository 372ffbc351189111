// Quat4f, Vec4f and Util: the special paths of normalization, interpolation and rotation
// between directions, and the colour and rectangle helpers.
#include "m3g/Defs.h"
#include "m3g/Quat4f.h"
#include "m3g/Util.h"
#include "m3g/Vec4f.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace javax::microedition::m3g;

namespace {

// Pins down the math helpers through fixed inputs with known answers. Quaternion results pass
// through one component-wise comparison whose tolerance defaults to 1e-6 for trigonometric
// results; a tolerance of 0 demands exact values where a special path should return constants.
// Because q and -q are not treated as equal, the sign of a result matters too. The remaining
// checks compare vectors, packed colours, rectangles and ray hits directly, and each test builds
// its own inputs.
void expectQuat(const Quat4f& q, float x, float y, float z, float w, float tolerance = 1e-6f) {
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
    EXPECT_NEAR(q.w, w, tolerance);
}

TEST(Quat4f, NormalizeOfTinyOrNaNGivesIdentity) {
    // The loop takes each quaternion by value because normalize() works in place and
    // initializer-list elements are const. A NaN left in any component would fail the comparison,
    // since NaN is not within any tolerance.
    for (Quat4f q : {Quat4f(0, 0, 0, 0), Quat4f(0.001f, 0, 0, 0), Quat4f(NAN, 0, 0, 1)}) {
        q.normalize();
        expectQuat(q, 0, 0, 0, 1, 0);
    }
    Quat4f q(0, 0, 0, 2);
    q.normalize();
    expectQuat(q, 0, 0, 0, 1, 0);
}

TEST(Quat4f, SetFromArrayNeedsExactlyFourValues) {
    Quat4f q;
    // A try block rather than EXPECT_THROW, because the message is checked as well as the type.
    // FAIL() leaves the test at once if nothing is thrown.
    try {
        q.set(java::lang::Array<jfloat>{1, 2, 3});
        FAIL() << "no exception";
    } catch (const java::lang::InternalError& e) {
        EXPECT_EQ(e.getMessage(), "Invalid number of components for quaternion");
    }
    // The rejected call wrote nothing: q still holds its default value, which is all zeros and not
    // the identity.
    expectQuat(q, 0, 0, 0, 0, 0);
}

TEST(Quat4f, SlerpEndsAndLinearBranch) {
    Quat4f p;
    p.setAngleAxis(0, 0, 0, 1);
    Quat4f q;
    q.setAngleAxis(90, 0, 0, 1);
    Quat4f r;
    r.slerp(0, p, q);
    expectQuat(r, p.x, p.y, p.z, p.w);
    r.slerp(1, p, q);
    expectQuat(r, q.x, q.y, q.z, q.w);
    // Halfway between 0 and 90 degrees is 45, so z = sin 22.5° = 0.3827. A plain linear blend
    // without normalization would give 0.7071 / 2 = 0.3536 and fail.
    r.slerp(0.5f, p, q);
    Quat4f half;
    half.setAngleAxis(45, 0, 0, 1);
    expectQuat(r, half.x, half.y, half.z, half.w);
    r.slerp(0.3f, q, q); // equal: linear blend gives q back
    expectQuat(r, q.x, q.y, q.z, q.w);
}

TEST(Quat4f, SlerpOfOppositeQuaternionsTakesThePerpendicularPath) {
    const Quat4f p(0, 0, 0, 1);
    const Quat4f q(0, 0, 0, -1);
    Quat4f r;
    // Opposite quaternions describe the same rotation, and no single shortest arc joins them. The
    // result at s = 1 is therefore the perpendicular quaternion, not q itself.
    r.slerp(1, p, q);
    // (−p.y, p.x, −p.w, p.z) = (0, 0, −1, 0); w keeps p.z = 0.
    expectQuat(r, 0, 0, -1, 0);
}

TEST(Quat4f, GetAngleAxisOfIdentityAndOfAQuarterTurn) {
    float out[4];
    // The output order is angle in degrees, then the axis. The identity has no axis of its own, so
    // z is reported, which keeps the axis a unit vector.
    Quat4f(0, 0, 0, 1).getAngleAxis(out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 1);
    Quat4f q;
    // The axis has length 2 here, yet reads back with length 1.
    q.setAngleAxis(90, 0, 2, 0);
    q.getAngleAxis(out);
    EXPECT_NEAR(out[0], 90, 1e-4);
    EXPECT_NEAR(out[2], 1, 1e-6);
}

TEST(Quat4f, ExpUndoesLog) {
    Quat4f q;
    q.setAngleAxis(70, 1, 2, 3);
    Quat4f l = q;
    l.log();
    // The logarithm of a unit quaternion is a pure vector, so w must be exactly 0 before exp()
    // takes it.
    EXPECT_EQ(l.w, 0);
    Quat4f e;
    e.exp(l);
    expectQuat(e, q.x, q.y, q.z, q.w);
}

TEST(Quat4f, SetRotationSpecialPaths) {
    Quat4f q;
    q.setRotation(Vec4f(1, 0, 0, 0), Vec4f(-1, 0, 0, 0), nullptr);
    // 180 degrees about y: x is the largest component, y and z tie and y wins.
    expectQuat(q, 0, 1, 0, 0);
    q.setRotation(Vec4f(1, 0, 0, 0), Vec4f(2, 0, 0, 0), nullptr);
    expectQuat(q, 0, 0, 0, 1, 0);
    // A zero vector has no direction to rotate from, so the result is the identity instead of NaN.
    q.setRotation(Vec4f(0, 0, 0, 0), Vec4f(1, 0, 0, 0), nullptr);
    expectQuat(q, 0, 0, 0, 1, 0);
    q.setRotation(Vec4f(1, 0, 0, 0), Vec4f(0, 1, 0, 0), nullptr);
    Quat4f expected;
    expected.setAngleAxis(90, 0, 0, 1);
    expectQuat(q, expected.x, expected.y, expected.z, expected.w);
    const Vec4f up(0, 0, 1, 0);
    // With a third vector the turn is confined to that axis: the target's z part of 0.5 is
    // ignored, leaving (1, 0, 0) to (-1, 0, 0), a half turn about z.
    q.setRotation(Vec4f(1, 0, 0, 0), Vec4f(-1, 0, 0.5f, 0), &up);
    expected.setAngleAxis(180, 0, 0, 1);
    expectQuat(q, expected.x, expected.y, expected.z, expected.w);
    // The first vector has w = 1, making it a point and not a direction, and is refused.
    EXPECT_THROW(q.setRotation(Vec4f(1, 0, 0, 1), Vec4f(0, 1, 0, 0), nullptr),
                 java::lang::InternalError);
}

TEST(Vec4f, NormalizeUsesFourComponentsLengthUsesThree) {
    Vec4f zero;
    EXPECT_FALSE(zero.normalize());
    EXPECT_EQ(zero.x, 0);
    // length() gives sqrt(9) = 3, while normalize() divides by sqrt(9 + 16) = 5, giving 0.6 and
    // 0.8.
    Vec4f v(3, 0, 0, 4);
    EXPECT_EQ(v.length(), 3);
    EXPECT_TRUE(v.normalize());
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.w, 0.8f);
}

TEST(Util, IntColorRoundsAndTreatsOneValueAsAlpha) {
    const float rgb[3] = {1, 0.5f, 0};
    // The packing is ARGB. 0.5 · 255 = 127.5 rounds up to 0x80, and the absent alpha becomes 0xFF.
    EXPECT_EQ(static_cast<unsigned>(Util::getIntColor(rgb, 3)), 0xFFFF8000u);
    const float alpha[1] = {0.5f};
    EXPECT_EQ(static_cast<unsigned>(Util::getIntColor(alpha, 1)), 0x80FFFFFFu);
    // Out-of-range values are clamped before packing: 2 becomes 0xFF and -1 becomes 0. 0.25 · 255
    // = 63.75 rounds to 0x40.
    const float rgba[4] = {2, -1, 0.25f, 0};
    EXPECT_EQ(static_cast<unsigned>(Util::getIntColor(rgba, 4)), 0x00FF0040u);
    float out[4];
    Util::getFloatColor(static_cast<jint>(0x80FF0033u), 1.0f, out);
    EXPECT_FLOAT_EQ(out[0], 1);
    EXPECT_FLOAT_EQ(out[2], 0.2f);
    EXPECT_FLOAT_EQ(out[3], 128.0f / 255.0f);
}

TEST(Util, IntersectRectangle) {
    int out[4] = {-1, -1, -1, -1};
    // The output is x, y, width, height: the overlap spans 5 to 10 across and 6 to 10 down, hence
    // 5 by 4.
    EXPECT_TRUE(Util::intersectRectangle(0, 0, 10, 10, 5, 6, 10, 10, out));
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 6);
    EXPECT_EQ(out[2], 5);
    EXPECT_EQ(out[3], 4);
    EXPECT_TRUE(Util::intersectRectangle(0, 0, 10, 10, 10, 0, 5, 5, out)); // touching: width 0
    EXPECT_EQ(out[2], 0);
    EXPECT_FALSE(Util::intersectRectangle(0, 0, 10, 10, 11, 0, 5, 5, out));
}

TEST(Util, IntersectTriangleHitsAndMisses) {
    const Vec4f v0(0, 0, 0, 1), v1(1, 0, 0, 1), v2(0, 1, 0, 1);
    Vec4f out;
    EXPECT_TRUE(
        Util::intersectTriangle(Vec4f(0.25f, 0.25f, 5, 1), Vec4f(0, 0, -1, 0), v0, v1, v2, out));
    // out.x is the distance along the ray, from z = 5 down to the plane z = 0; y and z are the
    // barycentric coordinates of the hit.
    EXPECT_FLOAT_EQ(out.x, 5);
    EXPECT_FLOAT_EQ(out.y, 0.25f);
    EXPECT_FLOAT_EQ(out.z, 0.25f);
    EXPECT_FALSE(Util::intersectTriangle(Vec4f(2, 2, 5, 1), Vec4f(0, 0, -1, 0), v0, v1, v2, out));
    // A ray in the triangle's plane: det = 0, no hit.
    EXPECT_FALSE(
        Util::intersectTriangle(Vec4f(-1, 0.2f, 0, 1), Vec4f(1, 0, 0, 0), v0, v1, v2, out));
}

TEST(Util, RoundingAndByteConversions) {
    // Halves round away from zero on both sides.
    EXPECT_EQ(Util::roundToInt(2.5f), 3);
    EXPECT_EQ(Util::roundToInt(-2.5f), -3);
    EXPECT_EQ(Util::roundToInt(-2.4f), -2);
    EXPECT_EQ(Util::b2ub(-1), 255);
    EXPECT_EQ(Util::ub2b(200), -56);
    // NaN differs from itself, so this holds only if clamp() lets NaN through.
    EXPECT_EQ(Util::clamp(NAN) != Util::clamp(NAN), true);
    // A plain C++ cast is undefined for these two inputs; truncateToInt() saturates the first and
    // maps NaN to 0.
    EXPECT_EQ(truncateToInt(3e9f), 0x7FFFFFFF);
    EXPECT_EQ(truncateToInt(NAN), 0);
}

} // namespace
