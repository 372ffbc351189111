// Camera's projection parameters, the matrices built from them, their animation and the
// OpenGL projection load.
#include "m3g/Camera.h"

#include "m3g/AnimationTrack.h"
#include "m3g/Transform.h"
#include "m3g/Util.h"
#include "m3g/Vec4f.h"
#include "platform/gl/private/GlApi.h"

#include <cmath>
#include <cstring>

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::IllegalArgumentException;

namespace {

// π / 360 in single precision: the half-angle factor of the field of view.
constexpr float kHalfDegreeToRadian = 0.008726646f;

} // namespace

// Goes through setParallel because m_projMatrix starts as all zeros. These values give the
// identity with z negated.
Camera::Camera() {
    setParallel(2, 1, -1, 1);
}

// The negated comparisons also reject NaN. Near and far are not restricted, so negative distances
// are allowed; equal ones are stored too, and isValid then reports false.
void Camera::setParallel(jfloat height, jfloat aspectRatio, jfloat nearClip, jfloat farClip) {
    if (!(height > 0) || !(aspectRatio > 0)) {
        throw IllegalArgumentException("parallel projection needs height > 0 and aspect > 0");
    }
    m_projType = PARALLEL;
    m_heightFov = height;
    m_aspect = aspectRatio;
    m_nearClip = nearClip;
    m_farClip = farClip;
    buildParallelMatrix();
}

// All checks come before the first assignment, so a rejected call keeps the former projection.
// Near is not required to be smaller than far.
void Camera::setPerspective(jfloat fovy, jfloat aspectRatio, jfloat nearClip, jfloat farClip) {
    if (!(fovy > 0 && fovy < 180)) {
        throw IllegalArgumentException("field of view outside (0, 180)");
    }
    if (!(aspectRatio > 0) || !(nearClip > 0) || !(farClip > 0)) {
        throw IllegalArgumentException("perspective needs aspect, near and far > 0");
    }
    m_projType = PERSPECTIVE;
    m_heightFov = fovy;
    m_aspect = aspectRatio;
    m_nearClip = nearClip;
    m_farClip = farClip;
    buildPerspectiveMatrix();
}

// The matrix is copied, so later changes to transform do not reach the camera. Height, aspect,
// near and far keep their former values but no longer shape the matrix.
void Camera::setGeneric(const std::shared_ptr<Transform>& transform) {
    if (!transform) {
        throw java::lang::NullPointerException("projection transform is null");
    }
    m_projType = GENERIC;
    std::memcpy(m_projMatrix, transform->data(), sizeof m_projMatrix);
}

// Without a transform only the type is returned, and equal near and far distances do not throw.
jint Camera::getProjection(const std::shared_ptr<Transform>& transform) const {
    if (transform) {
        if (m_farClip == m_nearClip) {
            throw java::lang::ArithmeticException("near and far distances are equal");
        }
        transform->setColumnMajor(m_projMatrix);
    }
    return m_projType;
}

jint Camera::getProjection(const java::lang::Array<jfloat>& params) const {
    if (!params.isNull()) {
        // The length is checked for a generic camera too, although nothing is written for it.
        if (params.length() < 4) {
            throw IllegalArgumentException("projection parameters need 4 entries");
        }
        if (m_projType != GENERIC) {
            params[0] = m_heightFov;
            params[1] = m_aspect;
            params[2] = m_nearClip;
            params[3] = m_farClip;
        }
    }
    return m_projType;
}

void Camera::applyProjection() const {
    const gl::Api& g = gl::api();
    g.glMatrixMode(GL_PROJECTION);
    g.glLoadMatrixf(m_projMatrix);
    // Modelview is made current again so that later matrix calls do not alter the projection.
    g.glMatrixMode(GL_MODELVIEW);
}

void Camera::unproject(jfloat x, jfloat y, Vec4f& nearPoint, Vec4f& farPoint) const {
    float inverse[16];
    if (!Transform::inverse(m_projMatrix, inverse)) {
        throw java::lang::ArithmeticException("the camera's projection cannot be inverted");
    }
    // Maps the viewport's 0..1 to the -1..1 of normalized device coordinates, so x = 0.25 becomes
    // -0.5; z is -1 on the near plane and 1 on the far plane.
    nearPoint.set(2 * x - 1, 2 * y - 1, -1, 1);
    farPoint.set(2 * x - 1, 2 * y - 1, 1, 1);
    for (Vec4f* point : {&nearPoint, &farPoint}) {
        Transform::transform(inverse, *point);
        // The inverse of a perspective matrix generally yields a w other than 1, so the division
        // is needed to get back to camera coordinates.
        point->set(point->x / point->w, point->y / point->w, point->z / point->w, 1);
    }
}

// Column-major, with m[14] the z translation. Height is the full visible height and aspect times
// height the width: height 2 and aspect 1.5 give m[5] = 1 and m[0] = 2 / 3. Depth runs from -1 at
// z = -near to 1 at z = -far, and w stays 1.
void Camera::buildParallelMatrix() {
    float* m = m_projMatrix;
    std::memset(m, 0, sizeof m_projMatrix);
    const float depth = m_farClip - m_nearClip;
    m[0] = 2 / (m_aspect * m_heightFov);
    m[5] = 2 / m_heightFov;
    m[10] = -2 / depth;
    m[14] = -(m_nearClip + m_farClip) / depth;
    m[15] = 1;
}

// m[11] = -1 puts -z into w, which makes distant things smaller; m[15] must stay 0 from the
// memset. With near 1 and far 3, m[10] is -2 and m[14] is -3: z = -1 gives 2 - 3 = -1 over w 1,
// and z = -3 gives 6 - 3 = 3 over w 3, hence depths -1 and 1.
void Camera::buildPerspectiveMatrix() {
    float* m = m_projMatrix;
    std::memset(m, 0, sizeof m_projMatrix);
    const auto t =
        static_cast<float>(std::tan(static_cast<double>(m_heightFov * kHalfDegreeToRadian)));
    const float depth = m_farClip - m_nearClip;
    m[0] = 1 / (m_aspect * t);
    m[5] = 1 / t;
    m[10] = -(m_farClip + m_nearClip) / depth;
    m[11] = -1;
    m[14] = -2 * m_farClip * m_nearClip / depth;
}

void Camera::rebuildMatrix() {
    if (m_projType == PERSPECTIVE) {
        buildPerspectiveMatrix();
    } else if (m_projType == PARALLEL) {
        buildParallelMatrix();
    }
}

// A generic matrix is not built from these three values, so tracks for them are refused; other
// properties are left to Node.
bool Camera::isCompatible(const AnimationTrack& track) const {
    switch (track.getTargetProperty()) {
    case AnimationTrack::FAR_DISTANCE:
    case AnimationTrack::FIELD_OF_VIEW:
    case AnimationTrack::NEAR_DISTANCE:
        return m_projType != GENERIC;
    default:
        return Node::isCompatible(track);
    }
}

// Perspective distances are kept positive, while parallel ones are taken as they come, just as
// setParallel accepts them. For a parallel camera FIELD_OF_VIEW drives the view height.
void Camera::updateProperty(jint property, std::span<const float> value) {
    const bool perspective = m_projType == PERSPECTIVE;
    switch (property) {
    case AnimationTrack::FAR_DISTANCE:
        m_farClip = perspective ? Util::clampPositive(value[0]) : value[0];
        break;
    case AnimationTrack::NEAR_DISTANCE:
        m_nearClip = perspective ? Util::clampPositive(value[0]) : value[0];
        break;
    case AnimationTrack::FIELD_OF_VIEW:
        m_heightFov =
            perspective ? Util::clamp(value[0], 0.0f, 180.0f) : Util::clampPositive(value[0]);
        break;
    default:
        Node::updateProperty(property, value);
        // Node's properties do not enter the projection, so no rebuild is needed.
        return;
    }
    // A camera that became generic after the track was added keeps its matrix.
    rebuildMatrix();
}

// The camera queues nothing of its own and only passes the walk on to its parent.
void Camera::setupRender(const float* toStart, const Node* from, RenderQueue& queue) {
    setupParentRender(toStart, from, queue);
}

std::shared_ptr<Object3D> Camera::createClone() const {
    auto duplicate = std::make_shared<Camera>();
    copyNodeInto(duplicate);
    duplicate->m_projType = m_projType;
    // The matrix is copied rather than rebuilt, because a generic one cannot be derived from the
    // four parameters.
    std::memcpy(duplicate->m_projMatrix, m_projMatrix, sizeof m_projMatrix);
    duplicate->m_heightFov = m_heightFov;
    duplicate->m_aspect = m_aspect;
    duplicate->m_nearClip = m_nearClip;
    duplicate->m_farClip = m_farClip;
    return duplicate;
}

} // namespace javax::microedition::m3g
