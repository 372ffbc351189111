// A world's animate() through its packed plan against the walk of the scene graph that blends
// each object's tracks itself (the way a group is animated): the same values and validities
// for every kind of track, and a plan that follows every change to what it gathered.
#include "m3g/m3g.h"
#include "support/Keyframes.h"
#include "support/Scene.h"

#include <gtest/gtest.h>

#include <functional>

using namespace javax::microedition::m3g;
using java::lang::Array;

namespace {

std::shared_ptr<KeyframeSequence>
repeating(jint interpolation, jint repeat, jint components,
          const std::vector<std::pair<jint, std::vector<float>>>& keys, jint duration) {
    auto s = m3gtest::sequence(interpolation, components, keys, duration);
    s->setRepeatMode(repeat);
    return s;
}

std::shared_ptr<AnimationTrack> track(const std::shared_ptr<KeyframeSequence>& keys, jint property,
                                      const std::shared_ptr<AnimationController>& controller) {
    auto t = std::make_shared<AnimationTrack>(keys, property);
    t->setController(controller);
    return t;
}

// Three keyframes of `components` values k·(c + 1)·scale at times 0, 300 and 600.
std::shared_ptr<KeyframeSequence> ramp(jint interpolation, jint repeat, jint components,
                                       float scale, jint duration = 1000) {
    std::vector<std::pair<jint, std::vector<float>>> keys;
    for (jint k = 0; k < 3; ++k) {
        std::vector<float> value;
        for (jint c = 0; c < components; ++c) {
            value.push_back(static_cast<float>(k * (c + 1)) * scale + 0.25f);
        }
        keys.emplace_back(300 * k, value);
    }
    return repeating(interpolation, repeat, components, keys, duration);
}

constexpr jint L = KeyframeSequence::LINEAR;
constexpr jint LOOP = KeyframeSequence::LOOP;
constexpr jint CONSTANT = KeyframeSequence::CONSTANT;

// One world holding every kind of track the plan packs or hands back to its object, with the
// controllers that drive them; built the same way every time.
struct Scene {
    std::shared_ptr<World> world = std::make_shared<World>();
    std::vector<std::shared_ptr<Group>> nodes;
    std::shared_ptr<Material> material = std::make_shared<Material>();
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Background> background = std::make_shared<Background>();
    std::shared_ptr<AnimationController> plain = std::make_shared<AnimationController>();

    Scene() {
        auto slow = std::make_shared<AnimationController>();
        slow->setSpeed(0.3f, 0);
        slow->setPosition(0.25f, 0); // sequence times between integers
        auto windowed = std::make_shared<AnimationController>();
        windowed->setActiveInterval(200, 700);
        auto half = std::make_shared<AnimationController>();
        half->setWeight(0.5f);
        auto idle = std::make_shared<AnimationController>();
        idle->setWeight(0);
        auto far = std::make_shared<AnimationController>();
        far->setActiveInterval(40000001, 40000003); // activation beyond float's integers

        const jint T = AnimationTrack::TRANSLATION;
        const jint O = AnimationTrack::ORIENTATION;
        add({track(ramp(L, LOOP, 3, 2), T, plain)});
        add({track(ramp(KeyframeSequence::STEP, CONSTANT, 1, 0.5f), AnimationTrack::SCALE, slow)});
        add({track(ramp(L, LOOP, 4, 1), O, plain)});
        add({track(ramp(L, CONSTANT, 1, 0.4f), AnimationTrack::ALPHA, windowed)});
        add({track(ramp(KeyframeSequence::SLERP, LOOP, 4, 1), O, slow)});
        add({track(ramp(L, LOOP, 3, 1), T, plain), track(ramp(L, CONSTANT, 3, 3), T, half)});
        add({track(ramp(L, LOOP, 3, 1), T, nullptr)});
        add({track(ramp(L, LOOP, 3, 1), T, idle)});
        // A valid range that wraps round the end of the keyframes: 100, 500, 800.
        auto wrapped =
            repeating(L, LOOP, 3, {{800, {1, 2, 3}}, {100, {4, 5, 6}}, {500, {0, 9, 1}}}, 1000);
        wrapped->setValidRange(1, 0);
        add({track(wrapped, T, slow)});
        add({track(wrapped, T, plain)}); // and at integral times
        add({track(ramp(KeyframeSequence::STEP, LOOP, 1, 0.3f), AnimationTrack::PICKABILITY, plain),
             track(ramp(KeyframeSequence::STEP, LOOP, 1, 0.2f), AnimationTrack::VISIBILITY,
                   windowed)});
        add({track(ramp(KeyframeSequence::SPLINE, CONSTANT, 3, 2), AnimationTrack::SCALE, plain)});
        add({track(ramp(L, CONSTANT, 3, 1), T, far)});
        // Before the first keyframe, long before: a hold that lasts beyond float's integers.
        add({track(
            repeating(L, CONSTANT, 3, {{30000001, {1, 2, 3}}, {30000101, {3, 2, 1}}}, 40000000), T,
            plain)});

        // Like the plain LINEAR loops above, which share one clock, but keyed at other times,
        // with another duration, another valid range, or stepped.
        add({track(
            repeating(L, LOOP, 3, {{0, {1, 2, 3}}, {200, {4, 5, 6}}, {600, {0, 9, 1}}}, 1000), T,
            plain)});
        add({track(ramp(L, LOOP, 3, 1.5f, 1200), T, plain)});
        auto shortRange = ramp(L, LOOP, 3, 2.5f);
        shortRange->setValidRange(0, 1);
        add({track(shortRange, T, plain)});
        add({track(ramp(KeyframeSequence::STEP, LOOP, 3, 1), T, plain)});

        material->addAnimationTrack(
            track(ramp(L, LOOP, 3, 0.2f), AnimationTrack::DIFFUSE_COLOR, plain));
        auto look = std::make_shared<Appearance>();
        look->setMaterial(material);
        mesh = m3gtest::quad(look);
        world->addChild(mesh);
        background->addAnimationTrack(track(ramp(L, LOOP, 3, 0.3f), AnimationTrack::COLOR, slow));
        world->setBackground(background);
    }

    void add(const std::vector<std::shared_ptr<AnimationTrack>>& tracks) {
        auto node = std::make_shared<Group>();
        for (const auto& t : tracks) {
            node->addAnimationTrack(t);
        }
        world->addChild(node);
        nodes.push_back(node);
    }

    // Everything the tracks above write.
    std::vector<float> state() const {
        std::vector<float> out;
        for (const auto& node : nodes) {
            Array<jfloat> values(4);
            node->getTranslation(values);
            out.insert(out.end(), values.data(), values.data() + 3);
            node->getScale(values);
            out.insert(out.end(), values.data(), values.data() + 3);
            const Quat4f& q = node->getOrientation();
            out.insert(out.end(), {q.x, q.y, q.z, q.w, node->getAlphaFactor(),
                                   node->isPickingEnabled() ? 1.0f : 0.0f,
                                   node->isRenderingEnabled() ? 1.0f : 0.0f});
        }
        out.push_back(static_cast<float>(material->getColor(Material::DIFFUSE)));
        out.push_back(static_cast<float>(background->getColor()));
        return out;
    }
};

// The walk that blends each object's tracks itself, as every root but a world is animated.
jint animateByWalking(World& world, jint time) {
    return world.Object3D::applyAnimation(time);
}

TEST(WorldAnimation, PlanGivesWhatEachObjectsOwnBlendGives) {
    Scene planned;
    Scene walked;
    // A world walks its graph at the first animate() and samples through its plan from the
    // second on; the plan's first time lies within the first loop period, not at its start.
    const jint times[] = {0,        450,      1,          37,         299,    300,  301,
                          599,      600,      650,        999,        1000,   1001, 2600,
                          100000,   -1,       -250,       -1000,      123457, 250,  40000002,
                          40000005, 30000050, 2147483000, -2147483000};
    for (const jint time : times) {
        EXPECT_EQ(planned.world->animate(time), animateByWalking(*walked.world, time)) << time;
        EXPECT_EQ(planned.state(), walked.state()) << time;
    }
}

// A change to a scene once its world has been animated: `prepare` builds what the change
// brings in beforehand and returns the change itself, so that only the change can tell the
// plan to gather again.
struct Change {
    const char* what;
    std::function<std::function<void()>(Scene&)> prepare;
};

std::shared_ptr<Group> animatedNode(Scene& scene, jint property, jint components) {
    auto node = std::make_shared<Group>();
    node->addAnimationTrack(track(ramp(L, LOOP, components, 7), property, scene.plain));
    scene.nodes.push_back(node);
    return node;
}

std::shared_ptr<Material> animatedMaterial(Scene& scene, jint property) {
    auto material = std::make_shared<Material>();
    material->addAnimationTrack(track(ramp(L, LOOP, 3, 0.1f), property, scene.plain));
    return material;
}

KeyframeSequence& firstKeys(Scene& scene) {
    return *scene.nodes[0]->getAnimationTrack(0)->getKeyframeSequence();
}

TEST(WorldAnimation, PlanFollowsEveryChangeToWhatItGathered) {
    const Change changes[] = {
        {"child added",
         [](Scene& s) -> std::function<void()> {
             auto node = animatedNode(s, AnimationTrack::TRANSLATION, 3);
             return [&s, node] { s.world->addChild(node); };
         }},
        {"child added deeper",
         [](Scene& s) -> std::function<void()> {
             auto group = std::make_shared<Group>();
             group->addChild(animatedNode(s, AnimationTrack::SCALE, 3));
             return [&s, group] { s.nodes[0]->addChild(group); };
         }},
        {"track added",
         [](Scene& s) -> std::function<void()> {
             auto added = track(ramp(L, LOOP, 3, 9), AnimationTrack::TRANSLATION, s.plain);
             return [&s, added] { s.nodes[3]->addAnimationTrack(added); };
         }},
        {"second track on a packed property",
         [](Scene& s) -> std::function<void()> {
             auto added = track(ramp(L, LOOP, 3, 9), AnimationTrack::TRANSLATION, s.plain);
             return [&s, added] { s.nodes[0]->addAnimationTrack(added); };
         }},
        {"controller replaced",
         [](Scene& s) -> std::function<void()> {
             auto other = std::make_shared<AnimationController>();
             other->setPosition(500, 0);
             return [&s, other] { s.nodes[0]->getAnimationTrack(0)->setController(other); };
         }},
        {"controller removed",
         [](Scene& s) -> std::function<void()> {
             return [&s] { s.nodes[0]->getAnimationTrack(0)->setController(nullptr); };
         }},
        {"keyframe set",
         [](Scene& s) -> std::function<void()> {
             return [&s] { firstKeys(s).setKeyframe(1, 300, Array<jfloat>{-4, -5, -6}); };
         }},
        {"valid range set",
         [](Scene& s) -> std::function<void()> {
             return [&s] { firstKeys(s).setValidRange(1, 2); };
         }},
        {"duration set",
         [](Scene& s) -> std::function<void()> { return [&s] { firstKeys(s).setDuration(700); }; }},
        {"repeat mode set",
         [](Scene& s) -> std::function<void()> {
             return [&s] { firstKeys(s).setRepeatMode(CONSTANT); };
         }},
        {"controller speed, position, weight and interval",
         [](Scene& s) -> std::function<void()> {
             return [&s] {
                 s.plain->setSpeed(2, 100);
                 s.plain->setPosition(40, 300);
                 s.plain->setWeight(0.75f);
                 s.plain->setActiveInterval(0, 2000);
             };
         }},
        {"appearance replaced",
         [](Scene& s) -> std::function<void()> {
             auto look = std::make_shared<Appearance>();
             auto material = animatedMaterial(s, AnimationTrack::EMISSIVE_COLOR);
             look->setMaterial(material);
             return [&s, look, material] {
                 s.mesh->setAppearance(0, look);
                 s.material = material;
             };
         }},
        {"material replaced",
         [](Scene& s) -> std::function<void()> {
             auto material = animatedMaterial(s, AnimationTrack::DIFFUSE_COLOR);
             return [&s, material] {
                 s.mesh->getAppearance(0)->setMaterial(material);
                 s.material = material;
             };
         }},
        {"background replaced",
         [](Scene& s) -> std::function<void()> {
             auto background = std::make_shared<Background>();
             background->addAnimationTrack(
                 track(ramp(L, LOOP, 3, 0.1f), AnimationTrack::COLOR, s.plain));
             return [&s, background] {
                 s.world->setBackground(background);
                 s.background = background;
             };
         }},
    };
    for (const Change& change : changes) {
        Scene planned;
        Scene walked;
        const auto changePlanned = change.prepare(planned);
        const auto changeWalked = change.prepare(walked);
        // Twice: the second animate() gathers the plan that the change must make stale.
        for (const jint time : {2000, 2100}) {
            planned.world->animate(time);
            animateByWalking(*walked.world, time);
        }
        changePlanned();
        changeWalked();
        for (const jint time : {2500, 800}) {
            EXPECT_EQ(planned.world->animate(time), animateByWalking(*walked.world, time))
                << change.what;
            EXPECT_EQ(planned.state(), walked.state()) << change.what << " at " << time;
        }
    }
}

// What leaves the world is no longer animated by it, and may go away for good.
TEST(WorldAnimation, ObjectsTakenOutOfTheWorldAreLeftAlone) {
    Scene scene;
    // Each change meets a plan gathered before it: a world walks its graph at the first
    // animate() after a change and gathers at the second.
    const auto animateTwice = [&scene](jint time) {
        scene.world->animate(time);
        return scene.world->animate(time + 10);
    };
    animateTwice(50);
    const auto removed = scene.nodes[0];
    scene.world->removeChild(removed);
    removed->setTranslation(-9, -9, -9);
    animateTwice(400);
    Array<jfloat> translation(3);
    removed->getTranslation(translation);
    EXPECT_EQ(translation[0], -9);

    scene.nodes[2]->removeAnimationTrack(scene.nodes[2]->getAnimationTrack(0));
    scene.nodes[2]->setOrientation(90, 0, 0, 1);
    const Quat4f turned = scene.nodes[2]->getOrientation();
    animateTwice(500);
    EXPECT_EQ(scene.nodes[2]->getOrientation().z, turned.z);

    for (std::size_t i = 3; i < scene.nodes.size(); ++i) {
        scene.world->removeChild(scene.nodes[i]);
    }
    scene.nodes.resize(3); // the last references: the nodes and their tracks are freed
    EXPECT_EQ(animateTwice(600), 1);
}

// A sequence that fails validation raises from the world's animate() as from its object's.
TEST(WorldAnimation, InvalidSequenceRaisesAtEveryAnimate) {
    Scene scene;
    auto broken = std::make_shared<KeyframeSequence>(2, 3, L);
    broken->setKeyframe(0, 0, Array<jfloat>{0, 0, 0});
    broken->setKeyframe(1, 100, Array<jfloat>{1, 1, 1}); // no duration set
    scene.nodes[1]->addAnimationTrack(track(broken, AnimationTrack::TRANSLATION, scene.plain));
    EXPECT_THROW(scene.world->animate(50), java::lang::IllegalStateException);
    EXPECT_THROW(scene.world->animate(60), java::lang::IllegalStateException);
    broken->setDuration(100);
    EXPECT_NO_THROW(scene.world->animate(50));
    Array<jfloat> translation(3);
    scene.nodes[1]->getTranslation(translation);
    EXPECT_FLOAT_EQ(translation[0], 0.5f);
}

} // namespace
