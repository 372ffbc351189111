// The Quarnel camera steering: it starts where the scene file put the camera, always faces
// the centre it circles, turns and zooms with keys and drags within its limits, and fire puts
// it back; and the overlay's frame rate counts whole seconds.
#include "game/quarnel/FrameRate.h"
#include "game/quarnel/OrbitCamera.h"
#include "m3g/Camera.h"
#include "m3g/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using javax::microedition::m3g::Camera;
using javax::microedition::m3g::Transform;

namespace {

constexpr jfloat kCentre[3] = {1.0f, 2.0f, -3.0f};

// A camera 10 units from the centre: 6 up and 8 along +z.
std::shared_ptr<Camera> placedCamera() {
    auto camera = std::make_shared<Camera>();
    camera->setTranslation(kCentre[0], kCentre[1] + 6.0f, kCentre[2] + 8.0f);
    return camera;
}

struct Pose {
    jfloat position[3];
    jfloat forward[3]; // the camera's -z in world coordinates
};

Pose poseOf(const Camera& camera) {
    auto transform = std::make_shared<Transform>();
    camera.getCompositeTransform(transform);
    java::lang::Array<jfloat> vectors{0, 0, 0, 1, 0, 0, -1, 0};
    transform->transform(vectors);
    return {{vectors[0], vectors[1], vectors[2]}, {vectors[4], vectors[5], vectors[6]}};
}

jfloat distanceToCentre(const Pose& pose) {
    return std::hypot(pose.position[0] - kCentre[0], pose.position[1] - kCentre[1],
                      pose.position[2] - kCentre[2]);
}

// The camera's view runs through the centre: its forward axis is the unit vector from its
// position to the centre.
void expectFacesCentre(const Pose& pose) {
    const jfloat distance = distanceToCentre(pose);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(pose.forward[axis], (kCentre[axis] - pose.position[axis]) / distance, 1e-4f)
            << "axis " << axis;
    }
}

InputFrame held(jint buttons) {
    InputFrame input;
    input.held = buttons;
    return input;
}

InputFrame dragTo(jint x, jint y, bool starts, bool stillHeld = true) {
    InputFrame input;
    input.tapped = starts;
    input.tapX = x;
    input.tapY = y;
    input.pointerX = x;
    input.pointerY = y;
    input.pointerHeld = stillHeld;
    return input;
}

TEST(OrbitCamera, StartsWhereTheFilePutTheCameraAndFacesTheCentre) {
    auto camera = placedCamera();
    OrbitCamera orbit(camera, kCentre[0], kCentre[1], kCentre[2]);
    EXPECT_NEAR(orbit.distance(), 10.0f, 1e-4f);
    EXPECT_NEAR(orbit.yaw(), 0.0f, 1e-4f);
    EXPECT_NEAR(orbit.pitch(), std::asin(0.6f) * 180.0f / 3.14159265f, 1e-3f);
    const Pose pose = poseOf(*camera);
    EXPECT_NEAR(pose.position[1], kCentre[1] + 6.0f, 1e-4f);
    EXPECT_NEAR(pose.position[2], kCentre[2] + 8.0f, 1e-4f);
    expectFacesCentre(pose);
}

TEST(OrbitCamera, KeysTurnAndZoomAndTheCameraKeepsFacingTheCentre) {
    struct Case {
        const char* what;
        jint buttons;
        int frames;
        jfloat yaw;
        jfloat distanceFactor;
    };
    const Case cases[] = {
        {"right turns by the yaw step each frame", GameInput::RIGHT, 20,
         20 * OrbitCamera::DEGREES_PER_FRAME, 1.0f},
        {"left turns the other way", GameInput::LEFT, 10, -10 * OrbitCamera::DEGREES_PER_FRAME,
         1.0f},
        {"both sideways keys cancel", GameInput::LEFT | GameInput::RIGHT, 10, 0.0f, 1.0f},
        {"up moves nearer", GameInput::UP, 5, 0.0f, std::pow(OrbitCamera::ZOOM_PER_FRAME, -5.0f)},
        {"down moves farther", GameInput::DOWN, 5, 0.0f,
         std::pow(OrbitCamera::ZOOM_PER_FRAME, 5.0f)},
        {"up stops at the nearest distance", GameInput::UP, 500, 0.0f,
         OrbitCamera::MIN_DISTANCE_FACTOR},
        {"down stops at the farthest distance", GameInput::DOWN, 500, 0.0f,
         OrbitCamera::MAX_DISTANCE_FACTOR},
        {"turning all the way round comes back", GameInput::RIGHT,
         static_cast<int>(360 / OrbitCamera::DEGREES_PER_FRAME), 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto camera = placedCamera();
        OrbitCamera orbit(camera, kCentre[0], kCentre[1], kCentre[2]);
        const jfloat pitch = orbit.pitch();
        for (int frame = 0; frame < c.frames; ++frame) {
            orbit.steer(held(c.buttons));
        }
        EXPECT_NEAR(orbit.yaw(), c.yaw, 1e-2f);
        EXPECT_NEAR(orbit.pitch(), pitch, 1e-4f);
        EXPECT_NEAR(orbit.distance(), 10.0f * c.distanceFactor, 1e-2f);
        const Pose pose = poseOf(*camera);
        EXPECT_NEAR(distanceToCentre(pose), orbit.distance(), 1e-3f);
        expectFacesCentre(pose);
    }
}

TEST(OrbitCamera, ADragTurnsRoundAndTiltsWithinItsLimitsFromWhereItStarted) {
    auto camera = placedCamera();
    OrbitCamera orbit(camera, kCentre[0], kCentre[1], kCentre[2]);
    const jfloat pitch = orbit.pitch();

    // Pressing far from the last pointer position does not jump the view.
    orbit.steer(dragTo(200, 100, true));
    EXPECT_NEAR(orbit.yaw(), 0.0f, 1e-4f);
    EXPECT_NEAR(orbit.pitch(), pitch, 1e-4f);

    // Dragging 20 pixels left turns the camera to the right; 10 down tilts it further down.
    orbit.steer(dragTo(180, 110, false));
    EXPECT_NEAR(orbit.yaw(), 20 * OrbitCamera::DEGREES_PER_PIXEL, 1e-4f);
    EXPECT_NEAR(orbit.pitch(), pitch + 10 * OrbitCamera::DEGREES_PER_PIXEL, 1e-4f);
    expectFacesCentre(poseOf(*camera));

    // Far down or up, the tilt stops at its limits.
    orbit.steer(dragTo(180, 1000, false));
    EXPECT_NEAR(orbit.pitch(), OrbitCamera::MAX_PITCH, 1e-4f);
    orbit.steer(dragTo(180, -2000, false));
    EXPECT_NEAR(orbit.pitch(), OrbitCamera::MIN_PITCH, 1e-4f);
    expectFacesCentre(poseOf(*camera));

    // After the release, pointer moves turn nothing.
    orbit.steer(dragTo(180, -2000, false, false));
    const jfloat yaw = orbit.yaw();
    orbit.steer(dragTo(0, 0, false, false));
    EXPECT_NEAR(orbit.yaw(), yaw, 1e-4f);
    EXPECT_NEAR(orbit.pitch(), OrbitCamera::MIN_PITCH, 1e-4f);
}

TEST(OrbitCamera, FireReturnsToTheStartingView) {
    auto camera = placedCamera();
    OrbitCamera orbit(camera, kCentre[0], kCentre[1], kCentre[2]);
    const Pose start = poseOf(*camera);
    for (int frame = 0; frame < 30; ++frame) {
        orbit.steer(held(GameInput::RIGHT | GameInput::DOWN));
    }
    orbit.steer(dragTo(50, 50, true));
    orbit.steer(dragTo(10, 90, false));
    InputFrame fire = held(GameInput::FIRE);
    fire.pressed = GameInput::FIRE;
    orbit.steer(fire);
    const Pose back = poseOf(*camera);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(back.position[axis], start.position[axis], 1e-3f);
        EXPECT_NEAR(back.forward[axis], start.forward[axis], 1e-4f);
    }
    // The drag ended with the reset: a later pointer move does not turn the view.
    orbit.steer(dragTo(100, 100, false));
    EXPECT_NEAR(orbit.yaw(), 0.0f, 1e-4f);
}

TEST(FrameRate, CountsTheFramesOfTheLastWholeSecond) {
    FrameRate rate;
    jlong now = 5'000;
    rate.frameShown(now);
    for (int frame = 0; frame < 59; ++frame) {
        rate.frameShown(now += 16);
    }
    EXPECT_EQ(rate.perSecond(), 0) << "no whole second has passed yet";
    rate.frameShown(now = 6'000);
    EXPECT_EQ(rate.perSecond(), 60);
    // A slow second: 20 frames 50 ms apart.
    for (int frame = 0; frame < 20; ++frame) {
        rate.frameShown(now += 50);
    }
    EXPECT_EQ(rate.perSecond(), 20);
}

} // namespace
