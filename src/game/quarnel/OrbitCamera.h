// Steers the scene's camera around a fixed centre: keys turn it round and move it nearer or
// farther, a drag with the pointer turns it round and up or down, fire puts it back.
#pragma once

#include "game/GameInput.h"
#include "m3g/Node.h"

#include <memory>

class OrbitCamera {
public:
    static constexpr jfloat DEGREES_PER_FRAME = 2.0f;   // while left or right is held
    static constexpr jfloat ZOOM_PER_FRAME = 1.03f;     // distance factor while up/down held
    static constexpr jfloat DEGREES_PER_PIXEL = 0.5f;   // of a drag
    static constexpr jfloat MIN_PITCH = -10.0f;         // just below the centre
    static constexpr jfloat MAX_PITCH = 80.0f;          // not quite straight down
    static constexpr jfloat MIN_DISTANCE_FACTOR = 0.4f; // of the distance the scene starts at
    static constexpr jfloat MAX_DISTANCE_FACTOR = 2.5f;

    // Starts where the scene file put `camera`, looking at (x, y, z).
    OrbitCamera(std::shared_ptr<javax::microedition::m3g::Node> camera, jfloat x, jfloat y,
                jfloat z);

    // Applies one frame of input and places the camera.
    void steer(const InputFrame& input);
    // Back to the view the scene started with.
    void reset();

    jfloat yaw() const { return m_yaw; }
    jfloat pitch() const { return m_pitch; }
    jfloat distance() const { return m_distance; }

private:
    std::shared_ptr<javax::microedition::m3g::Node> m_camera;
    jfloat m_centre[3];
    jfloat m_startYaw = 0;
    jfloat m_startPitch = 0;
    jfloat m_startDistance = 1;
    jfloat m_yaw = 0;   // degrees about the vertical axis; 0 looks along -z
    jfloat m_pitch = 0; // degrees above the centre
    jfloat m_distance = 1;
    bool m_dragging = false;
    jint m_dragX = 0;
    jint m_dragY = 0;

    void turn(jfloat yawDegrees, jfloat pitchDegrees);
    void zoom(jfloat factor);
    void dragTo(const InputFrame& input);
    // Puts the camera on its orbit, facing the centre.
    void place();
};
