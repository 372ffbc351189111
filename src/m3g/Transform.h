// Transform: a 4×4 float matrix, stored column-major (element row r, column c at 4·c + r) so
// OpenGL loads it as is, and exchanged with the game row-major. Points are column vectors;
// post-multiplying by X makes X act first.
#pragma once

#include "java/lang/Array.h"

#include <memory>

namespace javax::microedition::m3g {

struct Quat4f;
struct Vec4f;
class VertexArray;

class Transform {
public:
    Transform();
    Transform(const Transform& other);
    // A move hands the storage array over without allocating; the transform moved from may
    // then only be assigned to or destroyed.
    Transform(Transform&& other) noexcept = default;
    explicit Transform(const std::shared_ptr<Transform>& other);
    Transform& operator=(const Transform& other);
    Transform& operator=(Transform&& other) noexcept;

    void setIdentity();
    void set(const std::shared_ptr<Transform>& other);
    void set(const Transform& other);
    // Reads a row-major array of at least 16 elements.
    void set(const java::lang::Array<jfloat>& rowMajor);
    // Writes the matrix row-major into the first 16 elements.
    void get(const java::lang::Array<jfloat>& rowMajor) const;
    // ArithmeticException when the determinant is exactly 0.
    void invert();
    // Transposes into a new storage array; arrays from getMatrix() keep the old values.
    void transpose();
    void postMultiply(const std::shared_ptr<Transform>& other);
    void postScale(float sx, float sy, float sz);
    void postTranslate(float tx, float ty, float tz);
    void postRotate(float angle, float ax, float ay, float az);
    void postRotateQuat(float qx, float qy, float qz, float qw);
    // Replaces each group of four values (x, y, z, w) by M·(x, y, z, w).
    void transform(const java::lang::Array<jfloat>& vectors) const;
    // out[4i..4i+3] = M·(c0, c1, c2 or 0, W ? 1 : 0) of the raw components of entry i.
    void transform(const std::shared_ptr<VertexArray>& in, const java::lang::Array<jfloat>& out,
                   bool W) const;

    // Host side: the storage array itself, column-major.
    const java::lang::Array<jfloat>& getMatrix() const { return m_matrix; }
    const float* data() const { return m_matrix.data(); }
    // Copies 16 column-major values into the storage array.
    void setColumnMajor(const float* matrix);
    // out ← M⁻¹ with M unchanged; IllegalStateException when singular.
    void getInverse(Transform& out) const;
    void mulRight(const Transform& x) { mulRight(x.data()); }
    void mulRight(const float* x);
    void mulLeft(const Transform& x) { mulLeft(x.data()); }
    void mulLeft(const float* x);
    // dst ← a·b; dst may be a or b.
    static void mul(float* dst, const float* a, const float* b);
    // dst ← m⁻¹; false when the determinant is exactly 0 (dst then unchanged). dst may be m.
    static bool inverse(const float* m, float* dst);
    void scale(float sx, float sy, float sz) { postScale(sx, sy, sz); }
    void translate(float tx, float ty, float tz) { postTranslate(tx, ty, tz); }
    void rotate(float angle, float ax, float ay, float az);
    void rotateQuat(const Quat4f& q);
    void preRotateQuat(const Quat4f& q);
    void preTranslate(float tx, float ty, float tz);
    void transform(Vec4f& v) const;
    // v ← m·v for a column-major m.
    static void transform(const float* m, Vec4f& v);
    // True when the bottom row is exactly (0, 0, 0, 1).
    bool isWUnity() const;
    // The matrices R(q) (q normalized first), S and T, column-major.
    static void rotationMatrix(const Quat4f& q, float* out);
    static void scalingMatrix(float sx, float sy, float sz, float* out);
    static void translationMatrix(float tx, float ty, float tz, float* out);
    // Prints the matrix row by row on standard output.
    void dump() const;

private:
    java::lang::Array<jfloat> m_matrix;

    bool inverseInto(float* dst) const { return inverse(data(), dst); }
};

} // namespace javax::microedition::m3g
