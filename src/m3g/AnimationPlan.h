// AnimationPlan: what a world's animate() does, gathered once into a packed list. A world is
// animated every frame, mostly with a few tracks among many objects, and what it animates
// rarely changes; walking the scene graph and chasing each track through its sequence costs
// far more than the sampling itself. So the plan keeps, in order, the animated objects the
// graph reaches (each once), and for the common track (one per property, LINEAR or STEP, up to
// four components) a copy of its keyframe values packed beside the others. Tracks whose
// sequences share their keyframe times (exporters key every bone of a character at the same
// frames) and their controller share one clock: the time is looked up among those keyframes
// once per frame for all of them. The plan gathers again when Object3D's animation set-up
// version has moved and then held still from one animate() to the next; meanwhile the root
// walks its graph as any other object does.
#pragma once

#include "m3g/KeyframeTimeline.h"
#include "m3g/Object3D.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace javax::microedition::m3g {

class AnimationController;
class KeyframeSequence;
class Transformable;

class AnimationPlan {
public:
    // Blends every track that root's animate() reaches; returns how long the result holds.
    jint animate(Object3D& root, jint worldTime);

private:
    static constexpr std::size_t kPackedComponents = 4;

    // What a controller gives its tracks at the time being animated, worked out once for all
    // of them.
    struct ControllerState {
        const AnimationController* controller; // null: the tracks without one, never active
        bool active = false;
        float position = 0;
        float weight = 0;
        jint validity = 0; // inactive: until it activates; active: until it deactivates
    };

    // Where this frame's time falls among the keyframe times of one or more packed tracks.
    struct Clock {
        KeyframeTimeline timeline = {}; // its times point into m_times once gathering ends
        std::size_t times = 0;          // the keyframes' times, from here in m_times
        std::uint32_t controller = 0;   // in m_controllers
        bool step = false;
        KeyframeTimeline::Cursor cursor = {};
        KeyframeTimeline::Position at = {}; // this frame's, while the controller is active
        // The controller is active with a positive weight. Kept here beside `at` rather than
        // read from the controller: each track then tests one place (measured: reading it from
        // the controller made the benchmark world about 8 % slower).
        bool writes = false;
        jint validity = 0; // of what its tracks write this frame
    };

    // One property of an object animated by one packed track, or (property < 0) an object
    // that blends its tracks itself.
    struct Run {
        Object3D* target = nullptr;
        Transformable* transformTarget = nullptr; // when the property is Transformable's own
        jint property = -1;
        std::uint32_t clock = 0;
        std::size_t values = 0; // the keyframes' values, from here in m_values
        jint components = 0;
    };

    std::vector<Run> m_runs;
    std::vector<Clock> m_clocks;
    std::vector<ControllerState> m_controllers;
    std::vector<jint> m_times;
    std::vector<float> m_values;
    // What makes two packed tracks share a clock: controller, STEP, the valid range, the
    // duration, LOOP and the keyframe times.
    using ClockKey = std::tuple<std::uint32_t, bool, jint, jint, jint, bool, std::vector<jint>>;
    std::map<ClockKey, std::uint32_t> m_clockIndices; // while gathering
    std::uint64_t m_version = 0;                      // gathered at; set-up versions start at 1
    std::uint64_t m_seenVersion = 0;                  // at the previous animate()

    void gather(Object3D& root);
    bool pack(Object3D& object);
    std::uint32_t clockIndex(const KeyframeSequence& sequence,
                             const AnimationController* controller);
    std::uint32_t controllerIndex(const AnimationController* controller);
    void updateControllers(jint worldTime);
    void updateClock(Clock& clock);
    void animatePacked(const Run& run);
};

} // namespace javax::microedition::m3g
