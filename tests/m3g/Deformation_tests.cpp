// Skinned and morphing meshes deforming their vertices: bone weights, the window of bone
// entries over the vertices, large positions, morph weights and the per-frame recomputation.
#include "m3g/Group.h"
#include "m3g/MorphingMesh.h"
#include "m3g/SkinnedMesh.h"
#include "m3g/Transform.h"
#include "m3g/TriangleStripArray.h"
#include "m3g/Vec4f.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"

#include <gtest/gtest.h>

#include <optional>

using namespace javax::microedition::m3g;
using java::lang::Array;

namespace {

// A skinned mesh over the given 16-bit positions (x, y, z per vertex, scale 1, no bias) with
// two bones, a and b, straight under the skeleton.
struct Rig {
    // The bones stay reachable as members so that a test can move them after the mesh has recorded
    // them with addTransform.
    std::shared_ptr<Group> skeleton = std::make_shared<Group>();
    std::shared_ptr<Group> a = std::make_shared<Group>();
    std::shared_ptr<Group> b = std::make_shared<Group>();
    std::shared_ptr<SkinnedMesh> mesh;

    // Leaving normals out passes a null array, and the vertex buffer then has no normals at all,
    // which differs from having zero normals. Positions are stored in two bytes per component,
    // normals in one.
    explicit Rig(const Array<jshort>& positions, const Array<jbyte>& normals = nullptr) {
        // Three shorts make a vertex, so nine values give three vertices. The normals, when given,
        // must cover the same count.
        const jint count = positions.length() / 3;
        auto array = std::make_shared<VertexArray>(count, 3, 2);
        array->set(0, count, positions);
        auto vb = std::make_shared<VertexBuffer>();
        vb->setPositions(array, 1, Array<jfloat>());
        if (!normals.isNull()) {
            auto normalArray = std::make_shared<VertexArray>(count, 3, 1);
            normalArray->set(0, count, normals);
            vb->setNormals(normalArray);
        }
        skeleton->addChild(a);
        skeleton->addChild(b);
        // The strip names vertices 0 to 2 even when a rig has a single vertex. That does no harm
        // here because the tests deform and read vertices without drawing the strip.
        mesh = std::make_shared<SkinnedMesh>(
            vb, std::make_shared<TriangleStripArray>(0, Array<jint>{3}), nullptr, skeleton);
    }

    // Vertex i of the deformed buffer as it is drawn: the draw transform applied to the
    // stored value with the deformed buffer's scale and bias.
    Vec4f drawn(jint i) const {
        // This reads what the last morph() left behind and does not deform anything itself, so a
        // test has to call morph() first. Both steps are needed: large positions are stored scaled
        // down, and the draw transform brings them back to size.
        Vec4f v;
        mesh->getMorphedVertexBuffer()->getVertex(i, v);
        mesh->getDrawTransform().transform(v);
        return v;
    }
};

TEST(SkinnedMeshDeformation, VertexRangeEndsBelow65535) {
    Rig rig(Array<jshort>{0, 0, 0});
    // The last two arguments are the first vertex and the number of vertices, and the limit
    // applies to their sum: 0 + 65535 is refused, 0 + 65534 is accepted. The mesh's own vertex
    // count plays no part at this point.
    EXPECT_THROW(rig.mesh->addTransform(rig.a, 1, 0, 65535), java::lang::IndexOutOfBoundsException);
    EXPECT_NO_THROW(rig.mesh->addTransform(rig.a, 1, 0, 65534));
    // Only drawing finds the entry past this mesh's single vertex.
    EXPECT_THROW(rig.mesh->morph(), java::lang::IllegalStateException);
}

TEST(SkinnedMeshDeformation, WeightsAreNormalisedOverTheEntriesCoveringEachVertex) {
    // Vertex 0: bones a (weight 1) and b (weight 3); vertex 1: b alone; vertex 2: no bone.
    Rig rig(Array<jshort>{0, 0, 0, 10, 0, 0, 20, 0, 0});
    rig.mesh->addTransform(rig.a, 1, 0, 1);
    rig.mesh->addTransform(rig.b, 3, 0, 2);
    // The later entry with the same first vertex goes first.
    ASSERT_EQ(rig.mesh->getTransforms().size(), 2u);
    EXPECT_EQ(rig.mesh->getTransforms()[0].bone, rig.b);
    EXPECT_EQ(rig.mesh->getTransforms()[1].bone, rig.a);

    // The bones move after their entries were added, so each translation counts in full as a
    // displacement from the bind pose.
    rig.a->setTranslation(4, 0, 0);
    rig.b->setTranslation(0, 8, 0);
    rig.mesh->morph();
    // Vertex 0 has a total weight of 1 + 3 = 4, so a adds 4 * 1/4 = 1 to x and b adds 8 * 3/4 = 6
    // to y. Vertex 1 has b alone, whose weight 3 becomes 3/3, giving the full 8. Vertex 2 has no
    // weight to divide by and keeps its position.
    const struct {
        jint vertex;
        float x, y;
    } expected[] = {{0, 1, 6}, {1, 10, 8}, {2, 20, 0}};
    for (const auto& e : expected) {
        const Vec4f v = rig.drawn(e.vertex);
        EXPECT_FLOAT_EQ(v.x, e.x) << "vertex " << e.vertex;
        EXPECT_FLOAT_EQ(v.y, e.y) << "vertex " << e.vertex;
        EXPECT_FLOAT_EQ(v.z, 0) << "vertex " << e.vertex;
    }
    // The base buffer is left as it was.
    Vec4f base;
    rig.mesh->getVertexBuffer()->getVertex(0, base);
    EXPECT_FLOAT_EQ(base.x, 0);
}

TEST(SkinnedMeshDeformation, EntriesStartingAndEndingInsideOthersChangeTheWeightsThere) {
    // a covers vertices 0-2, b 1-3 and c only 2; vertex 4 has no bone.
    Rig rig(Array<jshort>{0, 0, 0, 10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0});
    auto c = std::make_shared<Group>();
    rig.skeleton->addChild(c);
    rig.mesh->addTransform(rig.a, 1, 0, 3);
    rig.mesh->addTransform(rig.b, 3, 1, 3);
    rig.mesh->addTransform(c, 4, 2, 1);
    rig.a->setTranslation(4, 0, 0);
    rig.b->setTranslation(0, 8, 0);
    // Bone c holds half the weight at vertex 2, so an odd shift lands on a tie, -17 / 2 = -8.5,
    // and the stored short shows which way ties are rounded.
    c->setTranslation(0, 0, -17);
    rig.mesh->morph();
    const struct {
        jint vertex;
        float x, y, z;
    } expected[] = {
        {0, 4, 0, 0},   // a
        {1, 11, 6, 0},  // a 1/4, b 3/4
        {2, 21, 3, -9}, // a 1/8, b 3/8, c 1/2: 20.5 and -8.5, stored rounded away from 0
        {3, 30, 8, 0},  // b
        {4, 40, 0, 0},  // none
    };
    for (const auto& e : expected) {
        const Vec4f v = rig.drawn(e.vertex);
        EXPECT_FLOAT_EQ(v.x, e.x) << "vertex " << e.vertex;
        EXPECT_FLOAT_EQ(v.y, e.y) << "vertex " << e.vertex;
        EXPECT_FLOAT_EQ(v.z, e.z) << "vertex " << e.vertex;
    }
}

// Entries are ordered by first vertex, so b at 0 leads the three at 5 although it was added
// second. Among equals the newest goes in front: a, then c before a, then d before c.
TEST(SkinnedMeshDeformation, LaterEntriesGoBeforeEarlierOnesWithTheSameFirstVertex) {
    Rig rig(Array<jshort>{0, 0, 0});
    auto c = std::make_shared<Group>();
    auto d = std::make_shared<Group>();
    rig.skeleton->addChild(c);
    rig.skeleton->addChild(d);
    rig.mesh->addTransform(rig.a, 1, 5, 1);
    rig.mesh->addTransform(rig.b, 1, 0, 1);
    ASSERT_EQ(rig.mesh->getTransforms().size(), 2u); // reading in between must not matter
    rig.mesh->addTransform(c, 1, 5, 1);
    rig.mesh->addTransform(d, 1, 5, 1);
    std::vector<std::shared_ptr<Node>> order;
    for (const auto& entry : rig.mesh->getTransforms()) {
        order.push_back(entry.bone);
    }
    EXPECT_EQ(order, (std::vector<std::shared_ptr<Node>>{rig.b, d, c, rig.a}));
}

TEST(SkinnedMeshDeformation, BindPoseIsTheTransformWhenTheEntryWasAdded) {
    Rig rig(Array<jshort>{5, 5, 5});
    rig.a->setTranslation(100, 0, 0);
    // The bone already stands at x 100 when it is recorded, so that pose counts as no movement and
    // the vertex stays at 5. Taking the bone's plain transform instead would give 105.
    rig.mesh->addTransform(rig.a, 1, 0, 1);
    rig.mesh->morph();
    EXPECT_FLOAT_EQ(rig.drawn(0).x, 5);
}

// Vertex 0 ends at 30000 + 20000 = 50000, more than a short can hold. One scale serves the whole
// buffer, so the small components and the second vertex are stored more coarsely too.
TEST(SkinnedMeshDeformation, PositionsPastTheShortRangeAreScaledDownAndDrawnScaledUp) {
    Rig rig(Array<jshort>{30000, -20, 7, 100, 0, 0});
    rig.mesh->addTransform(rig.a, 1, 0, 2);
    rig.a->setTranslation(20000, 0, 0);
    rig.mesh->morph();
    const auto& stored = rig.mesh->getMorphedVertexBuffer()->getPositions(nullptr);
    for (jint i = 0; i < stored->length(); ++i) {
        // The short is widened to int before std::abs, so even -32768 has a proper absolute value
        // to compare.
        EXPECT_LE(std::abs(stored->getShortValues()[i]), 32765) << "component " << i;
    }
    const Vec4f far = rig.drawn(0);
    // One stored step is worth at least 50000 / 32765, about 1.53 units, so rounding alone can
    // move a component by most of a unit. The tolerance of 2 leaves room for that.
    EXPECT_NEAR(far.x, 50000, 2);
    EXPECT_NEAR(far.y, -20, 2);
    EXPECT_NEAR(rig.drawn(1).x, 20100, 2);
}

TEST(SkinnedMeshDeformation, NormalsTurnWithTheirBone) {
    Rig rig(Array<jshort>{0, 0, 0, 1, 0, 0}, Array<jbyte>{127, 0, 0, 127, 0, 0});
    // The entry covers vertex 0 alone, which leaves vertex 1 as the control with an unturned
    // normal.
    rig.mesh->addTransform(rig.a, 1, 0, 1);
    rig.a->setOrientation(90, 0, 0, 1);
    rig.mesh->morph();
    const auto& normals = rig.mesh->getMorphedVertexBuffer()->getNormals();
    ASSERT_NE(normals, nullptr);
    // The normals went in as bytes but come out as shorts, so 127 along an axis turns into a value
    // near the top of the short range. Components 0 to 2 belong to vertex 0 and 3 to 5 to vertex
    // 1.
    ASSERT_EQ(normals->getComponentType(), 2);
    const jshort* n = normals->getShortValues().data();
    EXPECT_NEAR(n[0], 0, 300);
    EXPECT_GT(n[1], 32000); // x turned to y
    EXPECT_GT(n[3], 32000); // the vertex without a bone keeps its normal
    EXPECT_NEAR(n[4], 0, 300);
}

TEST(SkinnedMeshDeformation, RecomputesOnlyAfterTheNextTraversal) {
    Rig rig(Array<jshort>{0, 0, 0});
    rig.mesh->addTransform(rig.a, 1, 0, 1);
    rig.a->setTranslation(1, 0, 0);
    rig.mesh->morph();
    rig.a->setTranslation(2, 0, 0);
    // No traversal happens between the two calls, so this one keeps the first result even though
    // the bone has moved to 2. Changing a bone does not by itself make morph() deform again.
    rig.mesh->morph();
    EXPECT_FLOAT_EQ(rig.drawn(0).x, 1) << "a second draw in the same frame deformed again";
}

} // namespace

namespace {

// A vertex buffer of one vertex at (x, 0, 0), with a normal when normalX is given.
std::shared_ptr<VertexBuffer> oneVertex(jshort x, std::optional<jbyte> normalX = std::nullopt) {
    auto positions = std::make_shared<VertexArray>(1, 3, 2);
    positions->set(0, 1, Array<jshort>{x, 0, 0});
    auto vb = std::make_shared<VertexBuffer>();
    vb->setPositions(positions, 1, Array<jfloat>());
    // Testing the optional rather than its value keeps a normal of 0 distinct from having no
    // normal array, a difference that the agreement checks in morph() depend on.
    if (normalX) {
        auto normals = std::make_shared<VertexArray>(1, 3, 1);
        normals->set(0, 1, Array<jbyte>{*normalX, 0, 0});
        vb->setNormals(normals);
    }
    return vb;
}

// The list order is the order of the targets, and setWeights pairs its values with them by
// position.
std::shared_ptr<MorphingMesh> morphing(const std::shared_ptr<VertexBuffer>& base,
                                       std::initializer_list<std::shared_ptr<VertexBuffer>> t) {
    return std::make_shared<MorphingMesh>(base,
                                          std::make_shared<TriangleStripArray>(0, Array<jint>{3}),
                                          nullptr, Array<std::shared_ptr<VertexBuffer>>(t));
}

TEST(MorphingMeshDeformation, BlendsTheTargetsWithTheBaseWeight) {
    auto mesh = morphing(oneVertex(100), {oneVertex(200), oneVertex(-40)});
    mesh->setWeights(Array<jfloat>{0.5f, 0.25f});
    // The base gets what the target weights leave over: 1 - (0.5 + 0.25) = 0.25. The blend is then
    // 25 + 100 - 10 = 115.
    EXPECT_FLOAT_EQ(mesh->getBaseWeight(), 0.25f);
    mesh->morph();
    Vec4f v;
    mesh->getMorphedVertexBuffer()->getVertex(0, v);
    EXPECT_FLOAT_EQ(v.x, 0.25f * 100 + 0.5f * 200 + 0.25f * -40);
    mesh->getVertexBuffer()->getVertex(0, v);
    EXPECT_FLOAT_EQ(v.x, 100) << "the base buffer changed";

    // New weights take effect at the next blend.
    mesh->setWeights(Array<jfloat>{0, 0});
    // With both weights 0 the base weight is 1 and x returns to 100. Unlike a moved bone in the
    // skinned mesh, new weights are picked up without a traversal in between.
    mesh->morph();
    mesh->getMorphedVertexBuffer()->getVertex(0, v);
    EXPECT_FLOAT_EQ(v.x, 100);
}

TEST(MorphingMeshDeformation, TargetsWithoutNormalsLeaveTheBaseNormals) {
    auto mesh = morphing(oneVertex(0, 90), {oneVertex(10)});
    // A weight of 1 leaves the base weight at 0, so blending the normals as if the target had zero
    // ones would wipe out the 90.
    mesh->setWeights(Array<jfloat>{1});
    mesh->morph();
    const auto& normals = mesh->getMorphedVertexBuffer()->getNormals();
    ASSERT_NE(normals, nullptr);
    EXPECT_EQ(normals->getByteValues()[0], 90);
    EXPECT_NE(normals, mesh->getVertexBuffer()->getNormals()) << "the blend must own its arrays";
}

TEST(MorphingMeshDeformation, TargetsMustAgreeWithTheBaseOnTheirArrays) {
    // Building these meshes raises nothing; the mismatch comes out in morph(), and it does so
    // without any weights having been set.
    const struct {
        const char* name;
        std::shared_ptr<MorphingMesh> mesh;
    } cases[] = {
        {"a target has normals the base lacks", morphing(oneVertex(0), {oneVertex(0, 1)})},
        {"only some targets have normals",
         morphing(oneVertex(0, 1), {oneVertex(0, 1), oneVertex(0)})},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(c.mesh->morph(), java::lang::IllegalStateException) << c.name;
    }
}

TEST(MorphingMeshDeformation, DefaultColourIsBlendedWithoutAColourArray) {
    auto base = oneVertex(0);
    base->setDefaultColor(static_cast<jint>(0xFF000000u));
    auto target = oneVertex(0);
    target->setDefaultColor(static_cast<jint>(0xFFFF8040u));
    auto mesh = morphing(base, {target});
    // Each channel is blended by itself and cut down to a whole number: red 255 / 2 = 127.5
    // becomes 0x7F, 0x80 becomes 0x40 and 0x40 becomes 0x20. Alpha is 0xFF on both sides and stays
    // there.
    mesh->setWeights(Array<jfloat>{0.5f});
    mesh->morph();
    EXPECT_EQ(static_cast<std::uint32_t>(mesh->getMorphedVertexBuffer()->getDefaultColor()),
              0xFF7F4020u);
}

} // namespace
