// KeyframeSequence sampling, AnimationController time mapping and the blend of the tracks of
// one object, through the public API the loader and the game use.
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Group.h"
#include "m3g/KeyframeSequence.h"
#include "support/Keyframes.h"
#include "support/Scene.h"

#include <gtest/gtest.h>

#include <functional>

using namespace javax::microedition::m3g;
using java::lang::Array;

namespace {

using m3gtest::sequence;

// Sizes the buffer from the sequence's own component count and passes the validity on only when a
// caller asks for it, so that checks of the value alone fit in one expression.
std::vector<float> sample(KeyframeSequence& s, float time, jint* validity = nullptr) {
    std::vector<float> out(static_cast<std::size_t>(s.getNumComponents()));
    const jint v = s.getSample(time, out);
    if (validity != nullptr) {
        *validity = v;
    }
    return out;
}

TEST(KeyframeSequence, ConstantModeHoldsTheEndsAndReportsValidity) {
    // The keys cover only 100 to 200 of a duration of 1000, which leaves time on both sides where
    // the default CONSTANT mode has to hold an end value.
    auto s = sequence(KeyframeSequence::LINEAR, 1, {{100, {1}}, {200, {3}}}, 1000);
    jint validity = 0;
    EXPECT_EQ(sample(*s, 40, &validity), std::vector<float>{1});
    // The first value holds until its key is reached: 100 − 40 = 60.
    EXPECT_EQ(validity, 60);
    EXPECT_EQ(sample(*s, 200, &validity), std::vector<float>{3});
    // From the last key on nothing changes any more, which is reported as the largest int.
    EXPECT_EQ(validity, 0x7FFFFFFF);
    EXPECT_EQ(sample(*s, 150, &validity), std::vector<float>{2});
    // Inside an interpolated segment the value moves all the time, so it is valid for the smallest
    // step only.
    EXPECT_EQ(validity, 1);
}

TEST(KeyframeSequence, LoopModeWrapsNegativeTimes) {
    auto s = sequence(KeyframeSequence::LINEAR, 1, {{0, {0}}, {500, {10}}}, 1000);
    s->setRepeatMode(KeyframeSequence::LOOP);
    // A negative time is moved up by a whole duration, −250 + 1000 = 750; the plain C++ remainder
    // would stay at −250.
    EXPECT_EQ(sample(*s, -250), sample(*s, 750));
    // The closing segment runs from 10 at 500 back to 0 at 1000.
    EXPECT_FLOAT_EQ(sample(*s, 750)[0], 5);
    // 2250 = 2 × 1000 + 250, halfway along the segment from 0 at 0 to 10 at 500.
    EXPECT_FLOAT_EQ(sample(*s, 2250)[0], 5);
}

TEST(KeyframeSequence, SamplesInAnyOrderFindTheirSegment) {
    auto s = sequence(KeyframeSequence::LINEAR, 1, {{0, {0}}, {100, {10}}, {200, {20}}}, 300);
    s->setRepeatMode(KeyframeSequence::LOOP);
    // The times jump back, repeat and land on keys, so a result may not depend on the segment the
    // previous sample used. At 250, and at −50 which wraps to it, the closing segment is halfway
    // from 20 back to 0.
    const std::pair<float, float> samples[] = {{250, 10}, {50, 5},        {150, 15}, {50, 5},
                                               {-50, 10}, {99.5f, 9.95f}, {100, 10}, {0, 0}};
    for (const auto& [time, expected] : samples) {
        EXPECT_FLOAT_EQ(sample(*s, time)[0], expected) << time;
    }
    s->setValidRange(1, 2); // the loop now runs 10 → 20 → back to 10 at 400 (= 100)
    // Time 50 now lies before the first valid key and counts as 50 + 300 = 350, giving 20 − 0.75 ×
    // 10 = 12.5.
    EXPECT_FLOAT_EQ(sample(*s, 50)[0], 12.5f); // 350: three quarters of the closing segment
    EXPECT_FLOAT_EQ(sample(*s, 150)[0], 15);
}

// A sample remembers its loop period; a new duration must not measure from it.
TEST(KeyframeSequence, NewDurationStartsTheLoopOver) {
    auto s = sequence(KeyframeSequence::LINEAR, 1, {{0, {0}}, {500, {10}}}, 1000);
    s->setRepeatMode(KeyframeSequence::LOOP);
    // Puts the sequence in the period that starts at 2000: time 100 of it gives 100 / 500 × 10 =
    // 2.
    EXPECT_FLOAT_EQ(sample(*s, 2100)[0], 2);
    s->setDuration(700); // the closing segment now runs from 10 at 500 back to 0 at 700
    // Measured from the old period start at 2000, this would be time 500 and give 10. At time 400
    // of the new period it is 400 / 500 × 10 = 8.
    EXPECT_FLOAT_EQ(sample(*s, 2500)[0], 8); // 2500 = 3 × 700 + 400
}

TEST(KeyframeSequence, StepHoldsAndReportsTimeToNextKey) {
    auto s = sequence(KeyframeSequence::STEP, 1, {{0, {7}}, {100, {9}}}, 200);
    jint validity = 0;
    EXPECT_EQ(sample(*s, 30, &validity), std::vector<float>{7});
    // A stepped value stays put up to the next key, so the validity is 100 − 30 = 70 and not 1 as
    // for LINEAR.
    EXPECT_EQ(validity, 70);
}

TEST(KeyframeSequence, QuaternionKeysAreStoredNormalized) {
    KeyframeSequence s(2, 4, KeyframeSequence::SLERP);
    s.setKeyframe(0, 0, Array<jfloat>{0, 0, 0, 2});
    s.setKeyframe(1, 10, Array<jfloat>{0, 0, 0, 0});
    // Both keys read back as the identity: the first is scaled to unit length, and the zero
    // quaternion, which has no length to divide by, is replaced.
    for (jint i = 0; i < 2; ++i) {
        const auto v = s.getKeyframeValue(i);
        EXPECT_EQ(std::vector<float>(v.begin(), v.end()), (std::vector<float>{0, 0, 0, 1})) << i;
    }
}

TEST(KeyframeSequence, SlerpInterpolatesTheRotationAngle) {
    const float s45 = 0.38268343f, c45 = 0.92387953f; // quarter turn about z, as a quaternion
    auto s = sequence(KeyframeSequence::SLERP, 4,
                      {{0, {0, 0, 0, 1}}, {100, {0, 0, s45 * 2, c45 * 2}}}, 100);
    // The second key was given at twice unit length, so this also needs the normalizing done when
    // keys are stored. Averaging the components would give z = 0.1913, outside the tolerance.
    const auto mid = sample(*s, 50);
    EXPECT_NEAR(mid[2], 0.19509032f, 1e-6); // sin(11.25°): an eighth of a turn about z
    EXPECT_NEAR(mid[3], 0.98078528f, 1e-6);
}

TEST(KeyframeSequence, SplineInConstantModeEasesInAndOut) {
    auto s = sequence(KeyframeSequence::SPLINE, 1, {{0, {0}}, {100, {1}}}, 100);
    // Zero end tangents: the Hermite blend 3s² − 2s³ at s = 0.25.
    EXPECT_FLOAT_EQ(sample(*s, 25)[0], 0.15625f);
    // A straight line also passes through 0.5 here; the sample at 25, 0.15625 instead of 0.25, is
    // what tells the spline apart.
    EXPECT_FLOAT_EQ(sample(*s, 50)[0], 0.5f);
}

TEST(KeyframeSequence, SquadThroughItsKeyframes) {
    // Sine and cosine of 45°, which makes the three keys turns of 0°, 90° and 180° about z.
    const float h = 0.70710677f;
    auto s = sequence(KeyframeSequence::SQUAD, 4,
                      {{0, {0, 0, 0, 1}}, {100, {0, 0, h, h}}, {200, {0, 0, 1, 0}}}, 200);
    // The control points bend only the path between keys; at a key's own time its value has to
    // come back.
    const auto atKey = sample(*s, 100);
    EXPECT_NEAR(atKey[2], h, 1e-6);
    // Worked out in double precision from the control-point formulas: the zero end tangents
    // of CONSTANT mode make the first segment ease in, behind the plain slerp's 0.3827.
    const auto between = sample(*s, 50);
    EXPECT_NEAR(between[2], 0.29028468f, 1e-5);
    EXPECT_NEAR(between[3], 0.95694034f, 1e-5);
}

// The setters accept keys that do not fit together yet, because keys and duration may arrive in
// any order. The sequence is checked as a whole when it is sampled.
TEST(KeyframeSequence, ValidationFailsUntilFixed) {
    auto s = std::make_shared<KeyframeSequence>(2, 1, KeyframeSequence::LINEAR);
    std::vector<float> out(1);
    EXPECT_THROW(s->getSample(0, out), java::lang::IllegalStateException); // no duration
    s->setDuration(100);
    s->setKeyframe(0, 50, Array<jfloat>{1});
    // Accepted here although it lies before key 0 at 50; the next getSample() raises.
    s->setKeyframe(1, 10, Array<jfloat>{2});
    EXPECT_THROW(s->getSample(0, out), java::lang::IllegalStateException); // decreasing
    s->setKeyframe(1, 150, Array<jfloat>{2});
    EXPECT_THROW(s->getSample(0, out), java::lang::IllegalStateException); // past duration
    s->setKeyframe(1, 60, Array<jfloat>{2});
    // An earlier failure must not stick: each change to a key or the duration has to make the next
    // sample check again.
    EXPECT_NO_THROW(s->getSample(0, out));
}

TEST(KeyframeSequence, ArgumentChecks) {
    using java::lang::IllegalArgumentException;
    using java::lang::IndexOutOfBoundsException;
    EXPECT_THROW(KeyframeSequence(0, 1, KeyframeSequence::LINEAR), IllegalArgumentException);
    EXPECT_THROW(KeyframeSequence(1, 0, KeyframeSequence::LINEAR), IllegalArgumentException);
    EXPECT_THROW(KeyframeSequence(1, 1, 175), IllegalArgumentException);
    // SQUAD interpolates quaternions, so it needs four components.
    EXPECT_THROW(KeyframeSequence(1, 3, KeyframeSequence::SQUAD), IllegalArgumentException);
    KeyframeSequence s(2, 2, KeyframeSequence::LINEAR);
    // A default-constructed Array is a null reference, which is told apart from an array that is
    // too short for the two components.
    EXPECT_THROW(s.setKeyframe(0, 0, Array<jfloat>()), java::lang::NullPointerException);
    EXPECT_THROW(s.setKeyframe(0, 0, Array<jfloat>{1}), IllegalArgumentException);
    EXPECT_THROW(s.setKeyframe(0, -1, Array<jfloat>{1, 2}), IllegalArgumentException);
    EXPECT_THROW(s.setKeyframe(2, 0, Array<jfloat>{1, 2}), IndexOutOfBoundsException);
    EXPECT_THROW(s.setValidRange(0, 2), IndexOutOfBoundsException);
    EXPECT_THROW(s.setDuration(0), IllegalArgumentException);
    EXPECT_THROW(s.setRepeatMode(191), IllegalArgumentException);
    // The refused calls above must have stored nothing, so the key time and the repeat mode still
    // have their initial values.
    EXPECT_EQ(s.getKeyframeTime(0), 0);
    EXPECT_EQ(s.getRepeatMode(), KeyframeSequence::CONSTANT);
}

TEST(KeyframeSequence, DuplicateKeepsValuesAndValidRange) {
    auto s = sequence(KeyframeSequence::LINEAR, 1, {{0, {1}}, {10, {2}}, {20, {3}}}, 30);
    s->setValidRange(1, 2);
    s->setUserID(5);
    // duplicate() returns the base type, hence the cast back to reach the keyframe accessors.
    auto copy = std::static_pointer_cast<KeyframeSequence>(s->duplicate());
    EXPECT_EQ(copy->getValidRangeFirst(), 1);
    EXPECT_EQ(copy->getValidRangeLast(), 2);
    EXPECT_EQ(copy->getUserID(), 5);
    // 15 is halfway between the two valid keys, so both sequences give 2.5.
    EXPECT_EQ(sample(*copy, 15), sample(*s, 15));
}

TEST(AnimationController, SpeedKeepsThePositionContinuous) {
    AnimationController c;
    c.setPosition(40, 100);
    // The position reached at time 100 stays the anchor and only later time runs at the new speed:
    // 40 + 2 × (110 − 100) = 60.
    c.setSpeed(2, 100);
    EXPECT_FLOAT_EQ(c.getPosition(100), 40);
    EXPECT_FLOAT_EQ(c.getPosition(110), 60);
}

TEST(AnimationController, ActiveIntervalAndTimes) {
    AnimationController c;
    EXPECT_TRUE(c.isActive(-5)); // start = end = 0: always active
    c.setActiveInterval(100, 200);
    // The interval includes its start and excludes its end: 100 is active, 200 is not.
    EXPECT_FALSE(c.isActive(99));
    EXPECT_TRUE(c.isActive(100));
    EXPECT_FALSE(c.isActive(200));
    EXPECT_EQ(c.timeToActivation(40), 60);
    EXPECT_EQ(c.timeToActivation(150), 0);
    // Once the interval has passed it never comes round again, so the wait is reported as forever.
    EXPECT_EQ(c.timeToActivation(250), 0x7FFFFFFF);
    EXPECT_EQ(c.timeToDeactivation(150), 50);
    // Spans beyond the integers count as forever rather than wrapping round.
    EXPECT_EQ(c.timeToActivation(-2147483000), 2147483100);
    // 100 + 2147483600 = 2147483700 is above the largest int, 2147483647, while the span of
    // 2147483100 before it still fits.
    EXPECT_EQ(c.timeToActivation(-2147483600), 0x7FFFFFFF);
    c.setActiveInterval(-2000000, 2147483000);
    // The span would be 2147483000 + 1000000 = 2148483000, too large for an int, so it is capped.
    EXPECT_EQ(c.timeToDeactivation(-1000000), 0x7FFFFFFF);
    EXPECT_EQ(c.timeToDeactivation(1000000), 2146483000);
    c.setActiveInterval(100, 200);
    // Arguments are checked before anything is stored: the interval still starts at 100
    // afterwards, and the refused weight leaves the initial 1.
    EXPECT_THROW(c.setActiveInterval(10, 5), java::lang::IllegalArgumentException);
    EXPECT_EQ(c.getActiveIntervalStart(), 100);
    EXPECT_THROW(c.setWeight(-0.5f), java::lang::IllegalArgumentException);
    EXPECT_EQ(c.getWeight(), 1);
}

// A node whose translation is driven by tracks with a single keyframe. Such a track samples to the
// same value at every time, so only weights and active intervals can change what a test sees.
struct TrackRig {
    std::shared_ptr<Group> node = std::make_shared<Group>();

    // Calling this again stacks another track on the same property, and animate() then blends
    // them. The controller is returned so that a test can still change its interval once the track
    // is attached.
    std::shared_ptr<AnimationController> addTranslationTrack(float x, float weight) {
        auto s = sequence(KeyframeSequence::LINEAR, 3, {{0, {x, 0, 0}}}, 10);
        auto track = std::make_shared<AnimationTrack>(s, AnimationTrack::TRANSLATION);
        auto controller = std::make_shared<AnimationController>();
        controller->setWeight(weight);
        track->setController(controller);
        node->addAnimationTrack(track);
        return controller;
    }

    float translationX() const {
        Array<jfloat> t(3);
        node->getTranslation(t);
        return t[0];
    }
};

TEST(AnimationBlend, WeightedSumIsNotDividedByTheWeights) {
    // 1 × 2 + 1 × 4 = 6 and 0.5 × 2 + 0.5 × 4 = 3; dividing by the weights would give 3 both
    // times. With no weight at all nothing is written.
    const struct { float w1, w2, expected; } cases[] = {{1, 1, 6}, {0.5f, 0.5f, 3}, {0, 0, -1}};
    for (const auto& c : cases) {
        TrackRig rig;
        // A value that none of the blends produces, so an untouched translation can be recognised.
        rig.node->setTranslation(-1, 0, 0);
        rig.addTranslationTrack(2, c.w1);
        rig.addTranslationTrack(4, c.w2);
        rig.node->animate(0);
        EXPECT_FLOAT_EQ(rig.translationX(), c.expected) << c.w1 << " " << c.w2;
    }
}

TEST(AnimationBlend, InactiveTrackContributesNothingAndReportsActivation) {
    TrackRig rig;
    auto controller = rig.addTranslationTrack(2, 1);
    controller->setActiveInterval(500, 600);
    // The controller becomes active at 500, so the result holds for 500 − 100 = 400 and the
    // translation keeps its initial 0.
    EXPECT_EQ(rig.node->animate(100), 400);
    EXPECT_EQ(rig.translationX(), 0);
    EXPECT_EQ(rig.node->animate(550), 50); // the sample holds; the controller ends at 600
    EXPECT_EQ(rig.translationX(), 2);
}

TEST(AnimationBlend, ObjectWithoutTracksIsValidForever) {
    auto group = std::make_shared<Group>();
    // With nothing to animate, nothing can change, which is the same answer a finished track
    // gives.
    EXPECT_EQ(group->animate(0), 0x7FFFFFFF);
    TrackRig rig;
    auto s = sequence(KeyframeSequence::LINEAR, 1, {{0, {0}}, {100, {1}}}, 100);
    auto track = std::make_shared<AnimationTrack>(s, AnimationTrack::ALPHA);
    track->setController(std::make_shared<AnimationController>());
    rig.node->addAnimationTrack(track);
    group->addChild(rig.node);
    // The group has no tracks of its own; the 1 comes from its child, since the shortest validity
    // below a node limits the node's.
    EXPECT_EQ(group->animate(50), 1);
    EXPECT_FLOAT_EQ(rig.node->getAlphaFactor(), 0.5f);
}

TEST(AnimationTrack, ChecksPropertyAndComponentCount) {
    auto three = sequence(KeyframeSequence::LINEAR, 3, {{0, {0, 0, 0}}}, 1);
    EXPECT_THROW(AnimationTrack(three, 255), java::lang::IllegalArgumentException);
    EXPECT_THROW(AnimationTrack(three, 277), java::lang::IllegalArgumentException);
    EXPECT_THROW(AnimationTrack(nullptr, AnimationTrack::ALPHA), java::lang::NullPointerException);
    EXPECT_THROW(AnimationTrack(three, AnimationTrack::ALPHA),
                 java::lang::IllegalArgumentException);
    EXPECT_NO_THROW(AnimationTrack(three, AnimationTrack::SCALE));
    EXPECT_TRUE(AnimationTrack::isValidSize(AnimationTrack::CROP, 4));
    EXPECT_FALSE(AnimationTrack::isValidSize(AnimationTrack::CROP, 3));
    EXPECT_TRUE(AnimationTrack::isValidSize(AnimationTrack::MORPH_WEIGHTS, 7));
    try {
        // Caught by hand because the message is compared too. An unknown property is an
        // InternalError here, while the constructor above answers one with
        // IllegalArgumentException.
        AnimationTrack::isValidSize(300, 1);
        FAIL() << "no exception";
    } catch (const java::lang::InternalError& e) {
        EXPECT_EQ(e.getMessage(), "Unknown animation target property!");
    }
}

TEST(Object3D, TracksStaySortedAndChecked) {
    auto node = std::make_shared<Group>();
    auto scale1 = std::make_shared<AnimationTrack>(
        sequence(KeyframeSequence::LINEAR, 1, {{0, {1}}}, 1), AnimationTrack::SCALE);
    auto scale3 = std::make_shared<AnimationTrack>(
        sequence(KeyframeSequence::LINEAR, 3, {{0, {1, 1, 1}}}, 1), AnimationTrack::SCALE);
    auto alpha = std::make_shared<AnimationTrack>(
        sequence(KeyframeSequence::LINEAR, 1, {{0, {1}}}, 1), AnimationTrack::ALPHA);
    auto color = std::make_shared<AnimationTrack>(
        sequence(KeyframeSequence::LINEAR, 3, {{0, {1, 1, 1}}}, 1), AnimationTrack::COLOR);
    node->addAnimationTrack(scale1);
    node->addAnimationTrack(alpha);
    // The alpha track was added last but comes first: tracks are ordered by property, not by
    // insertion.
    EXPECT_EQ(node->getAnimationTrack(0), alpha);
    EXPECT_EQ(node->getAnimationTrack(1), scale1);
    // Tracks on one property are summed component by component, so a three-component scale cannot
    // join a one-component scale.
    EXPECT_THROW(node->addAnimationTrack(scale3), java::lang::IllegalArgumentException);
    EXPECT_THROW(node->addAnimationTrack(alpha), java::lang::IllegalArgumentException);
    // A group has no color to animate, so the property itself is refused.
    EXPECT_THROW(node->addAnimationTrack(color), java::lang::IllegalArgumentException);
    EXPECT_THROW(node->addAnimationTrack(nullptr), java::lang::NullPointerException);
    // None of the refused additions may leave a track behind.
    EXPECT_EQ(node->getAnimationTrackCount(), 2);
    EXPECT_THROW(node->getAnimationTrack(2), java::lang::IndexOutOfBoundsException);
    node->removeAnimationTrack(scale3); // not present: ignored
    node->removeAnimationTrack(alpha);
    node->removeAnimationTrack(scale1);
    EXPECT_EQ(node->getAnimationTrackCount(), 0);
}

TEST(Object3D, ReferencesAndFind) {
    auto s = sequence(KeyframeSequence::LINEAR, 1, {{0, {1}}}, 1);
    s->setUserID(7);
    auto track = std::make_shared<AnimationTrack>(s, AnimationTrack::ALPHA);
    auto controller = std::make_shared<AnimationController>();
    track->setController(controller);
    auto group = std::make_shared<Group>();
    auto child = std::make_shared<Group>();
    group->addAnimationTrack(track);
    group->addChild(child);
    // Without an array the call only counts, which lets a caller size the array for the second
    // call.
    EXPECT_EQ(group->getReferences(nullptr), 2);
    Array<std::shared_ptr<Object3D>> refs(2);
    EXPECT_EQ(group->getReferences(refs), 2);
    EXPECT_EQ(refs[0], track);
    EXPECT_EQ(refs[1], child);
    // An array with too few places is refused rather than filled in part.
    EXPECT_THROW(group->getReferences(Array<std::shared_ptr<Object3D>>(1)),
                 java::lang::IllegalArgumentException);
    EXPECT_EQ(track->getReferences(nullptr), 2);
    // The search passes through the track to reach its sequence.
    EXPECT_EQ(group->find(7), s);
    // User IDs start at 0, so the group matches first. Each new ID below takes the current match
    // out of the search and reveals the next: track, controller, then child.
    EXPECT_EQ(group->find(0), group);
    group->setUserID(1);
    EXPECT_EQ(group->find(0), track); // depth first: the track comes before the child
    track->setUserID(3);
    EXPECT_EQ(group->find(0), controller);
    controller->setUserID(4);
    EXPECT_EQ(group->find(0), child);
    EXPECT_EQ(group->find(4), controller);
    child->setUserID(2);
    EXPECT_EQ(group->find(0), nullptr);
}

// A scene's appearances are shared objects hanging off its meshes; animating the scene reaches
// the material, the fog and each texture of every appearance.
TEST(AnimationBlend, AnimationReachesEveryComponentOfAMeshsAppearance) {
    const auto controller = std::make_shared<AnimationController>();
    // Builds a linear ramp in which every component runs from the first value to the second. The
    // end time is also the duration, and all the tracks share one controller, so a single
    // animate() time places them all equally far along.
    const auto track = [&](jint property, jint components, float from, float to, jint end) {
        auto t = std::make_shared<AnimationTrack>(
            sequence(KeyframeSequence::LINEAR, components,
                     {{0, std::vector<float>(static_cast<std::size_t>(components), from)},
                      {end, std::vector<float>(static_cast<std::size_t>(components), to)}},
                     end),
            property);
        t->setController(controller);
        return t;
    };
    auto material = std::make_shared<Material>();
    material->addAnimationTrack(track(AnimationTrack::SHININESS, 1, 0, 100, 100));
    auto fog = std::make_shared<Fog>();
    fog->addAnimationTrack(track(AnimationTrack::DENSITY, 1, 0, 2, 100));
    auto texture = std::make_shared<Texture2D>(std::make_shared<Image2D>(Image2D::RGB, 4, 4));
    texture->addAnimationTrack(track(AnimationTrack::TRANSLATION, 3, 0, 8, 100));
    auto appearance = std::make_shared<Appearance>();
    appearance->setMaterial(material);
    appearance->setFog(fog);
    // Unit 0 stays empty, so the walk has to pass over it to find this texture.
    appearance->setTexture(1, texture);
    // The root is a plain Group, so the tracks are reached by walking the graph.
    auto world = std::make_shared<Group>();
    world->addChild(m3gtest::quad(appearance));

    // Halfway along every ramp: shininess 50 of 100, density 1 of 2, translation 4 of 8.
    EXPECT_EQ(world->animate(50), 1);
    EXPECT_FLOAT_EQ(material->getShininess(), 50);
    EXPECT_FLOAT_EQ(fog->getDensity(), 1);
    Array<jfloat> translation(3);
    texture->getTranslation(translation);
    EXPECT_FLOAT_EQ(translation[2], 4);
    // Past the last keyframe every sample holds for good.
    EXPECT_EQ(world->animate(150), 0x7FFFFFFF);
    EXPECT_FLOAT_EQ(material->getShininess(), 100);
}

} // namespace
