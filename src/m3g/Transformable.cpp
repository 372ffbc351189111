// Transformable's components, their checks, and the properties animation may write.
// A zero axis is accepted here when the angle is zero (unlike Transform::postRotate).
#include "m3g/Transformable.h"

#include "m3g/AnimationTrack.h"
#include "m3g/Vec4f.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::Array;
using java::lang::IllegalArgumentException;

namespace {

// The getters call this before their first write, so an array that is too short is left unchanged.
// Longer arrays are accepted and their remaining elements keep their values.
void requireLength(const Array<jfloat>& out, jint length) {
    if (out.length() < length) {
        throw IllegalArgumentException("array has fewer than " +
                                       java::lang::String::valueOf(length) + " elements");
    }
}

// Returns a mutable reference because the callers write their result into the object the caller
// passed.
Transform& requireTransform(const std::shared_ptr<Transform>& transform) {
    if (!transform) {
        throw java::lang::NullPointerException("transform is null");
    }
    return *transform;
}

} // namespace

// The offset is added directly to the stored translation, so neither scale nor orientation affects
// it. As in the other mutators, componentsChanged() comes after the fields have been written.
void Transformable::translate(jfloat dx, jfloat dy, jfloat dz) {
    m_tx += dx;
    m_ty += dy;
    m_tz += dz;
    componentsChanged();
}

void Transformable::getTranslation(const Array<jfloat>& out) const {
    requireLength(out, 3);
    out[0] = m_tx;
    out[1] = m_ty;
    out[2] = m_tz;
}

void Transformable::setTranslation(const Vec4f& t) {
    setTranslation(t.x, t.y, t.z);
}

void Transformable::getTranslation(Vec4f& out) const {
    // The w of 1 marks the result as a point, so a matrix applied to it also translates it.
    out.set(m_tx, m_ty, m_tz, 1);
}

void Transformable::setScale(jfloat x, jfloat y, jfloat z) {
    m_sx = x;
    m_sy = y;
    m_sz = z;
    componentsChanged();
}

// Factors accumulate by multiplication: a scale of 2 followed by 3 gives 6, and a factor of 0
// cannot be undone by a later call, only by setScale.
void Transformable::scale(jfloat x, jfloat y, jfloat z) {
    m_sx *= x;
    m_sy *= y;
    m_sz *= z;
    componentsChanged();
}

void Transformable::getScale(const Array<jfloat>& out) const {
    requireLength(out, 3);
    out[0] = m_sx;
    out[1] = m_sy;
    out[2] = m_sz;
}

// An all-zero axis is an error only with a nonzero angle. The callers store a new orientation only
// after this returns, so a refused axis leaves the old one in place.
Quat4f Transformable::rotationOf(jfloat angle, jfloat ax, jfloat ay, jfloat az) const {
    if (ax == 0 && ay == 0 && az == 0 && angle != 0) {
        throw IllegalArgumentException("rotation axis is (0, 0, 0)");
    }
    Quat4f q;
    q.setAngleAxis(angle, ax, ay, az);
    return q;
}

void Transformable::setOrientation(jfloat angle, jfloat ax, jfloat ay, jfloat az) {
    m_orientation = rotationOf(angle, ax, ay, az);
    componentsChanged();
}

void Transformable::postRotate(jfloat angle, jfloat ax, jfloat ay, jfloat az) {
    // The present orientation is the left operand and the new rotation the argument; preRotate
    // exchanges the two roles. Quaternion products do not commute, so the two methods generally
    // give different orientations.
    m_orientation.mul(rotationOf(angle, ax, ay, az));
    componentsChanged();
}

void Transformable::preRotate(jfloat angle, jfloat ax, jfloat ay, jfloat az) {
    // The product builds up in a local quaternion, because m_orientation is still needed as the
    // operand and is replaced only afterwards.
    Quat4f q = rotationOf(angle, ax, ay, az);
    q.mul(m_orientation);
    m_orientation = q;
    componentsChanged();
}

void Transformable::getOrientation(const Array<jfloat>& out) const {
    // getAngleAxis receives a bare pointer without a length, so the room for four values has to be
    // checked here.
    requireLength(out, 4);
    m_orientation.getAngleAxis(out.data());
}

// Null removes the matrix, which then counts as the identity. Otherwise the values are copied, so
// later changes to the caller's Transform have no effect here until it is set again. The
// bottom-row check comes before the copy, so a refused matrix leaves the previous one in place.
void Transformable::setTransform(const std::shared_ptr<Transform>& transform) {
    if (!transform) {
        m_transform.reset();
        componentsChanged();
        return;
    }
    if (requiresAffineTransform() && !transform->isWUnity()) {
        throw IllegalArgumentException("a node's transform needs the bottom row (0, 0, 0, 1)");
    }
    m_transform.emplace(*transform);
    componentsChanged();
}

void Transformable::getTransform(const std::shared_ptr<Transform>& out) const {
    Transform& target = requireTransform(out);
    if (m_transform) {
        target.set(*m_transform);
    } else {
        target.setIdentity();
    }
}

void Transformable::getCompositeTransform(const std::shared_ptr<Transform>& out) const {
    getCompositeTransform(requireTransform(out));
}

void Transformable::getCompositeTransform(Transform& out) const {
    float composite[16];
    getCompositeMatrix(composite);
    out.setColumnMajor(composite);
}

// The identity post-multiplied by T, R, S and M in turn, each product rounded as Transform's
// own post-multiplications round it.
void Transformable::getCompositeMatrix(float* out) const {
    // The product is cached in m_composite and rebuilt only while the flag is false, so code that
    // changes a component without clearing the flag would keep getting the old matrix.
    if (!m_compositeValid) {
        float factor[16];
        // A scale by (1, 1, 1) is the identity. From here the order gives T·R·S·M, so M acts on a
        // point first: with no rotation or M, a scale of 2 and a translation of x = 1, the point x
        // = 1 goes to 2 and then to 3.
        Transform::scalingMatrix(1, 1, 1, m_composite);
        Transform::translationMatrix(m_tx, m_ty, m_tz, factor);
        // The destination is also the left operand, which Transform::mul allows because it
        // finishes the product in a local array.
        Transform::mul(m_composite, m_composite, factor);
        Transform::rotationMatrix(m_orientation, factor);
        Transform::mul(m_composite, m_composite, factor);
        Transform::scalingMatrix(m_sx, m_sy, m_sz, factor);
        Transform::mul(m_composite, m_composite, factor);
        if (m_transform) {
            Transform::mul(m_composite, m_composite, m_transform->data());
        }
        m_compositeValid = true;
    }
    std::copy_n(m_composite, 16, out);
}

// The matrix and orientation are assigned directly, without a notification; the
// componentsChanged() inside setScale then covers them, so these assignments must stay ahead of
// it.
void Transformable::copyComponents(const Transformable& source) {
    m_transform = source.m_transform;
    m_orientation = source.m_orientation;
    setScale(source.m_sx, source.m_sy, source.m_sz);
    setTranslation(source.m_tx, source.m_ty, source.m_tz);
}

bool Transformable::isCompatible(const AnimationTrack& track) const {
    const jint property = track.getTargetProperty();
    return property == AnimationTrack::ORIENTATION || property == AnimationTrack::SCALE ||
           property == AnimationTrack::TRANSLATION;
}

// Splits the properties between this class and Object3D, so updateTransformProperty is reached
// only with one of the three it can handle.
void Transformable::updateProperty(jint property, std::span<const float> value) {
    if (isTransformProperty(property)) {
        updateTransformProperty(property, value);
    } else {
        Object3D::updateProperty(property, value);
    }
}

bool Transformable::isTransformProperty(jint property) {
    return property == AnimationTrack::TRANSLATION || property == AnimationTrack::ORIENTATION ||
           property == AnimationTrack::SCALE;
}

// The caller must supply enough values: three for a translation, and one or at least three for a
// scale. The last branch treats whatever property remains as the orientation, so
// isTransformProperty has to be checked beforehand.
void Transformable::updateTransformProperty(jint property, std::span<const float> value) {
    if (property == AnimationTrack::TRANSLATION) {
        setTranslation(value[0], value[1], value[2]);
    } else if (property == AnimationTrack::SCALE) {
        // A single value is a uniform scale: 2 becomes (2, 2, 2).
        if (value.size() == 1) {
            setScale(value[0], value[0], value[0]);
        } else {
            setScale(value[0], value[1], value[2]);
        }
    } else {
        if (value.size() != 4) {
            throw java::lang::InternalError("Invalid number of components for quaternion");
        }
        m_orientation = Quat4f(value[0], value[1], value[2], value[3]);
        // Track values need not have unit length, so the stored orientation is normalized: (0, 0,
        // 0, 2) becomes (0, 0, 0, 1).
        m_orientation.normalize();
        componentsChanged();
    }
}

} // namespace javax::microedition::m3g
