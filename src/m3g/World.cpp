// World: a group that also animates its background and reports its camera and background
// among its references. A duplicate shares the camera and background of its source.
#include "m3g/World.h"

#include "m3g/Background.h"

#include <algorithm>

namespace javax::microedition::m3g {

void World::setActiveCamera(const std::shared_ptr<Node>& camera) {
    if (!camera) {
        throw java::lang::NullPointerException("camera is null");
    }
    m_activeCamera = camera;
}

void World::setBackground(std::shared_ptr<Background> background) {
    m_background = std::move(background);
    animationSetupChanged();
}

jint World::applyAnimation(jint worldTime) {
    return m_animation.animate(*this, worldTime);
}

void World::visitAnimated(const std::function<void(Object3D&)>& visit) {
    Group::visitAnimated(visit);
    if (m_background) {
        m_background->visitAnimated(visit);
    }
}

void World::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Group::collectReferences(out);
    if (m_activeCamera) {
        out.push_back(m_activeCamera);
    }
    if (m_background) {
        out.push_back(m_background);
    }
}

std::shared_ptr<Object3D> World::createClone() const {
    auto duplicate = std::make_shared<World>();
    copyGroupInto(duplicate);
    duplicate->m_activeCamera = m_activeCamera;
    duplicate->m_background = m_background;
    return duplicate;
}

} // namespace javax::microedition::m3g
