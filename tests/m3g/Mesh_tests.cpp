// Mesh, SkinnedMesh and MorphingMesh: construction checks, submesh access, bone and weight
// tables, references and duplication.
#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/MorphingMesh.h"
#include "m3g/SkinnedMesh.h"
#include "m3g/TriangleStripArray.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"
#include "m3g/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace javax::microedition::m3g;
using java::lang::Array;
using testing::ElementsAre;

namespace {

using IndexBuffers = Array<std::shared_ptr<IndexBuffer>>;
using Appearances = Array<std::shared_ptr<Appearance>>;
using Targets = Array<std::shared_ptr<VertexBuffer>>;

// Three components of two bytes per vertex, scale 1 and a null bias. The coordinates are not
// filled in, because the tests here compare pointers, counts and node transforms, not geometry.
// The default of four vertices fits the strip that strip() builds.
std::shared_ptr<VertexBuffer> buffer(jint vertices = 4) {
    auto positions = std::make_shared<VertexArray>(vertices, 3, 2);
    auto vb = std::make_shared<VertexBuffer>();
    vb->setPositions(positions, 1, Array<jfloat>());
    return vb;
}

// Implicit indices: one strip of length 4 starting at vertex 0, so it uses vertices 0 to 3. A new
// object comes back per call, which lets the tests tell two index buffers apart by pointer.
std::shared_ptr<IndexBuffer> strip() {
    return std::make_shared<TriangleStripArray>(0, Array<jint>{4});
}

// Works in two passes: called with a null array, getReferences returns the count, which sizes
// refs; the second call fills it. The result holds raw pointers and refs is released on return, so
// the caller must keep the object and its resources alive while comparing.
std::vector<Object3D*> references(const Object3D& object) {
    Array<std::shared_ptr<Object3D>> refs(object.getReferences(Array<std::shared_ptr<Object3D>>()));
    object.getReferences(refs);
    std::vector<Object3D*> out;
    for (const auto& r : refs) {
        out.push_back(r.get());
    }
    return out;
}

// The array type tells null from empty: IndexBuffers() is a null array and raises
// NullPointerException, while IndexBuffers(0) is an array without elements and raises
// IllegalArgumentException.
TEST(Mesh, ConstructorChecks) {
    auto vb = buffer();
    auto ib = strip();
    auto app = std::make_shared<Appearance>();
    using java::lang::IllegalArgumentException;
    using java::lang::NullPointerException;
    EXPECT_THROW(Mesh(nullptr, ib, app), NullPointerException);
    EXPECT_THROW(Mesh(vb, std::shared_ptr<IndexBuffer>(), app), NullPointerException);
    EXPECT_THROW(Mesh(nullptr, IndexBuffers{ib}, Appearances{app}), NullPointerException);
    EXPECT_THROW(Mesh(vb, IndexBuffers(), Appearances{app}), NullPointerException);
    EXPECT_THROW(Mesh(vb, IndexBuffers(0), Appearances(0)), IllegalArgumentException);
    // Two index buffers with one appearance: the appearance list may be longer than the index
    // buffer list, but not shorter.
    EXPECT_THROW(Mesh(vb, IndexBuffers{ib, ib}, Appearances{app}), IllegalArgumentException);
    EXPECT_THROW(Mesh(vb, IndexBuffers{ib, nullptr}, Appearances{app, app}), NullPointerException);
    // A null appearance is legal, unlike a null vertex or index buffer.
    EXPECT_NO_THROW(Mesh(vb, ib, nullptr));
}

TEST(Mesh, SubmeshListsAreCopiedAndIndexChecked) {
    auto vb = buffer();
    IndexBuffers ibs{strip(), strip()};
    auto app = std::make_shared<Appearance>();
    Appearances apps{app, nullptr, app}; // longer than needed: the extra entry is ignored
    auto mesh = std::make_shared<Mesh>(vb, ibs, apps);
    // The caller's arrays change after construction. A mesh that went on reading them would now
    // return the new strip for submesh 0 and app, not null, for submesh 1.
    ibs[0] = strip();
    apps[1] = app;
    EXPECT_EQ(mesh->getSubmeshCount(), 2);
    EXPECT_NE(mesh->getIndexBuffer(0), ibs[0]);
    EXPECT_EQ(mesh->getAppearance(1), nullptr);
    EXPECT_EQ(mesh->getVertexBuffer(), vb);
    // The values just outside 0..1. Index 2 must fail for appearances too, although the array
    // passed in had three entries: the limit is the submesh count.
    for (jint bad : {-1, 2}) {
        EXPECT_THROW(mesh->getAppearance(bad), java::lang::IndexOutOfBoundsException);
        EXPECT_THROW(mesh->getIndexBuffer(bad), java::lang::IndexOutOfBoundsException);
        EXPECT_THROW(mesh->setAppearance(bad, app), java::lang::IndexOutOfBoundsException);
    }
    mesh->setAppearance(0, nullptr);
    EXPECT_EQ(mesh->getAppearance(0), nullptr);
}

TEST(Mesh, ReferencesAndDuplicateShareTheResources) {
    auto group = std::make_shared<Group>();
    auto vb = buffer();
    IndexBuffers ibs{strip(), strip()};
    auto app = std::make_shared<Appearance>();
    auto mesh = std::make_shared<Mesh>(vb, ibs, Appearances{nullptr, app});
    group->addChild(mesh);
    // The order is vertex buffer, index buffers, then appearances. The null appearance of submesh
    // 0 is left out, so there are four entries and not five.
    EXPECT_THAT(references(*mesh), ElementsAre(vb.get(), ibs[0].get(), ibs[1].get(), app.get()));
    auto copy = std::static_pointer_cast<Mesh>(mesh->duplicate());
    // Duplicating a mesh that has a parent also adds the copy to that parent.
    EXPECT_EQ(copy->getParent(), group);
    EXPECT_EQ(copy->getVertexBuffer(), vb);
    EXPECT_EQ(copy->getIndexBuffer(1), ibs[1]);
    EXPECT_EQ(copy->getAppearance(0), nullptr);
    EXPECT_EQ(copy->getAppearance(1), app);
    copy->setAppearance(1, nullptr); // the duplicate's table is its own
    EXPECT_EQ(mesh->getAppearance(1), app);
}

// A mesh with a skeleton root → arm → hand.
struct Skinned {
    std::shared_ptr<Group> skeleton = std::make_shared<Group>();
    std::shared_ptr<Group> arm = std::make_shared<Group>();
    std::shared_ptr<Group> hand = std::make_shared<Group>();
    std::shared_ptr<SkinnedMesh> mesh;

    // The order of the children matters: the tests reach the plain group as getChild(0) and the
    // arm as getChild(1). The plain group is no ancestor of the hand, so it serves as the node
    // that must not become a bone.
    Skinned() {
        skeleton->addChild(std::make_shared<Group>());
        skeleton->addChild(arm);
        arm->addChild(hand);
        // Set before a test adds a bone, so the arm's bind pose contains this offset of 2 along y.
        arm->setTranslation(0, 2, 0);
        // The skeleton must have no parent at this point; constructing the mesh makes the mesh its
        // parent.
        mesh = std::make_shared<SkinnedMesh>(buffer(), strip(), nullptr, skeleton);
    }
};

TEST(SkinnedMesh, SkeletonChecksAndOwnership) {
    auto vb = buffer();
    auto ib = strip();
    EXPECT_THROW(SkinnedMesh(vb, ib, nullptr, nullptr), java::lang::NullPointerException);
    // A World is refused as a skeleton even though it has no parent here.
    EXPECT_THROW(SkinnedMesh(vb, ib, nullptr, std::make_shared<World>()),
                 java::lang::IllegalArgumentException);
    auto parent = std::make_shared<Group>();
    auto owned = std::make_shared<Group>();
    parent->addChild(owned);
    // The group already hangs below another one, and a node has a single parent, so the mesh
    // cannot take it over.
    EXPECT_THROW(SkinnedMesh(vb, ib, nullptr, owned), java::lang::IllegalArgumentException);
    // The mesh checks come first.
    EXPECT_THROW(SkinnedMesh(vb, IndexBuffers(0), Appearances(0), nullptr),
                 java::lang::IllegalArgumentException);

    Skinned s;
    EXPECT_EQ(s.skeleton->getParent(), s.mesh);
    EXPECT_EQ(s.mesh->getSkeleton(), s.skeleton);
    // The reverse of the check above: once it belongs to a mesh, the skeleton cannot be added to a
    // group.
    EXPECT_THROW(parent->addChild(s.skeleton), java::lang::IllegalArgumentException);
    // The skeleton comes after the references a plain mesh reports.
    EXPECT_EQ(references(*s.mesh).back(), s.skeleton.get());
    // Drops the fixture's pointer to the mesh, which must be the last one: the skeleton's link to
    // its parent may not keep the mesh alive. The fixture still holds the skeleton, so its parent
    // can be read afterwards and must be null, not dangling.
    s.mesh.reset();
    EXPECT_EQ(s.skeleton->getParent(), nullptr);
}

TEST(SkinnedMesh, AddTransformChecksAndSortsByFirstVertex) {
    Skinned s;
    auto stranger = std::make_shared<Group>();
    // The lambdas capture s and stranger by reference and run in the loop below, while both still
    // exist.
    const std::pair<const char*, std::function<void()>> illegal[] = {
        {"no vertices", [&] { s.mesh->addTransform(s.arm, 1, 0, 0); }},
        {"weight 0", [&] { s.mesh->addTransform(s.arm, 0, 0, 1); }},
        {"not a bone of this mesh", [&] { s.mesh->addTransform(stranger, 1, 0, 1); }},
        {"the mesh itself", [&] { s.mesh->addTransform(s.mesh, 1, 0, 1); }},
    };
    for (const auto& [name, call] : illegal) {
        EXPECT_THROW(call(), java::lang::IllegalArgumentException) << name;
    }
    EXPECT_THROW(s.mesh->addTransform(nullptr, 1, 0, 1), java::lang::NullPointerException);
    EXPECT_THROW(s.mesh->addTransform(s.arm, 1, -1, 1), java::lang::IndexOutOfBoundsException);
    // 65000 + 535 = 65535, an end of range that is already refused.
    EXPECT_THROW(s.mesh->addTransform(s.arm, 1, 65000, 535), java::lang::IndexOutOfBoundsException);
    // 1 + 0x7FFFFFFF does not fit a signed 32-bit integer. A sum that wrapped to a negative number
    // would slip under an upper limit, so the check has to hold for such counts too.
    EXPECT_THROW(s.mesh->addTransform(s.arm, 1, 1, 0x7FFFFFFF),
                 java::lang::IndexOutOfBoundsException);
    // None of the refused calls may leave an entry behind.
    EXPECT_TRUE(s.mesh->getTransforms().empty());

    // Added with first vertices 10, 0 and 10, the entries must end up as hand (0), skeleton (10),
    // arm (10): sorted by first vertex, with the later of two equal ones in front.
    s.mesh->addTransform(s.arm, 2, 10, 5);
    s.mesh->addTransform(s.hand, 3, 0, 4);
    s.mesh->addTransform(s.skeleton, 1, 10, 1); // before the entry with the same first vertex
    const auto& table = s.mesh->getTransforms();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].bone, s.hand);
    EXPECT_EQ(table[1].bone, s.skeleton);
    EXPECT_EQ(table[2].bone, s.arm);
    // The last vertex is inclusive: 10 + 5 - 1 = 14.
    EXPECT_EQ(table[2].lastVertex, 14);
    // The bind pose: mesh coordinates into the arm's, i.e. the arm's offset undone.
    Array<jfloat> p{0, 2, 0, 1};
    Transform bind;
    // The bind pose is 16 floats in column-major order. Applied to (0, 2, 0), the arm's own origin
    // in mesh coordinates, it must give y = 2 - 2 = 0.
    bind.setColumnMajor(s.mesh->getBindPose(table[2]));
    bind.transform(p);
    EXPECT_FLOAT_EQ(p[1], 0);
    // A bone cannot be taken out of its parent.
    EXPECT_THROW(s.arm->removeChild(s.hand), java::lang::IllegalArgumentException);
}

// Builds the same table in two separate fixtures, entry by entry in one and as a single batch in
// the other, then compares the results. The last two references share first vertex 10, so the
// batch must also reproduce the rule for equal first vertices.
TEST(SkinnedMesh, AddTransformsDoesWhatOneAddTransformPerReferenceDoes) {
    Skinned one;
    Skinned batch;
    const struct {
        // A pointer to member, so that one list of references names the matching bone in both
        // fixtures.
        std::shared_ptr<Group> Skinned::*bone;
        jint weight, firstVertex, numVertices;
    } references[] = {
        {&Skinned::hand, 3, 0, 4}, {&Skinned::arm, 2, 10, 5}, {&Skinned::hand, 1, 10, 1}};
    std::vector<SkinnedMesh::BoneReference> listed;
    for (const auto& r : references) {
        one.mesh->addTransform(one.*r.bone, r.weight, r.firstVertex, r.numVertices);
        listed.push_back({batch.*r.bone, r.weight, r.firstVertex, r.numVertices});
    }
    batch.mesh->addTransforms(listed);
    const auto& expected = one.mesh->getTransforms();
    const auto& actual = batch.mesh->getTransforms();
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // The fixtures have different nodes, so bones cannot be compared by pointer. Comparing
        // whether each entry is its own fixture's hand is enough, since the list uses just the
        // hand and the arm.
        EXPECT_EQ(actual[i].bone == batch.hand, expected[i].bone == one.hand) << i;
        EXPECT_EQ(actual[i].weight, expected[i].weight) << i;
        EXPECT_EQ(actual[i].firstVertex, expected[i].firstVertex) << i;
        EXPECT_EQ(actual[i].lastVertex, expected[i].lastVertex) << i;
        const float* pose = batch.mesh->getBindPose(actual[i]);
        // An exact comparison of the 16 floats: both ways must arrive at equal matrices, not
        // merely close ones.
        EXPECT_TRUE(std::equal(pose, pose + 16, one.mesh->getBindPose(expected[i]))) << i;
    }
    EXPECT_TRUE(batch.arm->isSkinnedMeshBone());

    // The same checks, also for a bone already seen.
    auto stranger = std::make_shared<Group>();
    using Batch = std::vector<SkinnedMesh::BoneReference>;
    EXPECT_THROW(batch.mesh->addTransforms(Batch{{stranger, 1, 0, 1}}),
                 java::lang::IllegalArgumentException);
    EXPECT_THROW(batch.mesh->addTransforms(Batch{{batch.hand, 1, -1, 1}}),
                 java::lang::IndexOutOfBoundsException);
    EXPECT_THROW(batch.mesh->addTransforms(Batch{{batch.hand, 0, 0, 1}}),
                 java::lang::IllegalArgumentException);
    EXPECT_THROW(batch.mesh->addTransforms(Batch{{nullptr, 1, 0, 1}}),
                 java::lang::NullPointerException);
    // Still the three entries from before: the refused batches added nothing.
    EXPECT_EQ(batch.mesh->getTransforms().size(), 3u);
}

TEST(SkinnedMesh, ABonesAncestorsUpToTheMeshBecomeBonesToo) {
    auto world = std::make_shared<World>();
    Skinned s;
    world->addChild(s.mesh);
    // Just the hand is named here; the checks below show the marking spread upwards through arm
    // and skeleton and stop below the mesh.
    s.mesh->addTransform(s.hand, 1, 0, 4);
    // hand, arm and skeleton hold the bone in place; the mesh and the world do not.
    EXPECT_TRUE(s.hand->isSkinnedMeshBone());
    EXPECT_TRUE(s.arm->isSkinnedMeshBone());
    EXPECT_TRUE(s.skeleton->isSkinnedMeshBone());
    EXPECT_FALSE(s.mesh->isSkinnedMeshBone());
    EXPECT_FALSE(s.skeleton->getChild(0)->isSkinnedMeshBone());
    // The arm has no table entry of its own, but removing it would cut the hand off from the mesh.
    EXPECT_THROW(s.skeleton->removeChild(s.arm), java::lang::IllegalArgumentException);
    // A child that is not a bone can still be removed, and so can the mesh itself, because the
    // marking does not reach it.
    s.skeleton->removeChild(s.skeleton->getChild(0));
    world->removeChild(s.mesh);
    EXPECT_EQ(world->getChildCount(), 0);
}

TEST(SkinnedMesh, DuplicateHasItsOwnSkeletonAndBones) {
    auto world = std::make_shared<World>();
    Skinned s;
    world->addChild(s.mesh);
    s.mesh->addTransform(s.hand, 1, 0, 4);
    auto copy = std::static_pointer_cast<SkinnedMesh>(s.mesh->duplicate());
    // The copy joined the world beside the original.
    EXPECT_EQ(world->getChildCount(), 2);
    EXPECT_EQ(s.skeleton->getParent(), s.mesh);
    ASSERT_NE(copy->getSkeleton(), s.skeleton);
    EXPECT_EQ(copy->getSkeleton()->getParent(), copy);
    const auto copiedArm = std::static_pointer_cast<Group>(copy->getSkeleton()->getChild(1));
    ASSERT_EQ(copy->getTransforms().size(), 1u);
    // The copied table must point at the copy's hand. An entry still naming the original hand
    // would make the copy follow the wrong skeleton.
    EXPECT_EQ(copy->getTransforms()[0].bone, copiedArm->getChild(0));
    EXPECT_TRUE(copiedArm->getChild(0)->isSkinnedMeshBone());

    // Duplicating the skeleton on its own duplicates the mesh around it.
    auto skeletonCopy = std::static_pointer_cast<Group>(s.skeleton->duplicate());
    // The third child is another mesh: a skeleton copied without one would have left the count at
    // 2.
    EXPECT_EQ(world->getChildCount(), 3);
    EXPECT_NE(skeletonCopy, s.skeleton);
    EXPECT_NE(dynamic_cast<SkinnedMesh*>(skeletonCopy->getParent().get()), nullptr);
}

TEST(MorphingMesh, TargetChecksWeightsAndBothArgumentOrders) {
    auto vb = buffer();
    auto ib = strip();
    auto t1 = buffer();
    auto t2 = buffer();
    EXPECT_THROW(MorphingMesh(vb, ib, nullptr, Targets()), java::lang::NullPointerException);
    EXPECT_THROW(MorphingMesh(vb, ib, nullptr, Targets(0)), java::lang::IllegalArgumentException);
    EXPECT_THROW(MorphingMesh(vb, ib, nullptr, Targets{t1, nullptr}),
                 java::lang::NullPointerException);
    EXPECT_THROW(MorphingMesh(nullptr, ib, nullptr, Targets{t1}), java::lang::NullPointerException);

    // The second constructor form, with the targets ahead of the index buffer and the appearance.
    auto mesh = std::make_shared<MorphingMesh>(vb, Targets{t1, t2}, ib, nullptr);
    EXPECT_EQ(mesh->getMorphTargetCount(), 2);
    EXPECT_EQ(mesh->getMorphTarget(1), t2);
    EXPECT_THROW(mesh->getMorphTarget(2), java::lang::IndexOutOfBoundsException);
    Array<jfloat> weights(2);
    mesh->getWeights(weights);
    EXPECT_THAT(std::vector<float>(weights.begin(), weights.end()), ElementsAre(0, 0));
    // The base weight is 1 minus the sum of the target weights, so with zero weights the base
    // shape counts in full.
    EXPECT_EQ(mesh->getBaseWeight(), 1);
    EXPECT_THROW(mesh->setWeights(Array<jfloat>{0.5f}), java::lang::IllegalArgumentException);
    EXPECT_THROW(mesh->getWeights(Array<jfloat>(1)), java::lang::IllegalArgumentException);
    // The third value has no target and is ignored: 1 - 0.25 - 0.5 = 0.25. Counting the 9 would
    // give -8.75.
    mesh->setWeights(Array<jfloat>{0.25f, 0.5f, 9});
    mesh->getWeights(weights);
    EXPECT_THAT(std::vector<float>(weights.begin(), weights.end()), ElementsAre(0.25f, 0.5f));
    EXPECT_EQ(mesh->getBaseWeight(), 0.25f);
    // Morph targets follow the mesh's own references, and the null appearance is skipped.
    EXPECT_THAT(references(*mesh), ElementsAre(vb.get(), ib.get(), t1.get(), t2.get()));
}

TEST(MorphingMesh, AnimatedWeightsAndDuplicate) {
    auto mesh = std::make_shared<MorphingMesh>(buffer(), IndexBuffers{strip()},
                                               Appearances{nullptr}, Targets{buffer(), buffer()});
    // Surplus values are ignored here as well: 1 - 1 - 0.5 = -0.5. The base weight is not clamped
    // at zero.
    mesh->updateProperty(AnimationTrack::MORPH_WEIGHTS, std::vector<float>{1, 0.5f, 7});
    EXPECT_EQ(mesh->getBaseWeight(), -0.5f);
    // Fewer values than targets is accepted here, whereas setWeights throws. The first weight
    // becomes 0 and the second keeps 0.5, so the base weight is 1 - 0 - 0.5 = 0.5.
    mesh->updateProperty(AnimationTrack::MORPH_WEIGHTS, std::vector<float>{0});
    EXPECT_EQ(mesh->getBaseWeight(), 0.5f);
    auto copy = std::static_pointer_cast<MorphingMesh>(mesh->duplicate());
    Array<jfloat> weights(2);
    copy->getWeights(weights);
    EXPECT_THAT(std::vector<float>(weights.begin(), weights.end()), ElementsAre(0, 0.5f));
    EXPECT_EQ(copy->getBaseWeight(), 0.5f);
    // The weights are carried over, and the target buffers are shared, not copied.
    EXPECT_EQ(copy->getMorphTarget(1), mesh->getMorphTarget(1));
}

} // namespace
