// Transform's products, inverse and conversions. Products go through a temporary array, so
// an operand may be the destination itself.
#include "m3g/Transform.h"

#include "m3g/Debug.h"
#include "m3g/Defs.h"
#include "m3g/Quat4f.h"
#include "m3g/Vec4f.h"
#include "m3g/VertexArray.h"

#include <algorithm>
#include <cstdio>

namespace javax::microedition::m3g {

using java::lang::Array;
using java::lang::IllegalArgumentException;

namespace {

// The identity reads the same row-major and column-major, so this one table serves setIdentity as
// well as scalingMatrix and translationMatrix, which copy it and then overwrite three elements.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Turns a null pointer into a NullPointerException before anything is dereferenced. The result is
// a reference to the caller's object, not a copy.
const Transform& require(const std::shared_ptr<Transform>& transform) {
    if (!transform) {
        throw java::lang::NullPointerException("transform is null");
    }
    return *transform;
}

} // namespace

Transform::Transform() : m_matrix(16) {
    setIdentity();
}

// The new transform allocates its own sixteen elements and copies the values into them, so later
// changes to one transform do not show in the other.
Transform::Transform(const Transform& other) : m_matrix(16) {
    set(other);
}

Transform::Transform(const std::shared_ptr<Transform>& other) : Transform(require(other)) {}

Transform& Transform::operator=(const Transform& other) {
    // A moved-from transform has a null array, and set() writes straight through data(), so a new
    // array has to be in place first. Otherwise the present array is kept and only its values
    // change.
    if (m_matrix.isNull()) { // moved from
        m_matrix = Array<jfloat>(16);
    }
    set(other);
    return *this;
}

// Swapping allocates nothing, which is what allows noexcept. The source is left holding this
// transform's former array, or a null one if this transform had itself been moved from.
Transform& Transform::operator=(Transform&& other) noexcept {
    std::swap(m_matrix, other.m_matrix);
    return *this;
}

void Transform::setIdentity() {
    std::copy_n(kIdentity, 16, m_matrix.data());
}

void Transform::set(const std::shared_ptr<Transform>& other) {
    set(require(other));
}

void Transform::set(const Transform& other) {
    setColumnMajor(other.data());
}

void Transform::setColumnMajor(const float* matrix) {
    std::copy_n(matrix, 16, m_matrix.data());
}

// Element (r, c) moves from index 4r + c to index 4c + r: the x translation, row 0 and column 3,
// is read from index 3 and stored at 12. A short array is refused before any element is written,
// and elements past the sixteenth are ignored.
void Transform::set(const Array<jfloat>& rowMajor) {
    if (rowMajor.length() < 16) {
        throw IllegalArgumentException("matrix array has fewer than 16 elements");
    }
    float* m = m_matrix.data();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[4 * c + r] = rowMajor.data()[4 * r + c];
        }
    }
}

// The inverse mapping of set(): storage index 12 goes out to index 3. The array parameter is
// const, yet its elements are written, since the constness covers the handle and not the contents.
void Transform::get(const Array<jfloat>& rowMajor) const {
    if (rowMajor.length() < 16) {
        throw IllegalArgumentException("matrix array has fewer than 16 elements");
    }
    const float* m = data();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            rowMajor.data()[4 * r + c] = m[4 * c + r];
        }
    }
}

// Cramer's rule: the cofactors of the transposed matrix from the 2×2 sub-determinants of its
// lower and upper halves, then division by the determinant.
bool Transform::inverse(const float* m, float* dst) {
    float src[16];
    // Gathers the transpose, so src[1] is m[4] and src[4] is m[1]. All of m is read here before
    // dst is written, which is why dst may be m.
    for (int i = 0; i < 4; ++i) {
        src[i] = m[i * 4];
        src[i + 4] = m[i * 4 + 1];
        src[i + 8] = m[i * 4 + 2];
        src[i + 12] = m[i * 4 + 3];
    }
    float tmp[12];
    float cof[16];
    // Products of the last two rows of src. They pair up into 2×2 determinants, such as tmp[0] -
    // tmp[1] for columns 2 and 3, and serve the first eight cofactors.
    tmp[0] = src[10] * src[15];
    tmp[1] = src[11] * src[14];
    tmp[2] = src[9] * src[15];
    tmp[3] = src[11] * src[13];
    tmp[4] = src[9] * src[14];
    tmp[5] = src[10] * src[13];
    tmp[6] = src[8] * src[15];
    tmp[7] = src[11] * src[12];
    tmp[8] = src[8] * src[14];
    tmp[9] = src[10] * src[12];
    tmp[10] = src[8] * src[13];
    tmp[11] = src[9] * src[12];
    // Each cofactor takes two statements, first the positive terms and then the negative ones.
    // Regrouped, cof[0] is src[5]·(tmp[0] - tmp[1]) + src[6]·(tmp[3] - tmp[2]) + src[7]·(tmp[4] -
    // tmp[5]).
    cof[0] = tmp[0] * src[5] + tmp[3] * src[6] + tmp[4] * src[7];
    cof[0] -= tmp[1] * src[5] + tmp[2] * src[6] + tmp[5] * src[7];
    cof[1] = tmp[1] * src[4] + tmp[6] * src[6] + tmp[9] * src[7];
    cof[1] -= tmp[0] * src[4] + tmp[7] * src[6] + tmp[8] * src[7];
    cof[2] = tmp[2] * src[4] + tmp[7] * src[5] + tmp[10] * src[7];
    cof[2] -= tmp[3] * src[4] + tmp[6] * src[5] + tmp[11] * src[7];
    cof[3] = tmp[5] * src[4] + tmp[8] * src[5] + tmp[11] * src[6];
    cof[3] -= tmp[4] * src[4] + tmp[9] * src[5] + tmp[10] * src[6];
    cof[4] = tmp[1] * src[1] + tmp[2] * src[2] + tmp[5] * src[3];
    cof[4] -= tmp[0] * src[1] + tmp[3] * src[2] + tmp[4] * src[3];
    cof[5] = tmp[0] * src[0] + tmp[7] * src[2] + tmp[8] * src[3];
    cof[5] -= tmp[1] * src[0] + tmp[6] * src[2] + tmp[9] * src[3];
    cof[6] = tmp[3] * src[0] + tmp[6] * src[1] + tmp[11] * src[3];
    cof[6] -= tmp[2] * src[0] + tmp[7] * src[1] + tmp[10] * src[3];
    cof[7] = tmp[4] * src[0] + tmp[9] * src[1] + tmp[10] * src[2];
    cof[7] -= tmp[5] * src[0] + tmp[8] * src[1] + tmp[11] * src[2];
    // The same array is now refilled with products of the first two rows for cof[8] to cof[15], so
    // the first eight cofactors must be complete by this point.
    tmp[0] = src[2] * src[7];
    tmp[1] = src[3] * src[6];
    tmp[2] = src[1] * src[7];
    tmp[3] = src[3] * src[5];
    tmp[4] = src[1] * src[6];
    tmp[5] = src[2] * src[5];
    tmp[6] = src[0] * src[7];
    tmp[7] = src[3] * src[4];
    tmp[8] = src[0] * src[6];
    tmp[9] = src[2] * src[4];
    tmp[10] = src[0] * src[5];
    tmp[11] = src[1] * src[4];
    cof[8] = tmp[0] * src[13] + tmp[3] * src[14] + tmp[4] * src[15];
    cof[8] -= tmp[1] * src[13] + tmp[2] * src[14] + tmp[5] * src[15];
    cof[9] = tmp[1] * src[12] + tmp[6] * src[14] + tmp[9] * src[15];
    cof[9] -= tmp[0] * src[12] + tmp[7] * src[14] + tmp[8] * src[15];
    cof[10] = tmp[2] * src[12] + tmp[7] * src[13] + tmp[10] * src[15];
    cof[10] -= tmp[3] * src[12] + tmp[6] * src[13] + tmp[11] * src[15];
    cof[11] = tmp[5] * src[12] + tmp[8] * src[13] + tmp[11] * src[14];
    cof[11] -= tmp[4] * src[12] + tmp[9] * src[13] + tmp[10] * src[14];
    cof[12] = tmp[2] * src[10] + tmp[5] * src[11] + tmp[1] * src[9];
    cof[12] -= tmp[4] * src[11] + tmp[0] * src[9] + tmp[3] * src[10];
    cof[13] = tmp[8] * src[11] + tmp[0] * src[8] + tmp[7] * src[10];
    cof[13] -= tmp[6] * src[10] + tmp[9] * src[11] + tmp[1] * src[8];
    cof[14] = tmp[6] * src[9] + tmp[11] * src[11] + tmp[3] * src[8];
    cof[14] -= tmp[10] * src[11] + tmp[2] * src[8] + tmp[7] * src[9];
    cof[15] = tmp[10] * src[10] + tmp[4] * src[8] + tmp[9] * src[9];
    cof[15] -= tmp[8] * src[9] + tmp[11] * src[10] + tmp[5] * src[8];
    // Expansion along the first row of src, whose cofactors are cof[0] to cof[3].
    const float det = src[0] * cof[0] + src[1] * cof[1] + src[2] * cof[2] + src[3] * cof[3];
    // The test is for exactly zero, with no tolerance: a uniform scale of 0.01 has a determinant
    // of about 0.000001 and is still inverted. Nothing has been written to dst yet, so a failure
    // leaves it as it was.
    if (det == 0.0f) {
        return false;
    }
    const float inverse = 1.0f / det;
    for (int i = 0; i < 16; ++i) {
        dst[i] = cof[i] * inverse;
    }
    return true;
}

// Source and destination are the same array here, which inverse() permits. When it throws, the
// matrix keeps its old values.
void Transform::invert() {
    if (!inverseInto(m_matrix.data())) {
        throw java::lang::ArithmeticException("singular matrix");
    }
}

// The result is built in a local array and copied only on success, so out is untouched when this
// throws. Unlike invert(), a singular matrix is reported as IllegalStateException.
void Transform::getInverse(Transform& out) const {
    float inverse[16];
    if (!inverseInto(inverse)) {
        throw java::lang::IllegalStateException("singular matrix");
    }
    std::copy_n(inverse, 16, out.m_matrix.data());
}

void Transform::transpose() {
    // A separate array is needed because writing in place would overwrite elements that are still
    // to be read, such as index 4 before it is copied to index 1.
    Array<jfloat> transposed(16);
    const float* m = data();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            transposed.data()[4 * c + r] = m[4 * r + c];
        }
    }
    m_matrix = transposed;
}

void Transform::mul(float* dst, const float* a, const float* b) {
    // The product goes to a local array first, so the destination may be either operand, and
    // the compiler knows the stores cannot change a or b and keeps the columns in vector
    // registers.
    float result[16];
    // Column c of the result is a applied to column c of b. With a a translation by x = 1 and b a
    // scale by 2, result[12] is 1; with the operands exchanged it is 2·1 = 2, so the order
    // matters.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            result[4 * c + r] = a[r] * b[4 * c] + a[4 + r] * b[4 * c + 1] +
                                a[8 + r] * b[4 * c + 2] + a[12 + r] * b[4 * c + 3];
        }
    }
    std::copy_n(result, 16, dst);
}

// M becomes M·x, so x acts on a vector before the present matrix does. Passing this matrix's own
// data() squares it.
void Transform::mulRight(const float* x) {
    mul(m_matrix.data(), data(), x);
}

// M becomes x·M, so x acts after everything the matrix already does.
void Transform::mulLeft(const float* x) {
    mul(m_matrix.data(), x, data());
}

void Transform::postMultiply(const std::shared_ptr<Transform>& other) {
    mulRight(require(other));
}

void Transform::postScale(float sx, float sy, float sz) {
    float s[16];
    scalingMatrix(sx, sy, sz, s);
    mulRight(s);
}

// The offset passes through the present matrix: on a scale by 2, translating by x = 1 puts 2 in
// element 12. preTranslate would put 1 there.
void Transform::postTranslate(float tx, float ty, float tz) {
    float t[16];
    translationMatrix(tx, ty, tz, t);
    mulRight(t);
}

void Transform::preTranslate(float tx, float ty, float tz) {
    float t[16];
    translationMatrix(tx, ty, tz, t);
    mulLeft(t);
}

// An all-zero axis is refused whatever the angle, even 0. The test is exact, and rotate() itself
// does not repeat it.
void Transform::postRotate(float angle, float ax, float ay, float az) {
    if (ax == 0 && ay == 0 && az == 0) {
        throw IllegalArgumentException("rotation axis is (0, 0, 0)");
    }
    rotate(angle, ax, ay, az);
}

void Transform::rotate(float angle, float ax, float ay, float az) {
    Quat4f q;
    q.setAngleAxis(angle, ax, ay, az);
    rotateQuat(q);
}

// The zero quaternion has to be stopped here, because rotationMatrix divides by the quaternion's
// length. rotateQuat and preRotateQuat make no such check and leave it to their callers.
void Transform::postRotateQuat(float qx, float qy, float qz, float qw) {
    if (qx == 0 && qy == 0 && qz == 0 && qw == 0) {
        throw IllegalArgumentException("quaternion is (0, 0, 0, 0)");
    }
    rotateQuat(Quat4f(qx, qy, qz, qw));
}

void Transform::rotateQuat(const Quat4f& q) {
    float r[16];
    rotationMatrix(q, r);
    mulRight(r);
}

void Transform::preRotateQuat(const Quat4f& q) {
    float r[16];
    rotationMatrix(q, r);
    mulLeft(r);
}

namespace {

// The vector is replaced in place, so all four inputs are saved before the first output overwrites
// one of them.
void multiplyVector(const float* m, float* v) {
    const float x = v[0];
    const float y = v[1];
    const float z = v[2];
    const float w = v[3];
    for (int r = 0; r < 4; ++r) {
        v[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r] * w;
    }
}

} // namespace

void Transform::transform(const Array<jfloat>& vectors) const {
    const jint length = vectors.length();
    // Checked before the loop, so a bad length changes no vector. Eight elements are two vectors,
    // and an empty array passes and does nothing.
    if (length % 4 != 0) {
        throw IllegalArgumentException("vector array length " +
                                       java::lang::String::valueOf(length) +
                                       " is not a multiple of 4");
    }
    for (jint i = 0; i < length; i += 4) {
        multiplyVector(data(), vectors.data() + i);
    }
}

void Transform::transform(const std::shared_ptr<VertexArray>& in, const Array<jfloat>& out,
                          bool W) const {
    if (!in) {
        throw java::lang::NullPointerException("vertex array is null");
    }
    const jint count = in->getVertexCount();
    const jint components = in->getComponentCount();
    // Four floats are written per vertex whatever the input's component count, so 10 vertices need
    // 40 elements. Both conditions are tested before the first write.
    if (out.length() < 4 * count || components == 4) {
        throw IllegalArgumentException("output array too short or 4-component input");
    }
    for (jint i = 0; i < count; ++i) {
        float* v = out.data() + 4 * i;
        v[0] = in->rawComponent(i, 0);
        v[1] = in->rawComponent(i, 1);
        // Two-component entries have no third component to read, so z is taken as 0.
        v[2] = components == 2 ? 0.0f : in->rawComponent(i, 2);
        // A w of 1 lets the translation column take part, as points need; a w of 0 cancels it, as
        // directions need.
        v[3] = W ? 1.0f : 0.0f;
        multiplyVector(data(), v);
    }
}

void Transform::transform(Vec4f& v) const {
    transform(data(), v);
}

void Transform::transform(const float* m, Vec4f& v) {
    float values[4] = {v.x, v.y, v.z, v.w};
    multiplyVector(m, values);
    v.set(values[0], values[1], values[2], values[3]);
}

// The bottom row lies at indices 3, 7, 11 and 15 of the column-major storage. When this holds,
// multiplying leaves a vector's w unchanged. Transformable::setTransform uses it to accept a
// matrix, and since the comparison is exact, a rounding error in that row is enough to fail.
bool Transform::isWUnity() const {
    const float* m = data();
    return m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1;
}

// Dividing by the length lets callers pass quaternions of any nonzero length. For (0, 0, 1, 1), z
// and w become about 0.707, so out[0] is 0, out[1] is 1 and out[4] is -1: a quarter turn taking
// the x axis to the y axis.
void Transform::rotationMatrix(const Quat4f& q, float* out) {
    const float length = sqrtf64(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    const float x = q.x / length;
    const float y = q.y / length;
    const float z = q.z / length;
    const float w = q.w / length;
    std::fill_n(out, 16, 0.0f);
    out[0] = 1 - 2 * (y * y + z * z);
    out[1] = 2 * (x * y + z * w);
    out[2] = 2 * (x * z - y * w);
    out[4] = 2 * (x * y - z * w);
    out[5] = 1 - 2 * (x * x + z * z);
    out[6] = 2 * (y * z + x * w);
    out[8] = 2 * (x * z + y * w);
    out[9] = 2 * (y * z - x * w);
    out[10] = 1 - 2 * (x * x + y * y);
    out[15] = 1;
}

void Transform::scalingMatrix(float sx, float sy, float sz, float* out) {
    std::copy_n(kIdentity, 16, out);
    out[0] = sx;
    out[5] = sy;
    out[10] = sz;
}

// The offsets form the fourth column, which is contiguous at 12 to 14 in column-major order. out
// must have room for sixteen floats.
void Transform::translationMatrix(float tx, float ty, float tz, float* out) {
    std::copy_n(kIdentity, 16, out);
    out[12] = tx;
    out[13] = ty;
    out[14] = tz;
}

void Transform::dump() const {
    const float* m = data();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Walks the storage with 4c + r so that each printed line is a mathematical row, not a
            // stored column.
            std::printf("%s ", Debug::floatText(m[4 * c + r]).c_str());
        }
        std::printf("\n");
    }
}

} // namespace javax::microedition::m3g
