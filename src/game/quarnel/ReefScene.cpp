/*
 * Finds the world and camera in a scene file and renders them frame by frame. load checks both
 * objects before it constructs, so a scene it returns has both. steer moves the camera through
 * m_orbit, and draw then fits the projection, advances the animation and renders from that camera.
 */
#include "game/quarnel/ReefScene.h"

#include "game/quarnel/SceneIds.h"
#include "java/io/IOException.h"
#include "m3g/Graphics3D.h"
#include "m3g/Loader.h"

using java::io::IOException;
using java::lang::Array;
using java::lang::String;
using javax::microedition::lcdui::Graphics;
using javax::microedition::m3g::Camera;
using javax::microedition::m3g::Graphics3D;
using javax::microedition::m3g::Loader;
using javax::microedition::m3g::Object3D;
using javax::microedition::m3g::World;

std::shared_ptr<ReefScene> ReefScene::load(const String& resource) {
    const Array<std::shared_ptr<Object3D>> roots = Loader::load(resource);
    std::shared_ptr<World> world;
    for (const std::shared_ptr<Object3D>& root : roots) {
        if (root && root->getUserID() == quarnel::WORLD_ID) {
            // The cast gives null for an object of another type, so a wrong type fails below just
            // like a missing ID.
            world = std::dynamic_pointer_cast<World>(root);
        }
    }
    if (!world) {
        throw IOException(resource + " holds no world with user ID " +
                          String::valueOf(quarnel::WORLD_ID));
    }
    auto camera = std::dynamic_pointer_cast<Camera>(world->find(quarnel::CAMERA_ID));
    if (!camera) {
        throw IOException(resource + " holds no camera with user ID " +
                          String::valueOf(quarnel::CAMERA_ID));
    }
    return std::make_shared<ReefScene>(std::move(world), std::move(camera));
}

// m_orbit is built from m_camera, not from the moved-from parameter, which works because m_camera
// is declared before it.
ReefScene::ReefScene(std::shared_ptr<World> world, std::shared_ptr<Camera> camera)
    : m_world(std::move(world)), m_camera(std::move(camera)),
      m_orbit(m_camera, quarnel::ORBIT_CENTRE_X, quarnel::ORBIT_CENTRE_Y, quarnel::ORBIT_CENTRE_Z) {
    Array<jfloat> projection(4);
    if (m_camera->getProjection(projection) == Camera::PERSPECTIVE) {
        // Entry 1, the aspect ratio, is left out because fitProjection works it out from the
        // screen; a camera that is not perspective leaves the default values in place.
        m_fovy = projection[0];
        m_near = projection[2];
        m_far = projection[3];
    }
    m_world->setActiveCamera(m_camera);
}

void ReefScene::fitProjection(jint width, jint height) {
    // The stored size starts at 0 x 0, so the first draw sets the projection; a 240 x 320 screen
    // gives an aspect of 0.75.
    if (width == m_width && height == m_height) {
        return;
    }
    m_width = width;
    m_height = height;
    m_camera->setPerspective(m_fovy, static_cast<jfloat>(width) / static_cast<jfloat>(height),
                             m_near, m_far);
}

void ReefScene::draw(const std::shared_ptr<Graphics>& g, jint worldTime, jint width, jint height) {
    fitProjection(width, height);
    m_world->animate(worldTime);
    const std::shared_ptr<Graphics3D> g3d = Graphics3D::getInstance();
    g3d->bindTarget(g);
    // Give the target back whatever happens, or the next frame could not bind it.
    try {
        g3d->render(m_world);
    } catch (...) {
        g3d->releaseTarget();
        throw;
    }
    g3d->releaseTarget();
}
