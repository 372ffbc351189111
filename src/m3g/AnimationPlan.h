// AnimationPlan: what a world's animate() does, gathered once into a packed list. A world is
// animated every frame, mostly with a few tracks among many objects, and what it animates
// rarely changes; walking the scene graph and chasing each track through its sequence costs
// far more than the sampling itself. So the plan keeps, in order, the animated objects the
// graph reaches (each once), and for the common track (one per property, LINEAR or STEP, up to
// four components) a copy of its keyframes packed beside the others. It gathers again when
// Object3D's animation set-up version has moved and then held still from one animate() to
// the next; meanwhile the root walks its graph as any other object does.
#pragma once

#include "m3g/KeyframeTimeline.h"
#include "m3g/Object3D.h"

#include <cstdint>
#include <vector>

namespace javax::microedition::m3g {

class AnimationController;
class Transformable;

class AnimationPlan {
public:
    // Blends every track that root's animate() reaches; returns how long the result holds.
    jint animate(Object3D& root, jint worldTime);

private:
    static constexpr std::size_t kPackedComponents = 4;

    // One property of an object animated by one packed track, or (property < 0) an object
    // that blends its tracks itself.
    struct Run {
        Object3D* target = nullptr;
        Transformable* transformTarget = nullptr; // when the property is Transformable's own
        jint property = -1;
        std::uint32_t controller = 0;   // in m_controllers
        KeyframeTimeline timeline = {}; // its times point into m_times once gathering ends
        std::size_t times = 0;          // the keyframes' times, from here in m_times
        std::size_t values = 0;         // the keyframes' values, from here in m_values
        jint components = 0;
        KeyframeTimeline::Cursor cursor = {};
        bool step = false;
    };

    // What a controller gives its tracks at the time being animated, worked out once for all
    // of them.
    struct ControllerState {
        const AnimationController* controller; // null: the tracks without one, never active
        bool active = false;
        float position = 0;
        float weight = 0;
        jint validity = 0; // inactive: until it activates; active: until it deactivates
    };

    std::vector<Run> m_runs;
    std::vector<ControllerState> m_controllers;
    std::vector<jint> m_times;
    std::vector<float> m_values;
    std::uint64_t m_version = 0;     // gathered at; set-up versions start at 1
    std::uint64_t m_seenVersion = 0; // at the previous animate()

    void gather(Object3D& root);
    bool pack(Object3D& object);
    std::uint32_t controllerIndex(const AnimationController* controller);
    void updateControllers(jint worldTime);
    jint animatePacked(Run& run);
};

} // namespace javax::microedition::m3g
