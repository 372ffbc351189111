// Transform: storage order, products, rotation, inversion and the argument checks, which
// must leave the matrix unchanged.
#include "m3g/Transform.h"
#include "m3g/VertexArray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace javax::microedition::m3g;
using java::lang::Array;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatNear;
using testing::Pointwise;

namespace {

// Checks a 4×4 matrix through two views: the raw storage, which is column-major, and the row-major
// copy that get() fills. Tests build a matrix with set() or the post-multiplying calls, then
// compare a view or push vectors through it. Comparisons are exact where the arithmetic is exact
// in float and use a tolerance where sines, cosines or a general inverse are involved. For failing
// calls, a copy of the storage taken beforehand shows that nothing was written.
std::vector<float> vec(const Array<jfloat>& a) {
    return {a.begin(), a.end()};
}

std::vector<float> storage(const Transform& t) {
    return {t.data(), t.data() + 16};
}

std::vector<float> rowMajor(const Transform& t) {
    Array<jfloat> out(16);
    t.get(out);
    return {out.begin(), out.end()};
}

TEST(Transform, SetAndGetExchangeRowMajorWhileStorageIsColumnMajor) {
    Array<jfloat> rows(16);
    // Sixteen different values make any swapped pair visible. Row 0 is 1, 2, 3, 4, so the storage
    // begins with the first column: 1, 5, 9, 13.
    for (int i = 0; i < 16; ++i) {
        rows[i] = static_cast<float>(i + 1);
    }
    Transform t;
    t.set(rows);
    EXPECT_THAT(rowMajor(t), ElementsAreArray(rows.begin(), rows.end()));
    EXPECT_THAT(storage(t), ElementsAre(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
}

TEST(Transform, PostTranslatePutsTranslationInTheLastColumn) {
    Transform t;
    t.postTranslate(1, 2, 3);
    // Column 3 starts at storage index 3 · 4 = 12; in row-major order the same entries sit at 3, 7
    // and 11.
    EXPECT_EQ(t.data()[12], 1);
    EXPECT_EQ(t.data()[13], 2);
    EXPECT_EQ(t.data()[14], 3);
    const auto rows = rowMajor(t);
    EXPECT_EQ(rows[3], 1);
    EXPECT_EQ(rows[7], 2);
    EXPECT_EQ(rows[11], 3);
}

TEST(Transform, PostMultiplyMakesTheArgumentActFirst) {
    // M = T(10, 0, 0) · S(2): the point (1, 0, 0) is scaled first, then moved.
    Transform t;
    t.postTranslate(10, 0, 0);
    t.postScale(2, 2, 2);
    Array<jfloat> v = {1, 0, 0, 1};
    t.transform(v);
    // 1 · 2 + 10 = 12. The opposite order would give (1 + 10) · 2 = 22.
    EXPECT_THAT(vec(v), ElementsAre(12, 0, 0, 1));
}

TEST(Transform, PostRotate90AboutZTurnsXIntoY) {
    Transform t;
    t.postRotate(90, 0, 0, 1);
    Array<jfloat> v = {1, 0, 0, 1};
    t.transform(v);
    // The tolerance is needed because the cosine of 90 degrees does not come out as exactly 0 in
    // floating point.
    EXPECT_THAT(vec(v), Pointwise(FloatNear(1e-6f), std::vector<float>{0, 1, 0, 1}));
}

TEST(Transform, ShortAxisIsNotNormalizedBeforeTheQuaternionIs) {
    // Axis length 0.001: the quaternion's vector part is tiny, so after normalizing the
    // whole quaternion the angle is 2·atan(0.001·tan 45°) = 0.1146 degrees, not 90.
    Transform t;
    t.postRotate(90, 0, 0, 0.001f);
    // For a turn about z the first column is (cos, sin, 0, 0), so storage entries 1 and 0 give the
    // angle back.
    const float angle = std::atan2(t.data()[1], t.data()[0]) * 180.0f / 3.14159265f;
    EXPECT_NEAR(angle, 0.1146f, 0.0001f);
}

TEST(Transform, InvertOfDiagonal) {
    Array<jfloat> rows = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1};
    Transform t;
    t.set(rows);
    t.invert();
    // The reciprocals are powers of two, so an exact comparison is possible.
    EXPECT_THAT(rowMajor(t),
                ElementsAre(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, 0, 0, 0, 1));
}

TEST(Transform, InvertOfGeneralMatrixGivesIdentityProduct) {
    Transform t;
    // Rotation combined with unequal scales makes the inverse differ from the transpose, so a
    // shortcut valid only for pure rotations would fail here.
    t.postTranslate(3, -2, 5);
    t.postRotate(33, 1, 2, 3);
    t.postScale(2, 0.5f, 3);
    // Works on a copy, because invert() overwrites its matrix and t is still needed as the other
    // factor.
    Transform inverse(t);
    inverse.invert();
    inverse.mulRight(t);
    EXPECT_THAT(storage(inverse),
                Pointwise(FloatNear(1e-5f),
                          std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(Transform, SingularMatricesFailWithTheirErrorKinds) {
    // The second row is all zeros, so the determinant is 0.
    Array<jfloat> zeroRow = {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 1};
    Transform t;
    t.set(zeroRow);
    const auto before = storage(t);
    EXPECT_THROW(t.invert(), java::lang::ArithmeticException);
    EXPECT_EQ(storage(t), before);
    Transform out;
    // The same singular matrix gives a different exception here than from invert(), so callers
    // cannot catch both by one of these types. The destination keeps its identity.
    EXPECT_THROW(t.getInverse(out), java::lang::IllegalStateException);
    EXPECT_EQ(storage(out), storage(Transform()));
}

TEST(Transform, ArgumentChecksLeaveTheMatrixUnchanged) {
    Transform t;
    t.postTranslate(1, 2, 3);
    const auto before = storage(t);
    Array<jfloat> shortArray(15);
    Array<jfloat> fiveFloats = {1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        // The lambdas capture by reference and run later in the loop, so all of them act on the
        // same t and a change made by one would show up in the check after it.
        std::function<void()> call;
    };
    const Case cases[] = {
        {"set with 15", [&] { t.set(shortArray); }},
        {"get with 15", [&] { t.get(shortArray); }},
        {"postRotate zero axis", [&] { t.postRotate(0, 0, 0, 0); }},
        {"postRotate zero axis, angle 90", [&] { t.postRotate(90, 0, 0, 0); }},
        {"postRotateQuat zero", [&] { t.postRotateQuat(0, 0, 0, 0); }},
        {"transform length 5", [&] { t.transform(fiveFloats); }},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.call(), java::lang::IllegalArgumentException) << c.what;
        EXPECT_EQ(storage(t), before) << c.what;
    }
    // The length is checked before any group is transformed, so the first four values are
    // untouched as well.
    EXPECT_THAT(vec(fiveFloats), ElementsAre(1, 2, 3, 4, 5));
    // A default-constructed Array stands for null and raises a different exception than an array
    // that is too short.
    EXPECT_THROW(t.set(Array<jfloat>()), java::lang::NullPointerException);
    EXPECT_THROW(t.postMultiply(nullptr), java::lang::NullPointerException);
}

TEST(Transform, PostRotateWithZeroAngleLeavesTheMatrix) {
    Transform t;
    t.postRotate(0, 1, 0, 0);
    EXPECT_THAT(storage(t), Pointwise(FloatNear(1e-7f), storage(Transform())));
}

TEST(Transform, TransposeReplacesTheStorageArray) {
    Transform t;
    t.postTranslate(1, 2, 3);
    // This handle outlives the transpose. It still reads 1 at index 12 afterwards, so code holding
    // the earlier array keeps seeing the untransposed values.
    const Array<jfloat> before = t.getMatrix();
    t.transpose();
    EXPECT_FALSE(before == t.getMatrix());
    EXPECT_EQ(before[12], 1);
    EXPECT_EQ(t.getMatrix()[3], 1);
    EXPECT_EQ(t.getMatrix()[12], 0);
}

TEST(Transform, TransformOfVertexArrayUsesRawComponentsAndW) {
    // Two vertices of two one-byte components each.
    auto positions = std::make_shared<VertexArray>(2, 2, 1);
    positions->set(0, 2, Array<jbyte>{1, 2, -3, 4});
    Transform t;
    t.postTranslate(10, 20, 30);
    Array<jfloat> out(8);
    t.transform(positions, out, true);
    // The missing z counts as 0 and w is 1, so the translation applies: (1, 2) becomes (11, 22,
    // 30, 1).
    EXPECT_THAT(vec(out), ElementsAre(11, 22, 30, 1, 7, 24, 30, 1));
    // With w = 0 the translation drops out and only the components remain.
    t.transform(positions, out, false);
    EXPECT_THAT(vec(out), ElementsAre(1, 2, 0, 0, -3, 4, 0, 0));
    // Two vertices need 2 · 4 = 8 floats.
    Array<jfloat> tooShort(7);
    EXPECT_THROW(t.transform(positions, tooShort, true), java::lang::IllegalArgumentException);
    // Four-component vertices are refused, since w comes from the flag and not from the array.
    auto four = std::make_shared<VertexArray>(1, 4, 2);
    EXPECT_THROW(t.transform(four, out, true), java::lang::IllegalArgumentException);
}

TEST(Transform, OperandMayBeTheDestination) {
    Transform t;
    t.postTranslate(1, 0, 0);
    // Destination and both operands are the same memory. Two moves by 1 along x must add up to 2;
    // the cast is needed because data() gives read-only access.
    Transform::mul(const_cast<float*>(t.data()), t.data(), t.data());
    EXPECT_EQ(t.data()[12], 2);
}

TEST(Transform, MovesHandTheStorageOverAndTheSourceCanBeAssignedAgain) {
    Transform moved;
    moved.postTranslate(1, 2, 3);
    // The address is kept to show that a move passes on the same storage instead of copying its
    // contents.
    const float* storage = moved.data();
    Transform target(std::move(moved));
    EXPECT_EQ(target.data(), storage);
    Transform other;
    other.postScale(2, 2, 2);
    moved = other; // given storage of its own again
    EXPECT_FLOAT_EQ(moved.data()[0], 2);
    // Move assignment drops the storage received from the copy above and takes over the original
    // block, so the first address returns with its translation intact.
    moved = std::move(target);
    EXPECT_EQ(moved.data(), storage);
    EXPECT_FLOAT_EQ(moved.data()[13], 2);
}

TEST(Transform, IsWUnityLooksAtTheBottomRow) {
    Transform t;
    EXPECT_TRUE(t.isWUnity());
    // Only the last entry differs from the identity. It turns w = 1 into 2, so the bottom row is
    // no longer (0, 0, 0, 1).
    Array<jfloat> rows = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
    t.set(rows);
    EXPECT_FALSE(t.isWUnity());
}

} // namespace
