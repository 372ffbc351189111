// World: the root group of a scene, with the active camera and the background it is drawn
// with. Both are shared references; the camera is reached by animation only as a child.
#pragma once

#include "m3g/AnimationPlan.h"
#include "m3g/Group.h"

namespace javax::microedition::m3g {

class Background;

class World : public Group {
public:
    World() = default;

    // The camera must be a Camera node; the renderer narrows the type.
    void setActiveCamera(const std::shared_ptr<Node>& camera);
    const std::shared_ptr<Node>& getActiveCamera() const { return m_activeCamera; }
    void setBackground(std::shared_ptr<Background> background);
    const std::shared_ptr<Background>& getBackground() const { return m_background; }

    // Host side.
    // Blends the tracks of every animated object under the world, each object once.
    jint applyAnimation(jint worldTime) override;
    void visitAnimated(const std::function<void(Object3D&)>& visit) override;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    std::shared_ptr<Node> m_activeCamera;
    std::shared_ptr<Background> m_background;
    AnimationPlan m_animation;
};

} // namespace javax::microedition::m3g
