// Group: the child table, its checks, duplication as a sibling, and freeing a whole graph
// when its last reference goes.
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Group.h"
#include "m3g/KeyframeSequence.h"

#include <gtest/gtest.h>

using namespace javax::microedition::m3g;
using java::lang::Array;

namespace {

// Nine children are one more than eight slots hold, so the doubling table ends at 16. Removal
// lowers the count but never shrinks the table.
TEST(Group, TableDoublesWhenFullAndKeepsOrderOnRemoval) {
    auto group = std::make_shared<Group>();
    std::vector<std::shared_ptr<Group>> children;
    for (int i = 0; i < 9; ++i) {
        children.push_back(std::make_shared<Group>());
        group->addChild(children.back());
    }
    EXPECT_EQ(group->getChildCapacity(), 16);
    EXPECT_EQ(group->getChildCount(), 9);
    group->removeChild(children[3]);
    // Neither call may throw or touch the table: of the three removals only the first counts,
    // taking nine children to eight.
    group->removeChild(std::make_shared<Group>()); // not a child: ignored
    group->removeChild(nullptr);
    EXPECT_EQ(group->getChildCount(), 8);
    // Later children move down to close the gap, so the old index 4 is now found at 3.
    EXPECT_EQ(group->getChild(3), children[4]);
    EXPECT_EQ(children[3]->getParent(), nullptr);
    EXPECT_EQ(children[4]->getParent(), group);
    EXPECT_EQ(group->getChildCapacity(), 16);
    // The limit is the count, not the capacity: with eight children the last valid index is 7,
    // although 16 slots exist.
    EXPECT_THROW(group->getChild(8), java::lang::IndexOutOfBoundsException);
}

TEST(Group, AddChildChecks) {
    auto root = std::make_shared<Group>();
    auto child = std::make_shared<Group>();
    root->addChild(child);
    auto other = std::make_shared<Group>();
    EXPECT_THROW(root->addChild(nullptr), java::lang::NullPointerException);
    EXPECT_THROW(root->addChild(root), java::lang::IllegalArgumentException);
    EXPECT_THROW(other->addChild(child), java::lang::IllegalArgumentException); // has a parent
    // Here root has no parent, so the "has a parent" check cannot be what rejects it. The ancestor
    // check must, or root and child would own each other in a cycle.
    EXPECT_THROW(child->addChild(root), java::lang::IllegalArgumentException);  // an ancestor
    EXPECT_EQ(other->getChildCount(), 0);
    EXPECT_EQ(child->getChildCount(), 0);
}

TEST(Group, DuplicateBecomesASiblingWithoutTheTransform) {
    auto root = std::make_shared<Group>();
    auto node = std::make_shared<Group>();
    root->addChild(node);
    node->setTranslation(1, 2, 3);
    node->setScope(6);
    node->setAlphaFactor(0.25f);
    node->setUserID(42);
    auto grandchild = std::make_shared<Group>();
    node->addChild(grandchild);
    // Because node has a parent, duplicate() also attaches the copy there, taking root from one
    // child to two.
    auto copy = std::static_pointer_cast<Group>(node->duplicate());
    EXPECT_EQ(root->getChildCount(), 2);
    EXPECT_EQ(root->getChild(1), copy);
    EXPECT_EQ(copy->getScope(), 6);
    EXPECT_EQ(copy->getAlphaFactor(), 0.25f);
    EXPECT_EQ(copy->getUserID(), 42);
    // The translation was set to 1, 2, 3 on the original, so a zero here shows that the transform
    // was left behind.
    Array<jfloat> t(3);
    copy->getTranslation(t);
    EXPECT_EQ(t[0], 0);
    // The subtree is copied, not shared. Grandchild has a parent too, yet its duplicate must end
    // up under the copy alone: node still has exactly one child afterwards.
    ASSERT_EQ(copy->getChildCount(), 1);
    EXPECT_NE(copy->getChild(0), grandchild);
    EXPECT_EQ(copy->getChild(0)->getParent(), copy);
    EXPECT_EQ(grandchild->getParent(), node);
    EXPECT_EQ(node->getChildCount(), 1);

    // Without a parent there is nothing to attach to, so the copy stays parentless.
    auto lone = std::make_shared<Group>();
    EXPECT_EQ(std::static_pointer_cast<Group>(lone->duplicate())->getParent(), nullptr);
}

TEST(Group, DuplicateSharesTracks) {
    auto node = std::make_shared<Group>();
    auto sequence = std::make_shared<KeyframeSequence>(1, 1, KeyframeSequence::LINEAR);
    auto track = std::make_shared<AnimationTrack>(sequence, AnimationTrack::ALPHA);
    node->addAnimationTrack(track);
    auto copy = node->duplicate();
    ASSERT_EQ(copy->getAnimationTrackCount(), 1);
    EXPECT_EQ(copy->getAnimationTrack(0), track);
    // The track object is shared but each node keeps its own list, so removing it from the copy
    // leaves the original's entry in place.
    copy->removeAnimationTrack(track);
    EXPECT_EQ(node->getAnimationTrackCount(), 1);
}

TEST(Group, AnimateReturnsTheSmallestValidity) {
    auto root = std::make_shared<Group>();
    auto child = std::make_shared<Group>();
    root->addChild(child);
    auto sequence = std::make_shared<KeyframeSequence>(1, 1, KeyframeSequence::LINEAR);
    sequence->setKeyframe(0, 500, Array<jfloat>{1});
    sequence->setDuration(1000);
    auto track = std::make_shared<AnimationTrack>(sequence, AnimationTrack::ALPHA);
    track->setController(std::make_shared<AnimationController>());
    child->addAnimationTrack(track);
    // Root has no track itself; the result comes up from the child. At time 200 the next keyframe
    // is at 500, so the value holds for 500 - 200 = 300.
    EXPECT_EQ(root->animate(200), 300);
}

// The weak pointers observe without owning. If the parent link or the alignment reference were an
// owning one, root, middle and leaf would keep each other alive and expired() would stay false.
TEST(Group, GraphIsFreedWhenTheLastReferenceGoes) {
    std::weak_ptr<Group> watchRoot;
    std::weak_ptr<Group> watchLeaf;
    std::shared_ptr<Group> survivor = std::make_shared<Group>();
    {
        auto root = std::make_shared<Group>();
        auto middle = std::make_shared<Group>();
        auto leaf = std::make_shared<Group>();
        root->addChild(middle);
        middle->addChild(leaf);
        middle->addChild(survivor);
        leaf->setAlignment(root, Node::ORIGIN, nullptr, Node::NONE); // a link upwards
        watchRoot = root;
        watchLeaf = leaf;
    }
    EXPECT_TRUE(watchRoot.expired());
    EXPECT_TRUE(watchLeaf.expired());
    EXPECT_EQ(survivor->getParent(), nullptr); // the dead parent's link was cleared
}

} // namespace
