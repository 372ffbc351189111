// Transformable and Node: component checks, composite transform, node-to-node transforms,
// alignment and the properties animation writes.
#include "m3g/AnimationTrack.h"
#include "m3g/Group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace javax::microedition::m3g;
using java::lang::Array;
using testing::FloatNear;
using testing::Pointwise;

namespace {

// Copies the 16 matrix elements out, so a snapshot stays as it was when the transform changes
// later, and two transforms can be compared as vectors.
std::vector<float> storage(const Transform& t) {
    return {t.data(), t.data() + 16};
}

// Transform::transform works in place, so the point goes through an array of its own. Points are
// homogeneous: the callers pass four components with w = 1, without which translations would have
// no effect.
std::vector<float> transformPoint(const Transform& t, std::vector<float> p) {
    Array<jfloat> v(p);
    t.transform(v);
    return {v.begin(), v.end()};
}

TEST(Transformable, OrientationAcceptsZeroAxisOnlyWithZeroAngle) {
    auto node = std::make_shared<Group>();
    // With a zero angle the axis does not matter, so a zero axis is accepted.
    node->setOrientation(0, 0, 0, 0);
    Array<jfloat> out(4);
    node->getOrientation(out);
    EXPECT_EQ(out[0], 0);
    // A known orientation, so that the read after the refused calls can show they changed nothing.
    node->setOrientation(30, 1, 0, 0);
    // The three methods share one signature, so one list of member pointers covers them.
    for (auto call :
         {&Transformable::setOrientation, &Transformable::postRotate, &Transformable::preRotate}) {
        EXPECT_THROW(((*node).*call)(90, 0, 0, 0), java::lang::IllegalArgumentException);
    }
    node->getOrientation(out);
    EXPECT_NEAR(out[0], 30, 1e-4);
    // One element short in each case: orientation needs four, translation and scale need three.
    EXPECT_THROW(node->getOrientation(Array<jfloat>(3)), java::lang::IllegalArgumentException);
    EXPECT_THROW(node->getTranslation(Array<jfloat>(2)), java::lang::IllegalArgumentException);
    EXPECT_THROW(node->getScale(Array<jfloat>(2)), java::lang::IllegalArgumentException);
}

TEST(Transformable, NodesRejectAProjectiveMatrix) {
    auto node = std::make_shared<Group>();
    auto m = std::make_shared<Transform>();
    // The last diagonal element is 2, so the bottom row is (0, 0, 0, 2) and not the (0, 0, 0, 1) a
    // node requires.
    m->set(Array<jfloat>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2});
    EXPECT_THROW(node->setTransform(m), java::lang::IllegalArgumentException);
    auto out = std::make_shared<Transform>();
    node->getTransform(out);
    // The refused matrix was not stored: the node still has the identity it started with.
    EXPECT_EQ(storage(*out), storage(Transform()));
    EXPECT_THROW(node->getTransform(nullptr), java::lang::NullPointerException);
}

// The components are set in the order matrix, scale, orientation, translation, but the composite
// does not depend on the order of the calls. The translation of 1 inside the matrix gets scaled
// and rotated, which would come out differently if the factors were swapped.
TEST(Transformable, CompositeIsTranslateRotateScaleMatrix) {
    auto node = std::make_shared<Group>();
    auto m = std::make_shared<Transform>();
    m->postTranslate(1, 0, 0); // acts first
    node->setTransform(m);
    node->setScale(2, 2, 2);
    node->setOrientation(90, 0, 0, 1);
    node->setTranslation(0, 0, 5);
    auto c = std::make_shared<Transform>();
    node->getCompositeTransform(c);
    // (0,0,0) → M → (1,0,0) → S → (2,0,0) → R → (0,2,0) → T → (0,2,5)
    EXPECT_THAT(transformPoint(*c, {0, 0, 0, 1}),
                Pointwise(FloatNear(1e-6f), std::vector<float>{0, 2, 5, 1}));
    // Null resets the matrix to the identity. The origin then stays put under scale and rotation,
    // and just the translation moves it, to (0, 0, 5).
    node->setTransform(nullptr);
    node->getCompositeTransform(c);
    EXPECT_THAT(transformPoint(*c, {0, 0, 0, 1}),
                Pointwise(FloatNear(1e-6f), std::vector<float>{0, 0, 5, 1}));
}

// The composite is kept between frames, so every way of changing a component must be seen
// by the next read.
TEST(Transformable, CompositeFollowsEveryChangeOfAComponent) {
    // The sine and cosine of 45°, half of a quarter turn: the quaternion (0, 0, h, h) turns by 90°
    // about z and takes (1, 0, 0) to (0, 1, 0).
    const float h = std::sqrt(0.5f);
    const float translation[3] = {0, 0, 5};
    // A single animated scale value applies to the three axes.
    const float uniformScale[1] = {2};
    const float quarterTurnZ[4] = {0, 0, h, h};
    struct Case {
        const char* change;
        std::function<void(Group&)> apply;
        std::vector<float> imageOfX; // where (1, 0, 0) ends up
    };
    const std::vector<Case> cases = {
        {"setTranslation", [](Group& n) { n.setTranslation(0, 0, 5); }, {1, 0, 5}},
        {"translate", [](Group& n) { n.translate(1, 0, 0); }, {2, 0, 0}},
        {"setScale", [](Group& n) { n.setScale(2, 2, 2); }, {2, 0, 0}},
        {"scale", [](Group& n) { n.scale(3, 1, 1); }, {3, 0, 0}},
        {"setOrientation", [](Group& n) { n.setOrientation(90, 0, 0, 1); }, {0, 1, 0}},
        {"setOrientation(Quat4f)",
         [h](Group& n) { n.setOrientation(Quat4f(0, 0, h, h)); },
         {0, 1, 0}},
        {"postRotate", [](Group& n) { n.postRotate(90, 0, 0, 1); }, {0, 1, 0}},
        {"preRotate", [](Group& n) { n.preRotate(90, 0, 0, 1); }, {0, 1, 0}},
        {"setTransform",
         [](Group& n) {
             auto m = std::make_shared<Transform>();
             m->postTranslate(0, 1, 0);
             n.setTransform(m);
         },
         {1, 1, 0}},
        {"animated translation",
         [&](Group& n) { n.updateProperty(AnimationTrack::TRANSLATION, translation); },
         {1, 0, 5}},
        {"animated scale",
         [&](Group& n) { n.updateProperty(AnimationTrack::SCALE, uniformScale); },
         {2, 0, 0}},
        {"animated orientation",
         [&](Group& n) { n.updateProperty(AnimationTrack::ORIENTATION, quarterTurnZ); },
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        // A new node per case, so the changes do not add up.
        Group node;
        Transform composite;
        // This first read matters: it makes the node compute its composite before the change.
        // Without it, a setter that failed to mark the kept matrix as outdated would go unnoticed.
        node.getCompositeTransform(composite);
        c.apply(node);
        node.getCompositeTransform(composite);
        EXPECT_THAT(transformPoint(composite, {1, 0, 0, 1}),
                    Pointwise(FloatNear(1e-6f),
                              std::vector<float>{c.imageOfX[0], c.imageOfX[1], c.imageOfX[2], 1}))
            << c.change;
    }
}

TEST(Node, AlphaFactorChecksAndAnimatedProperties) {
    auto node = std::make_shared<Group>();
    // NAN needs a case of its own because comparisons with it are false, so a test of the form
    // "below 0 or above 1" would let it through.
    for (float bad : {-0.1f, 1.1f, NAN}) {
        EXPECT_THROW(node->setAlphaFactor(bad), java::lang::IllegalArgumentException) << bad;
    }
    EXPECT_EQ(node->getAlphaFactor(), 1);
    // Animated values are brought into range where the setter would throw: 2 ends up as 1.
    const float two[1] = {2};
    node->updateProperty(AnimationTrack::ALPHA, two);
    EXPECT_EQ(node->getAlphaFactor(), 1);
    // The animated switches are floats; 0.4 turns both of them off.
    const float low[1] = {0.4f};
    node->updateProperty(AnimationTrack::VISIBILITY, low);
    node->updateProperty(AnimationTrack::PICKABILITY, low);
    EXPECT_FALSE(node->isRenderingEnabled());
    EXPECT_FALSE(node->isPickingEnabled());
    const float scale[1] = {3};
    node->updateProperty(AnimationTrack::SCALE, scale);
    Array<jfloat> s(3);
    node->getScale(s);
    // Reads the z component, which a scale applied to x alone would have left at 1.
    EXPECT_EQ(s[2], 3);
    // Three components where a quaternion needs four.
    const float three[3] = {0, 0, 1};
    // A try block in place of EXPECT_THROW, because the message is compared too. FAIL() catches
    // the case where nothing is thrown.
    try {
        node->updateProperty(AnimationTrack::ORIENTATION, three);
        FAIL() << "no exception";
    } catch (const java::lang::InternalError& e) {
        EXPECT_EQ(e.getMessage(), "Invalid number of components for quaternion");
    }
    try {
        // Color is not a property a node can animate.
        node->updateProperty(AnimationTrack::COLOR, three);
        FAIL() << "no exception";
    } catch (const java::lang::InternalError& e) {
        EXPECT_EQ(e.getMessage(), "Invalid animation target property!");
    }
}

TEST(Node, TransformToAcrossTheGraph) {
    auto root = std::make_shared<Group>();
    auto a = std::make_shared<Group>();
    auto b = std::make_shared<Group>();
    auto aChild = std::make_shared<Group>();
    root->addChild(a);
    root->addChild(b);
    a->addChild(aChild);
    a->setTranslation(10, 0, 0);
    aChild->setScale(2, 2, 2);
    b->setTranslation(0, 5, 0);
    auto out = std::make_shared<Transform>();
    ASSERT_TRUE(aChild->getTransformTo(b, out));
    // aChild's (1,0,0) is (2,0,0) in a, (12,0,0) in root, (12,-5,0) in b.
    EXPECT_THAT(transformPoint(*out, {1, 0, 0, 1}),
                Pointwise(FloatNear(1e-5f), std::vector<float>{12, -5, 0, 1}));
    // The opposite direction takes the point from the previous check back to where it began.
    ASSERT_TRUE(b->getTransformTo(aChild, out));
    EXPECT_THAT(transformPoint(*out, {12, -5, 0, 1}),
                Pointwise(FloatNear(1e-5f), std::vector<float>{1, 0, 0, 1}));
    ASSERT_TRUE(a->getTransformTo(a, out));
    // A node's transform to itself is exactly the identity, so no tolerance is used.
    EXPECT_EQ(storage(*out), storage(Transform()));
    // From an ancestor down to a descendant: x = 12 becomes (12 - 10) / 2 = 1.
    ASSERT_TRUE(root->getTransformTo(aChild, out));
    EXPECT_THAT(transformPoint(*out, {12, 0, 0, 1}),
                Pointwise(FloatNear(1e-5f), std::vector<float>{1, 0, 0, 1}));

    auto stranger = std::make_shared<Group>();
    // Gives out contents that are not the identity, so a call that reset it would be noticed.
    out->postTranslate(7, 7, 7);
    const auto before = storage(*out);
    // Nodes without a common root are reported by returning false, not by an exception, and out
    // keeps its contents.
    EXPECT_FALSE(a->getTransformTo(stranger, out));
    EXPECT_EQ(storage(*out), before);
    EXPECT_THROW(a->getTransformTo(nullptr, out), java::lang::NullPointerException);
}

TEST(Node, SingularTransformOnTheWayRaisesArithmetic) {
    auto root = std::make_shared<Group>();
    auto a = std::make_shared<Group>();
    auto b = std::make_shared<Group>();
    root->addChild(a);
    root->addChild(b);
    // Going from the root into b needs the inverse of b's transform, and a scale of 0 along x has
    // none.
    b->setScale(0, 1, 1);
    EXPECT_THROW(a->getTransformTo(b, std::make_shared<Transform>()),
                 java::lang::ArithmeticException);
}

TEST(Node, AlignmentTurnsZTowardsTheReference) {
    auto root = std::make_shared<Group>();
    auto aligned = std::make_shared<Group>();
    auto target = std::make_shared<Group>();
    root->addChild(aligned);
    root->addChild(target);
    aligned->setTranslation(1, 0, 0);
    target->setTranslation(6, 0, 0);
    // The z axis is to point at the target's origin; the y axis is left free.
    aligned->setAlignment(target, Node::ORIGIN, nullptr, Node::NONE);
    // Called on the root, this also aligns the nodes below it. From x = 1 to x = 6 the target lies
    // along +x.
    root->align(nullptr);
    Array<jfloat> angleAxis(4);
    aligned->getOrientation(angleAxis);
    // +z onto +x: a quarter turn about +y.
    EXPECT_NEAR(angleAxis[0], 90, 1e-3);
    // The array holds the angle and then the axis, so index 2 is the axis's y component.
    EXPECT_NEAR(angleAxis[2], 1, 1e-5);
    Array<jfloat> t(3);
    aligned->getTranslation(t);
    EXPECT_EQ(t[0], 1); // alignment leaves the translation alone
}

TEST(Node, AlignmentArgumentChecks) {
    using java::lang::IllegalArgumentException;
    auto root = std::make_shared<Group>();
    auto node = std::make_shared<Group>();
    auto other = std::make_shared<Group>();
    root->addChild(node);
    EXPECT_THROW(node->setAlignment(nullptr, 143, nullptr, Node::NONE), IllegalArgumentException);
    EXPECT_THROW(node->setAlignment(nullptr, Node::NONE, nullptr, 149), IllegalArgumentException);
    // A node cannot be its own reference.
    EXPECT_THROW(node->setAlignment(node, Node::ORIGIN, nullptr, Node::NONE),
                 IllegalArgumentException);
    // The two axes may not both aim at the same target of the same reference node.
    EXPECT_THROW(node->setAlignment(root, Node::ORIGIN, root, Node::ORIGIN),
                 IllegalArgumentException);
    // After the four refused calls the alignment is still unset.
    EXPECT_EQ(node->getAlignmentTarget(Node::Z_AXIS), Node::NONE);
    // A reference passed to align has to be in the same graph as the node, and other has no
    // parent.
    EXPECT_THROW(node->align(other), IllegalArgumentException);
    // A reference that later ends up in another graph fails when aligning.
    node->setAlignment(other, Node::ORIGIN, nullptr, Node::NONE);
    // setAlignment accepted the unconnected node; the graph is checked when aligning. The stored
    // reference raises IllegalStateException, while a bad argument to align raised
    // IllegalArgumentException above.
    EXPECT_THROW(node->align(nullptr), java::lang::IllegalStateException);
}

} // namespace
