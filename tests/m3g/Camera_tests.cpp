// Camera: argument checks, the projection matrices, invalid cameras, animated parameters,
// the OpenGL projection load and duplication.
#include "m3g/AnimationTrack.h"
#include "m3g/Camera.h"
#include "m3g/Group.h"
#include "m3g/KeyframeSequence.h"
#include "platform/gl/private/RecordingGl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace javax::microedition::m3g;
using java::lang::Array;
using kxemu::platform::gl::RecordingGl;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatNear;
using testing::Pointwise;

namespace {

// Puts a camera into each projection kind and checks what it reports: the kind, the four
// parameters and the 16 matrix values. The setters reject bad arguments, whereas animated values
// are clamped, and the matrix follows both. This helper reads the column-major matrix and copies
// it, so a result taken earlier can be compared after the camera has changed. The last tests cover
// which tracks a camera takes, the load into OpenGL and duplication.
std::vector<float> projection(const Camera& camera) {
    const float* m = camera.getProjectionMatrix();
    return {m, m + 16};
}

// The order is field of view (height for a parallel camera), aspect ratio, near, far. A generic
// camera does not fill the array, so use this only for the other two kinds.
std::vector<float> parameters(const Camera& camera) {
    Array<jfloat> p(4);
    camera.getProjection(p);
    return {p.begin(), p.end()};
}

std::shared_ptr<AnimationTrack> track(jint property) {
    return std::make_shared<AnimationTrack>(
        std::make_shared<KeyframeSequence>(1, 1, KeyframeSequence::STEP), property);
}

TEST(Camera, NewCameraIsTheUnitParallelProjection) {
    Camera camera;
    EXPECT_EQ(camera.getProjection(Array<jfloat>()), Camera::PARALLEL);
    EXPECT_THAT(parameters(camera), ElementsAre(2, 1, -1, 1));
    // Height 2 and depth -1..1 map the unit cube onto itself, with z mirrored.
    EXPECT_THAT(projection(camera), ElementsAreArray(std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0,
                                                                        0, -1, 0, 0, 0, 0, 1}));
}

TEST(Camera, ProjectionMatricesColumnMajor) {
    Camera camera;
    // The x scale is 2 / (4 × 2) = 0.25, y is 2 / 4 = 0.5, z is -2 / (5 - 1) = -0.5, and the z
    // offset is -(5 + 1) / (5 - 1) = -1.5.
    camera.setParallel(4, 2, 1, 5);
    EXPECT_THAT(projection(camera),
                Pointwise(FloatNear(1e-6f), std::vector<float>{0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0,
                                                               -0.5f, 0, 0, 0, -1.5f, 1}));
    camera.setPerspective(90, 2, 1, 3);
    // tan(45°) = 1: x scale 1 / aspect, z maps 1..3 onto -1..1.
    EXPECT_THAT(projection(camera),
                Pointwise(FloatNear(1e-6f), std::vector<float>{0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2,
                                                               -1, 0, 0, -3, 0}));
    EXPECT_THAT(parameters(camera), ElementsAre(90, 2, 1, 3));
    // The point on the near plane at the top edge lands on the top of the clip volume.
    auto t = std::make_shared<Transform>();
    EXPECT_EQ(camera.getProjection(t), Camera::PERSPECTIVE);
    // The camera looks along -z, so near distance 1 is z = -1. The matrix gives z = 2 - 3 = -1 and
    // w = 1.
    Array<jfloat> p{0, 1, -1, 1};
    t->transform(p);
    EXPECT_NEAR(p[1] / p[3], 1, 1e-6);
    EXPECT_NEAR(p[2] / p[3], -1, 1e-6);
}

TEST(Camera, RejectedArgumentsLeaveTheCameraAsItWas) {
    Camera camera;
    camera.setPerspective(60, 1.5f, 0.5f, 100);
    const auto before = projection(camera);
    // Each row breaks one rule: the field of view lies strictly between 0 and 180, and aspect
    // ratio, near and far are above 0.
    const struct {
        float a, b, c, d;
    } perspective[] = {{180, 1, 1, 2}, {0, 1, 1, 2},  {-5, 1, 1, 2}, {60, 0, 1, 2},
                       {60, 1, 0, 2},  {60, 1, 1, 0}, {NAN, 1, 1, 2}};
    for (const auto& c : perspective) {
        EXPECT_THROW(camera.setPerspective(c.a, c.b, c.c, c.d),
                     java::lang::IllegalArgumentException)
            << c.a << " " << c.b << " " << c.c << " " << c.d;
    }
    for (const auto& c : {std::pair{0.f, 1.f}, {-1.f, 1.f}, {1.f, 0.f}, {1.f, -2.f}}) {
        EXPECT_THROW(camera.setParallel(c.first, c.second, 1, 2),
                     java::lang::IllegalArgumentException);
    }
    EXPECT_THROW(camera.setGeneric(nullptr), java::lang::NullPointerException);
    EXPECT_THROW(camera.getProjection(Array<jfloat>(3)), java::lang::IllegalArgumentException);
    EXPECT_EQ(projection(camera), before);
    EXPECT_THAT(parameters(camera), ElementsAre(60, 1.5f, 0.5f, 100));
}

// Both kinds of matrix divide by far - near, so equal distances leave none to compute. The setters
// accept them, and the error comes only when the matrix is requested.
TEST(Camera, EqualNearAndFarIsAcceptedButInvalid) {
    Camera camera;
    EXPECT_TRUE(camera.isValid());
    camera.setPerspective(60, 1, 1, 1);
    EXPECT_FALSE(camera.isValid());
    EXPECT_THROW(camera.getProjection(std::make_shared<Transform>()),
                 java::lang::ArithmeticException);
    // A null transform asks only for the kind, so the invalid matrix does not matter.
    EXPECT_EQ(camera.getProjection(std::shared_ptr<Transform>()), Camera::PERSPECTIVE);
    camera.setParallel(1, 1, 3, 3);
    EXPECT_FALSE(camera.isValid());
}

TEST(Camera, GenericTakesTheMatrixAndKeepsTheParameters) {
    Camera camera;
    camera.setPerspective(45, 1, 1, 10);
    auto m = std::make_shared<Transform>();
    // Sixteen different values expose a transposed or partial copy.
    m->set(Array<jfloat>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    camera.setGeneric(m);
    m->setIdentity(); // copied, not shared
    auto out = std::make_shared<Transform>();
    EXPECT_EQ(camera.getProjection(out), Camera::GENERIC);
    Array<jfloat> rowMajor(16);
    out->get(rowMajor);
    EXPECT_THAT(std::vector<float>(rowMajor.begin(), rowMajor.end()),
                ElementsAreArray(
                    std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // The sevens show that a generic camera leaves the caller's array untouched.
    Array<jfloat> p{7, 7, 7, 7};
    EXPECT_EQ(camera.getProjection(p), Camera::GENERIC);
    EXPECT_THAT(std::vector<float>(p.begin(), p.end()), ElementsAre(7, 7, 7, 7));
}

// Out-of-range values are clamped here, not rejected: 200 becomes 180 and a perspective near of -3
// becomes 0. A parallel camera may keep a negative near, and its FIELD_OF_VIEW track drives the
// height, with 0 as the lower limit.
TEST(Camera, AnimatedParametersAreClampedByProjectionKind) {
    Camera perspective;
    perspective.setPerspective(60, 1, 1, 10);
    perspective.updateProperty(AnimationTrack::FIELD_OF_VIEW, std::vector<float>{200});
    perspective.updateProperty(AnimationTrack::NEAR_DISTANCE, std::vector<float>{-3});
    perspective.updateProperty(AnimationTrack::FAR_DISTANCE, std::vector<float>{20});
    EXPECT_THAT(parameters(perspective), ElementsAre(180, 1, 0, 20));

    Camera parallel;
    parallel.updateProperty(AnimationTrack::FIELD_OF_VIEW, std::vector<float>{-4});
    parallel.updateProperty(AnimationTrack::NEAR_DISTANCE, std::vector<float>{-3});
    parallel.updateProperty(AnimationTrack::FAR_DISTANCE, std::vector<float>{5});
    EXPECT_THAT(parameters(parallel), ElementsAre(0, 1, -3, 5));
    parallel.updateProperty(AnimationTrack::FIELD_OF_VIEW, std::vector<float>{4});
    // The matrix follows the animated values.
    EXPECT_FLOAT_EQ(projection(parallel)[5], 0.5f);
    // Depth runs from -3 to 5, so the z scale is -2 / 8 = -0.25.
    EXPECT_FLOAT_EQ(projection(parallel)[10], -0.25f);
}

TEST(Camera, GenericCameraTakesOnlyNodeTracks) {
    auto camera = std::make_shared<Camera>();
    // Added while the camera is still parallel; a track already attached does not stop setGeneric,
    // but projection tracks are refused afterwards.
    camera->addAnimationTrack(track(AnimationTrack::FIELD_OF_VIEW));
    camera->setGeneric(std::make_shared<Transform>());
    EXPECT_THROW(camera->addAnimationTrack(track(AnimationTrack::NEAR_DISTANCE)),
                 java::lang::IllegalArgumentException);
    EXPECT_NO_THROW(camera->addAnimationTrack(track(AnimationTrack::ALPHA)));
    EXPECT_THROW(camera->addAnimationTrack(track(AnimationTrack::COLOR)),
                 java::lang::IllegalArgumentException);
}

// Matrix mode has to return to GL_MODELVIEW, or later matrix calls would change the projection.
TEST(Camera, ApplyProjectionLoadsTheMatrixAndReturnsToModelView) {
    Camera camera;
    camera.setParallel(4, 2, 1, 5);
    RecordingGl gl;
    camera.applyProjection();
    EXPECT_THAT(gl.calls(),
                ElementsAre("glMatrixMode(GL_PROJECTION)",
                            "glLoadMatrixf({0.25, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, -0.5, 0, 0, 0, "
                            "-1.5, 1})",
                            "glMatrixMode(GL_MODELVIEW)"));
}

TEST(Camera, DuplicateIsASiblingWithTheSameProjection) {
    auto group = std::make_shared<Group>();
    auto camera = std::make_shared<Camera>();
    group->addChild(camera);
    camera->setPerspective(70, 1.25f, 0.1f, 50);
    camera->setUserID(9);
    // duplicate() also adds the copy to the original's parent, so the group grows by one child.
    auto copy = std::static_pointer_cast<Camera>(camera->duplicate());
    EXPECT_EQ(group->getChildCount(), 2);
    EXPECT_EQ(copy->getParent(), group);
    EXPECT_EQ(copy->getUserID(), 9);
    EXPECT_EQ(projection(*copy), projection(*camera));
    EXPECT_THAT(parameters(*copy), ElementsAre(70, 1.25f, 0.1f, 50));
}

} // namespace
