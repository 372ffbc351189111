// Transformable: an object placed by translation, orientation, scale and an optional general
// matrix, composed as T · R · S · M so that M acts first on a vertex.
#pragma once

#include "m3g/Object3D.h"
#include "m3g/Quat4f.h"
#include "m3g/Transform.h"

#include <optional>

namespace javax::microedition::m3g {

struct Vec4f;

class Transformable : public Object3D {
public:
    void setTranslation(jfloat x, jfloat y, jfloat z) {
        m_tx = x;
        m_ty = y;
        m_tz = z;
        componentsChanged();
    }
    void translate(jfloat dx, jfloat dy, jfloat dz);
    void getTranslation(const java::lang::Array<jfloat>& out) const;
    void setScale(jfloat x, jfloat y, jfloat z);
    void scale(jfloat x, jfloat y, jfloat z);
    void getScale(const java::lang::Array<jfloat>& out) const;
    void setOrientation(jfloat angle, jfloat ax, jfloat ay, jfloat az);
    void postRotate(jfloat angle, jfloat ax, jfloat ay, jfloat az);
    void preRotate(jfloat angle, jfloat ax, jfloat ay, jfloat az);
    // out = (angle in degrees, axis x, y, z).
    void getOrientation(const java::lang::Array<jfloat>& out) const;
    // Null removes the matrix component.
    void setTransform(const std::shared_ptr<Transform>& transform);
    bool hasGeneralTransform() const { return m_transform.has_value(); }
    void getTransform(const std::shared_ptr<Transform>& out) const;
    void getCompositeTransform(const std::shared_ptr<Transform>& out) const;

    // Host side.
    void setTranslation(const Vec4f& t);
    void getTranslation(Vec4f& out) const;
    void setOrientation(const Quat4f& q) {
        m_orientation = q;
        componentsChanged();
    }
    const Quat4f& getOrientation() const { return m_orientation; }
    void getCompositeTransform(Transform& out) const;
    // The same composite column-major into out[0..15], without allocating a Transform's
    // storage: textures and the node walks ask for it every frame.
    void getCompositeMatrix(float* out) const;
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(jint property, std::span<const float> value) override;
    // Translation, orientation and scale: the animated properties that every subclass leaves
    // to this class. The world's animation plan writes them here without the virtual hop.
    static bool isTransformProperty(jint property);
    void updateTransformProperty(jint property, std::span<const float> value);

protected:
    Transformable() = default;
    // Nodes only accept matrices whose bottom row is (0, 0, 0, 1).
    virtual bool requiresAffineTransform() const { return false; }
    // Takes translation, orientation, scale and matrix of source.
    void copyComponents(const Transformable& source);

private:
    std::optional<Transform> m_transform;
    Quat4f m_orientation{0, 0, 0, 1};
    float m_sx = 1, m_sy = 1, m_sz = 1;
    float m_tx = 0, m_ty = 0, m_tz = 0;
    // The composite of the components above, kept until one of them changes: most objects
    // stand still while every frame asks for it.
    mutable float m_composite[16] = {};
    mutable bool m_compositeValid = false;

    void componentsChanged() { m_compositeValid = false; }

    Quat4f rotationOf(jfloat angle, jfloat ax, jfloat ay, jfloat az) const;
};

} // namespace javax::microedition::m3g
