// The Quarnel scene: the world of the packaged scene file, animated by the clock and drawn
// from the camera the player steers around it.
#pragma once

#include "game/quarnel/OrbitCamera.h"
#include "m3g/Camera.h"
#include "m3g/World.h"
#include "midp/lcdui/Graphics.h"

#include <memory>

class ReefScene {
public:
    static constexpr const char* RESOURCE = "/quarnel/scene.m3g";

    // Reads the scene file; IOException when it cannot be read or holds no world with a
    // camera under the IDs of SceneIds.h.
    static std::shared_ptr<ReefScene> load(const java::lang::String& resource);

    ReefScene(std::shared_ptr<javax::microedition::m3g::World> world,
              std::shared_ptr<javax::microedition::m3g::Camera> camera);

    void steer(const InputFrame& input) { m_orbit.steer(input); }
    // Animates the world to `worldTime` (milliseconds) and draws it over the whole of `g`,
    // a screen of width x height pixels.
    void draw(const std::shared_ptr<javax::microedition::lcdui::Graphics>& g, jint worldTime,
              jint width, jint height);

    const OrbitCamera& orbit() const { return m_orbit; }

private:
    std::shared_ptr<javax::microedition::m3g::World> m_world;
    std::shared_ptr<javax::microedition::m3g::Camera> m_camera;
    OrbitCamera m_orbit;
    jfloat m_fovy = 60;
    jfloat m_near = 0.1f;
    jfloat m_far = 100;
    jint m_width = 0; // the screen the projection was last fitted to
    jint m_height = 0;

    // The file's camera was made for some screen; keep its field of view and fit the
    // projection to this one.
    void fitProjection(jint width, jint height);
};
