#include "game/quarnel/OrbitCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using javax::microedition::m3g::Node;

namespace {

constexpr jfloat kRadiansPerDegree = std::numbers::pi_v<jfloat> / 180.0f;

} // namespace

OrbitCamera::OrbitCamera(std::shared_ptr<Node> camera, jfloat x, jfloat y, jfloat z)
    : m_camera(std::move(camera)), m_centre{x, y, z} {
    java::lang::Array<jfloat> at(3);
    m_camera->getTranslation(at);
    const jfloat dx = at[0] - x;
    const jfloat dy = at[1] - y;
    const jfloat dz = at[2] - z;
    m_startDistance = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 0.001f);
    m_startYaw = std::atan2(dx, dz) / kRadiansPerDegree;
    m_startPitch =
        std::clamp(std::asin(dy / m_startDistance) / kRadiansPerDegree, MIN_PITCH, MAX_PITCH);
    reset();
}

void OrbitCamera::reset() {
    m_yaw = m_startYaw;
    m_pitch = m_startPitch;
    m_distance = m_startDistance;
    place();
}

void OrbitCamera::steer(const InputFrame& input) {
    if ((input.pressed & GameInput::FIRE) != 0) {
        m_dragging = false;
        reset();
        return;
    }
    const jfloat sideways = ((input.held & GameInput::RIGHT) != 0 ? 1.0f : 0.0f) -
                            ((input.held & GameInput::LEFT) != 0 ? 1.0f : 0.0f);
    turn(sideways * DEGREES_PER_FRAME, 0);
    if ((input.held & GameInput::UP) != 0) {
        zoom(1 / ZOOM_PER_FRAME);
    }
    if ((input.held & GameInput::DOWN) != 0) {
        zoom(ZOOM_PER_FRAME);
    }
    dragTo(input);
    place();
}

void OrbitCamera::dragTo(const InputFrame& input) {
    if (input.tapped) {
        // A new press starts a drag where it landed, so the view does not jump.
        m_dragging = true;
        m_dragX = input.tapX;
        m_dragY = input.tapY;
    }
    if (!m_dragging) {
        return;
    }
    // Dragging to the right turns the scene to the right, as though the pointer held it.
    turn(static_cast<jfloat>(m_dragX - input.pointerX) * DEGREES_PER_PIXEL,
         static_cast<jfloat>(input.pointerY - m_dragY) * DEGREES_PER_PIXEL);
    m_dragX = input.pointerX;
    m_dragY = input.pointerY;
    m_dragging = input.pointerHeld;
}

void OrbitCamera::turn(jfloat yawDegrees, jfloat pitchDegrees) {
    m_yaw = std::remainder(m_yaw + yawDegrees, 360.0f);
    m_pitch = std::clamp(m_pitch + pitchDegrees, MIN_PITCH, MAX_PITCH);
}

void OrbitCamera::zoom(jfloat factor) {
    m_distance = std::clamp(m_distance * factor, m_startDistance * MIN_DISTANCE_FACTOR,
                            m_startDistance * MAX_DISTANCE_FACTOR);
}

void OrbitCamera::place() {
    const jfloat yaw = m_yaw * kRadiansPerDegree;
    const jfloat pitch = m_pitch * kRadiansPerDegree;
    const jfloat across = m_distance * std::cos(pitch);
    m_camera->setTranslation(m_centre[0] + across * std::sin(yaw),
                             m_centre[1] + m_distance * std::sin(pitch),
                             m_centre[2] + across * std::cos(yaw));
    // The camera looks along its -z: turning it by the yaw about y and then tilting it down by
    // the pitch about its own x makes it face the centre.
    m_camera->setOrientation(m_yaw, 0, 1, 0);
    m_camera->postRotate(-m_pitch, 1, 0, 0);
}
