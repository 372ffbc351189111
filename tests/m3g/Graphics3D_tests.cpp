// Graphics3D and RenderQueue on recorded OpenGL calls: binding and its checks, the pixel
// mapping's viewport and scissor numbers, the 2D state given back, the light table, scopes,
// queue order and growth, invalid cameras and the sprite drawing's pixel zoom.
#include "m3g/m3g.h"
#include "m3g/support/Scene.h"
#include "midp/lcdui/Graphics.h"
#include "platform/gl/private/RecordingGl.h"
#include "render2d/GLMaster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace javax::microedition::m3g;
using java::lang::Array;
using javax::microedition::lcdui::Graphics;
using kxemu::GLMaster;
using kxemu::platform::gl::RecordingGl;
using m3gtest::appearance;
using m3gtest::quad;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

// OpenGL mode, so every call is recorded and none goes to a context of the renderer's own.
class Graphics3DTest : public testing::Test {
protected:
    // Marking the renderer as already initialised keeps it from opening a window or context. The
    // singleton is reset so that no camera, light or target carries over from another test. The gl
    // member exists by now, so calls made while the instance is created are recorded too.
    void SetUp() override {
        GLMaster::enabled = true;
        GLMaster::initialized = true;
        GLMaster::mode = {240, 320};
        Graphics3D::emuResetInstance();
        g3d = Graphics3D::getInstance();
    }
    // A target left bound by a test is released while the OpenGL mode is still set up, before that
    // state is reset.
    void TearDown() override {
        if (g3d->isBound()) {
            g3d->releaseTarget();
        }
        GLMaster::emuResetState();
    }

    // The clip is what gives the target its size here: binding takes the viewport and scissor from
    // it.
    static std::shared_ptr<Graphics> screen(jint width = 240, jint height = 320) {
        auto g = std::make_shared<Graphics>();
        g->setClip(0, 0, width, height);
        return g;
    }

    static std::vector<std::string> matching(const std::vector<std::string>& calls,
                                             const std::string& prefix) {
        std::vector<std::string> out;
        // Comparing at position 0 accepts a call only if it starts with the prefix. The calls keep
        // their order, so callers can check sequences as well as counts.
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
        return out;
    }

    std::shared_ptr<Graphics3D> g3d;
    RecordingGl gl;
};

TEST_F(Graphics3DTest, BindChecksAndHints) {
    // The plain nullptr and the empty Graphics pointer may take different overloads, and both must
    // be refused. Hints 16 and 1 are out of range, and an alpha-only image cannot be drawn into.
    EXPECT_THROW(g3d->bindTarget(nullptr), java::lang::NullPointerException);
    EXPECT_THROW(g3d->bindTarget(std::shared_ptr<Graphics>()), java::lang::NullPointerException);
    EXPECT_THROW(g3d->bindTarget(screen(), true, 16), java::lang::IllegalArgumentException);
    EXPECT_THROW(g3d->bindTarget(screen(), true, 1), java::lang::IllegalArgumentException);
    EXPECT_THROW(g3d->bindTarget(std::make_shared<Image2D>(Image2D::ALPHA, 4, 4)),
                 java::lang::IllegalArgumentException);
    // None of the refused calls leaves a target half bound, so the valid bind below starts from a
    // clean state.
    EXPECT_FALSE(g3d->isBound());
    gl.clear();
    // Passing false for the depth buffer shows up as the depth test being switched off. The
    // scissor covers the whole clip.
    g3d->bindTarget(screen(), false, 14);
    EXPECT_THAT(gl.calls(), ElementsAre("glEnable(GL_SCISSOR_TEST)", "glEnable(GL_NORMALIZE)",
                                        "glPixelStorei(GL_UNPACK_ALIGNMENT, 1)",
                                        "glLightModelfv(GL_LIGHT_MODEL_AMBIENT, {0, 0, 0, 0})",
                                        "glMatrixMode(GL_MODELVIEW)", "glDisable(GL_DEPTH_TEST)",
                                        "glEnable(GL_DITHER)", "glEnable(GL_MULTISAMPLE)",
                                        "glScissor(0, 0, 240, 320)"));
    // While a target is bound, even a null argument reports the illegal state, so that check comes
    // before the null check.
    EXPECT_THROW(g3d->bindTarget(screen()), java::lang::IllegalStateException);
    EXPECT_THROW(g3d->bindTarget(nullptr), java::lang::IllegalStateException);
}

TEST_F(Graphics3DTest, ReleaseRestoresThe2DStateEvenWithoutATarget) {
    // The calls come in two stages: the 3D settings go back to their defaults, then the 2D state
    // is laid over them. Blending is therefore disabled and later enabled, and the alpha function
    // is set twice; the later call counts, so the stages cannot be swapped. Both texture units are
    // reset, and unit 0 is left active.
    g3d->releaseTarget();
    EXPECT_THAT(
        gl.calls(),
        ElementsAre(
            "glDepthFunc(GL_LEQUAL)", "glDepthMask(GL_TRUE)",
            "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)", "glAlphaFunc(GL_GEQUAL, 0)",
            "glDisable(GL_ALPHA_TEST)", "glDisable(GL_BLEND)", "glDisable(GL_POLYGON_OFFSET_FILL)",
            "glDisable(GL_FOG)", "glPolygonMode(GL_FRONT_AND_BACK, GL_FILL)", "glCullFace(GL_BACK)",
            "glEnable(GL_CULL_FACE)", "glShadeModel(GL_SMOOTH)", "glFrontFace(GL_CCW)",
            "glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST)",
            "glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0)",
            "glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0)", "glDisable(GL_COLOR_MATERIAL)",
            "glDisable(GL_LIGHTING)", "glActiveTexture(GL_TEXTURE0)", "glDisable(GL_TEXTURE_2D)",
            "glMatrixMode(GL_TEXTURE)", "glLoadIdentity()", "glActiveTexture(GL_TEXTURE1)",
            "glDisable(GL_TEXTURE_2D)", "glMatrixMode(GL_TEXTURE)", "glLoadIdentity()",
            "glActiveTexture(GL_TEXTURE0)", "glMatrixMode(GL_MODELVIEW)", "glLoadIdentity()",
            "glMatrixMode(GL_PROJECTION)", "glLoadIdentity()", "gluOrtho2D(0, 240, 0, 320)",
            "glViewport(0, 0, 240, 320)", "glClearColor(1, 1, 1, 1)", "glDisable(GL_DEPTH_TEST)",
            "glEnable(GL_BLEND)", "glEnable(GL_ALPHA_TEST)",
            "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)", "glAlphaFunc(GL_GREATER, 0)",
            // a float parameter: GL_REPLACE is 7681
            "glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 7681)", "glShadeModel(GL_SMOOTH)",
            "glFinish()"));
    EXPECT_FALSE(g3d->isBound());
}

TEST_F(Graphics3DTest, TranslatedClipViewportAndScissor) {
    auto g = std::make_shared<Graphics>();
    // The translation comes first, so the clip set after it is taken in translated coordinates and
    // lands at (10, 20).
    g->translate(10, 20);
    g->setClip(0, 0, 100, 80);
    g3d->bindTarget(g);
    // The clip rectangle is (10, 20, 100, 80) in target pixels; the viewport covers it and
    // reads back in the translated coordinates.
    EXPECT_EQ(g3d->getViewportX(), 0);
    EXPECT_EQ(g3d->getViewportY(), 0);
    EXPECT_EQ(g3d->getViewportWidth(), 100);
    EXPECT_EQ(g3d->getViewportHeight(), 80);
    // take() hands over the recorded calls and empties the record, so each check further down sees
    // just what happened since the one before.
    EXPECT_EQ(matching(gl.take(), "glScissor"),
              std::vector<std::string>{"glScissor(0, 0, 100, 80)"});

    // 10 pixels left of the clip: the true rectangle loses them and starts at the clip's edge.
    g3d->setViewport(-10, 5, 50, 40);
    EXPECT_EQ(g3d->getViewportX(), -10);
    EXPECT_EQ(g3d->getViewportY(), 5);
    EXPECT_THAT(gl.take(), ElementsAre("glScissor(0, 35, 40, 40)"));
    // Reaching past the right and bottom edges: cut there.
    g3d->setViewport(70, 60, 50, 40);
    EXPECT_THAT(gl.take(), ElementsAre("glScissor(70, 0, 30, 20)"));
    g3d->clear(nullptr);
    // The OpenGL viewport keeps its full 50 x 40 size, with its lower edge at 80 - 100 = -20. Just
    // the scissor is cut; shrinking the viewport as well would squeeze the picture into the
    // visible part.
    EXPECT_THAT(matching(gl.take(), "glViewport"), ElementsAre("glViewport(70, -20, 50, 40)"));
}

TEST_F(Graphics3DTest, ViewportSizeLimits) {
    // Each side must lie between 1 and 1024, and each pair breaks that for one side. The size is
    // checked even with no target bound.
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {1025, 10}, {10, 1025}, {-1, 10}}) {
        EXPECT_THROW(g3d->setViewport(0, 0, w, h), java::lang::IllegalArgumentException)
            << w << " x " << h;
    }
    g3d->setViewport(3, 4, 1024, 1024);
    EXPECT_EQ(g3d->getViewportWidth(), 1024);
    // A target larger than the largest viewport gets a 1024-wide one.
    g3d->bindTarget(screen(2000, 100));
    EXPECT_EQ(g3d->getViewportWidth(), 1024);
    EXPECT_EQ(g3d->getViewportX(), 0);
    EXPECT_THROW(g3d->setDepthRange(-0.1f, 1), java::lang::IllegalArgumentException);
    EXPECT_THROW(g3d->setDepthRange(0, 1.5f), java::lang::IllegalArgumentException);
    g3d->setDepthRange(1, 0); // reversed is allowed
    // This empties the record, while the next line clears the drawing target. The depth range
    // reaches OpenGL with that clear, so the reversed order of 1 and 0 can be seen in its calls.
    gl.clear();
    g3d->clear(nullptr);
    EXPECT_THAT(gl.calls(), Contains("glDepthRange(1, 0)"));
}

TEST_F(Graphics3DTest, ImmediateModeChecksAndInvalidCamera) {
    auto mesh = quad(appearance(0, false));
    auto vb = mesh->getVertexBuffer();
    auto ib = mesh->getIndexBuffer(0);
    auto app = mesh->getAppearance(0);
    // Two preconditions give the same exception: here there is no target, and after the bind there
    // is still no camera.
    EXPECT_THROW(g3d->render(vb, ib, app, nullptr), java::lang::IllegalStateException);
    g3d->bindTarget(screen());
    EXPECT_THROW(g3d->render(vb, ib, app, nullptr), java::lang::IllegalStateException);
    auto camera = std::make_shared<Camera>();
    g3d->setCamera(camera, nullptr);
    EXPECT_THROW(g3d->render(vb, nullptr, app, nullptr), java::lang::NullPointerException);
    // This strip names vertices 1 to 4, one past the quad's last vertex, and the draw is refused.
    auto tooFar = std::make_shared<TriangleStripArray>(1, Array<jint>{4});
    EXPECT_THROW(g3d->render(vb, tooFar, app, nullptr), java::lang::IllegalStateException);
    auto singular = std::make_shared<Transform>();
    // A zero x scale has no inverse, and the camera's transform must be inverted to get the view.
    // The refused call leaves the earlier camera in place, which the successful render below
    // relies on.
    singular->postScale(0, 1, 1);
    EXPECT_THROW(g3d->setCamera(camera, singular), java::lang::ArithmeticException);

    gl.clear();
    g3d->render(vb, ib, app, nullptr);
    EXPECT_THAT(gl.calls(), Contains(HasSubstr("glDrawArrays")));
    // The near and far distances are equal, so the view volume has no depth. The camera is changed
    // after setCamera and the next render sees it; such a camera is no error, the draw simply
    // sends nothing.
    camera->setPerspective(60, 1, 1, 1);
    gl.clear();
    g3d->render(vb, ib, app, nullptr);
    EXPECT_TRUE(gl.calls().empty());
}

TEST_F(Graphics3DTest, LightTableSlotsAndTheFirstEightApplicable) {
    EXPECT_THROW(g3d->addLight(nullptr, nullptr), java::lang::NullPointerException);
    std::vector<std::shared_ptr<Light>> lights;
    for (int i = 0; i < 10; ++i) {
        lights.push_back(std::make_shared<Light>());
        // The intensity scales the diffuse colour sent to OpenGL, so it serves as a label: a unit
        // showing {5, 5, 5, 0} holds light 5.
        lights.back()->setIntensity(static_cast<float>(i));
        EXPECT_EQ(g3d->addLight(lights.back(), nullptr), i);
    }
    // Emptying slot 2 does not move the lights behind it, so the remaining indices stay valid for
    // the caller.
    g3d->setLight(2, nullptr, nullptr); // emptied: skipped, not counted
    lights[4]->setScope(0);             // shares no bit with the mesh
    // Ten lights fill slots 0 to 9, so index 10 is past the end; setLight does not extend the
    // table.
    EXPECT_THROW(g3d->setLight(10, lights[0], nullptr), java::lang::IndexOutOfBoundsException);
    g3d->bindTarget(screen());
    g3d->setCamera(std::make_shared<Camera>(), nullptr);
    auto mesh = quad(appearance(0, false));
    gl.clear();
    g3d->render(mesh->getVertexBuffer(), mesh->getIndexBuffer(0), mesh->getAppearance(0), nullptr);
    // Intensities 0, 1, 3, 5, 6, 7, 8, 9 take units 0..7; light 9's slot is the ninth
    // applicable one and stays dark. The diffuse colour shows which light took a unit.
    const auto diffuse = matching(gl.calls(), "glLightfv(GL_LIGHT");
    std::vector<std::string> units;
    // Each unit receives several glLightfv calls, and keeping the diffuse ones leaves one line per
    // unit to compare.
    for (const auto& call : diffuse) {
        if (call.find("GL_DIFFUSE") != std::string::npos) {
            units.push_back(call);
        }
    }
    EXPECT_THAT(units, ElementsAre("glLightfv(GL_LIGHT0, GL_DIFFUSE, {0, 0, 0, 0})",
                                   "glLightfv(GL_LIGHT1, GL_DIFFUSE, {1, 1, 1, 0})",
                                   "glLightfv(GL_LIGHT2, GL_DIFFUSE, {3, 3, 3, 0})",
                                   "glLightfv(GL_LIGHT3, GL_DIFFUSE, {5, 5, 5, 0})",
                                   "glLightfv(GL_LIGHT4, GL_DIFFUSE, {6, 6, 6, 0})",
                                   "glLightfv(GL_LIGHT5, GL_DIFFUSE, {7, 7, 7, 0})",
                                   "glLightfv(GL_LIGHT6, GL_DIFFUSE, {8, 8, 8, 0})",
                                   "glLightfv(GL_LIGHT7, GL_DIFFUSE, {9, 9, 9, 0})"));
    // The pattern must match the whole call and accepts a single digit, so switching off
    // GL_LIGHTING itself is not mistaken for a light unit.
    const auto lightOff = testing::MatchesRegex("glDisable\\(GL_LIGHT[0-7]\\)");
    EXPECT_THAT(gl.calls(), Not(Contains(lightOff)));
    // A free slot is reused first.
    g3d->setLight(2, nullptr, nullptr);
    // Slot 2 is free, so the light goes there rather than to a new slot 10.
    EXPECT_EQ(g3d->addLight(lights[2], nullptr), 2);
    g3d->resetLights();
    gl.clear();
    g3d->render(mesh->getVertexBuffer(), mesh->getIndexBuffer(0), mesh->getAppearance(0), nullptr);
    // With an empty table all eight units must be switched off, or lights from the previous draw
    // would go on shining.
    EXPECT_THAT(gl.calls(), Contains(lightOff).Times(8));
}

TEST_F(Graphics3DTest, CameraScopeHidesMeshes) {
    auto world = std::make_shared<World>();
    auto camera = std::make_shared<Camera>();
    world->addChild(camera);
    world->setActiveCamera(camera);
    auto shown = quad(appearance(0, false));
    auto hidden = quad(appearance(0, false));
    // Scopes are bit masks, and a mesh is drawn when it shares a bit with the camera: 1 & 1 is 1,
    // while 2 & 1 is 0.
    shown->setScope(1);
    hidden->setScope(2);
    camera->setScope(1);
    world->addChild(shown);
    world->addChild(hidden);
    g3d->bindTarget(screen());
    gl.clear();
    g3d->render(world);
    EXPECT_EQ(matching(gl.calls(), "glDrawArrays").size(), 1u);
}

TEST_F(Graphics3DTest, WorldNeedsItsCameraInside) {
    auto world = std::make_shared<World>();
    auto outside = std::make_shared<Camera>();
    // Making a camera active does not add it to the world, so it has no parent yet.
    world->setActiveCamera(outside);
    EXPECT_THROW(g3d->render(world), java::lang::IllegalStateException); // no target
    g3d->bindTarget(screen());
    EXPECT_THROW(g3d->render(world), java::lang::IllegalStateException);
    auto group = std::make_shared<Group>();
    group->addChild(outside);
    // The camera now has a parent, but that group is not part of the world. What counts is the
    // path up to the world, not having a parent.
    EXPECT_THROW(g3d->render(world), java::lang::IllegalStateException);
    world->addChild(group);
    EXPECT_NO_THROW(g3d->render(world));
    // Rendering a world makes its active camera the current one, so it stays available for later
    // immediate drawing.
    EXPECT_EQ(g3d->getCurrentCamera(), outside);
    // A light has nothing to draw by itself and is refused as the root of a render call.
    EXPECT_THROW(g3d->render(std::shared_ptr<Node>(std::make_shared<Light>()), nullptr),
                 java::lang::IllegalArgumentException);
}

TEST_F(Graphics3DTest, WorldLightsEnterTheTableInCameraSpace) {
    auto world = std::make_shared<World>();
    auto camera = std::make_shared<Camera>();
    camera->setTranslation(0, 0, 5);
    world->addChild(camera);
    world->setActiveCamera(camera);
    auto light = std::make_shared<Light>();
    light->setTranslation(1, 0, 0);
    world->addChild(light);
    auto dark = std::make_shared<Light>();
    dark->setRenderingEnable(false);
    world->addChild(dark);
    world->addChild(quad(appearance(0, false)));
    g3d->bindTarget(screen());
    // This light would keep a second unit lit if the world's draw added its own lights to the
    // table instead of replacing it.
    g3d->addLight(std::make_shared<Light>(), nullptr); // dropped by the world's draw
    gl.clear();
    g3d->render(world);
    // The light sits at x 1, z -5 seen from the camera.
    EXPECT_THAT(gl.calls(),
                Contains("glMultMatrixf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, -5, 1})"));
    // The prefix matches GL_LIGHTING as well as the numbered lights, so an appearance that
    // switches lighting on would change this count.
    EXPECT_EQ(matching(gl.calls(), "glEnable(GL_LIGHT").size(), 1u);
}

TEST_F(Graphics3DTest, SubtreeTakesTheGivenTransformAndTheTablesLights) {
    auto group = std::make_shared<Group>();
    group->setTranslation(100, 0, 0); // replaced by the transform given to render
    auto mesh = quad(appearance(0, false));
    mesh->setTranslation(1, 0, 0);
    group->addChild(mesh);
    group->addChild(std::make_shared<Light>()); // not used: the table's lights apply
    g3d->bindTarget(screen());
    g3d->setCamera(std::make_shared<Camera>(), nullptr);
    auto transform = std::make_shared<Transform>();
    // The camera was set without a transform, so these coordinates are already camera space. The
    // mesh's own x 1 is added, giving (1, 0, -5); had the group's translation been used too, x
    // would be 101.
    transform->postTranslate(0, 0, -5);
    gl.clear();
    g3d->render(group, transform);
    EXPECT_THAT(gl.calls(),
                Contains("glMultMatrixf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, -5, 1})"));
    // The table is empty and the light inside the group is not collected, so all eight units are
    // switched off.
    EXPECT_THAT(gl.calls(),
                Contains(testing::MatchesRegex("glDisable\\(GL_LIGHT[0-7]\\)")).Times(8));
    EXPECT_EQ(matching(gl.calls(), "glDrawArrays").size(), 1u);
}

TEST(RenderQueue, OrderByLayerThenBlendingThenTraversal) {
    auto root = std::make_shared<Group>();
    auto image = std::make_shared<Image2D>(Image2D::RGB, 2, 2);
    // The nodes are listed against the expected order, so plain traversal order cannot pass. The
    // two opaque meshes in layer 0 share their sort keys and must keep the order in which they
    // were added.
    const struct {
        const char* name;
        jint layer;
        bool blended;
        bool sprite;
    } nodes[] = {
        {"blended sprite 0", 0, true, true},  {"blended mesh 0", 0, true, false},
        {"opaque mesh 1", 1, false, false},   {"opaque sprite 0", 0, false, true},
        {"opaque mesh 0 a", 0, false, false}, {"opaque mesh 0 b", 0, false, false},
        {"opaque mesh -1", -1, false, false},
    };
    std::map<const Node*, std::string> names;
    for (const auto& n : nodes) {
        std::shared_ptr<Node> node;
        if (n.sprite) {
            node = std::make_shared<Sprite3D>(true, image, appearance(n.layer, n.blended));
        } else {
            node = quad(appearance(n.layer, n.blended));
        }
        // The queue returns raw node pointers, which serve as keys here. They stay valid because
        // the root owns the nodes.
        names[node.get()] = n.name;
        root->addChild(node);
    }
    RenderQueue queue;
    queue.begin(root.get(), nullptr);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    root->setupRender(identity, nullptr, queue);
    std::vector<std::string> order;
    for (jint i = 0; i < queue.size(); ++i) {
        order.push_back(names[queue.getMesh(i)]);
    }
    // The layer decides first, then opaque goes before blended. Within such a group sprites follow
    // the meshes even when they were traversed earlier, as both layer 0 sprites show.
    EXPECT_THAT(order, ElementsAre("opaque mesh -1", "opaque mesh 0 a", "opaque mesh 0 b",
                                   "opaque sprite 0", "blended mesh 0", "blended sprite 0",
                                   "opaque mesh 1"));
    // A queue in use cannot be started again until clear() has run. The null root afterwards is
    // refused on a cleared queue, so that failure has its own cause.
    EXPECT_THROW(queue.begin(root.get(), nullptr), java::lang::InternalError);
    queue.clear();
    EXPECT_THROW(queue.begin(nullptr, nullptr), java::lang::InternalError);
}

TEST(RenderQueue, TraversalFromACameraReachesSkeletonsAndSkipsHiddenBranches) {
    auto world = std::make_shared<World>();
    auto skeleton = std::make_shared<Group>();
    auto bone = quad(appearance(0, false));
    skeleton->addChild(bone);
    auto skinned = std::make_shared<SkinnedMesh>(m3gtest::quadVertices(), m3gtest::quadStrip(),
                                                 appearance(0, false), skeleton);
    auto hidden = std::make_shared<Group>();
    hidden->setRenderingEnable(false);
    auto cameraHolder = std::make_shared<Group>();
    auto camera = std::make_shared<Camera>();
    cameraHolder->addChild(camera);
    cameraHolder->setTranslation(0, 0, 4);
    hidden->addChild(quad(appearance(0, false)));
    world->addChild(skinned);
    world->addChild(hidden);
    world->addChild(cameraHolder);
    RenderQueue queue;
    queue.begin(world.get(), nullptr);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The walk starts at the camera with the identity, so transforms come out relative to it. From
    // there it has to climb through the camera's holder to the world and down again into the other
    // branches.
    camera->setupRender(identity, nullptr, queue);
    // The two entries are the skinned mesh and the quad inside its skeleton. The quad under the
    // disabled group is missing although it is enabled itself.
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(queue.getMesh(0), skinned.get());
    EXPECT_EQ(queue.getMesh(1), bone.get());
    // Seen from the camera, four units back along z.
    EXPECT_EQ(bone->getTransformToCamera().data()[14], -4);
    queue.clear();
}

TEST(RenderQueue, NinthEntryDoublesTheTables) {
    auto root = std::make_shared<Group>();
    auto mesh = quad(appearance(0, false));
    RenderQueue queue;
    queue.begin(root.get(), nullptr);
    for (jint i = 0; i < 8; ++i) {
        // The arguments are the submesh index and the sort key. Keys run from 8 down to 1, so each
        // entry has to go in front of all those before it.
        queue.insert(mesh.get(), i, 8 - i);
    }
    EXPECT_EQ(queue.capacity(), 8);
    // Key 0 is the lowest and goes to the front while the tables grow. Submesh 8 coming first and
    // submesh 0, with key 8, last shows that the growth kept the order.
    queue.insert(mesh.get(), 8, 0);
    EXPECT_EQ(queue.capacity(), 16);
    EXPECT_EQ(queue.size(), 9);
    EXPECT_EQ(queue.getSubMeshIndex(0), 8);
    EXPECT_EQ(queue.getSubMeshIndex(8), 0);
    queue.clear();
    EXPECT_EQ(queue.size(), 0);
    EXPECT_EQ(queue.capacity(), 16); // kept for the next frame
}

TEST_F(Graphics3DTest, MeshReferringPastItsVerticesIsRejectedBeforeQueueing) {
    auto world = std::make_shared<World>();
    auto camera = std::make_shared<Camera>();
    world->addChild(camera);
    world->setActiveCamera(camera);
    // The strip names vertices 2 to 5, past the end of the quad.
    auto bad = std::make_shared<Mesh>(m3gtest::quadVertices(),
                                      std::make_shared<TriangleStripArray>(2, Array<jint>{4}),
                                      appearance(0, false));
    world->addChild(bad);
    g3d->bindTarget(screen());
    EXPECT_THROW(g3d->render(world), java::lang::IllegalStateException);
    // The queue was emptied: the next frame starts clean.
    world->removeChild(bad);
    // RenderQueue::begin throws when the queue was not cleared, so a frame that draws normally
    // here proves that the failed one cleaned up after itself.
    EXPECT_NO_THROW(g3d->render(world));
}

// An unscaled sprite at the centre of a 240 x 320 viewport.
class SpriteDrawing : public Graphics3DTest {
protected:
    // The crop goes straight to the sprite, where a negative size means mirroring. The sprite
    // moves along the view axis only, so its centre stays in the middle of the viewport.
    std::vector<std::string> draw(jint cropX, jint cropY, jint width, jint height) {
        auto image = std::make_shared<Image2D>(Image2D::RGBA, 16, 8);
        auto sprite = std::make_shared<Sprite3D>(false, image, appearance(0, false));
        sprite->setCrop(cropX, cropY, width, height);
        sprite->setTranslation(0, 0, -0.5f);
        return drawSprite(sprite);
    }

    // The calls from the sprite's raster position on, of a world holding only the sprite.
    std::vector<std::string> drawSprite(const std::shared_ptr<Sprite3D>& sprite) {
        // The target is bound here and released in TearDown, and bindTarget refuses a second bind,
        // so a test can call this once.
        auto world = std::make_shared<World>();
        auto camera = std::make_shared<Camera>();
        world->addChild(camera);
        world->setActiveCamera(camera);
        world->addChild(sprite);
        g3d->bindTarget(screen());
        gl.clear();
        g3d->render(world);
        const auto calls = gl.take();
        // When the sprite is not drawn there is no raster position, first equals the end and the
        // result is empty. Tests can use that to check that nothing was drawn.
        const auto first = std::find(calls.begin(), calls.end(), "glRasterPos4f(0, 0, 0, 1)");
        return {first, calls.end()};
    }
};

TEST_F(SpriteDrawing, UnscaledDrawsOnePixelPerTexel) {
    // Half of 16 x 8 puts the corner 8 left and 4 up. The empty glBitmap moves the raster position
    // there, which stays valid even off screen, where setting it directly would not. The zoom of
    // -1 in y is needed because image rows run downwards while glDrawPixels goes up. The unpack
    // settings return to 0 at the end, or later texture uploads would read with this sprite's row
    // length.
    EXPECT_THAT(
        draw(0, 0, 16, 8),
        ElementsAre(
            "glRasterPos4f(0, 0, 0, 1)", "glPixelStorei(GL_UNPACK_ROW_LENGTH, 16)",
            "glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0)", "glPixelStorei(GL_UNPACK_SKIP_ROWS, 0)",
            // to the top-left corner, half the crop away
            "glBitmap(0, 0, 0, 0, -8, 4, null)", "glPixelZoom(1, -1)",
            // the appearance's sprite state: compositing defaults, no fog, no textures
            "glDepthFunc(GL_LEQUAL)", "glDepthMask(GL_TRUE)",
            "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)", "glAlphaFunc(GL_GEQUAL, 0)",
            "glDisable(GL_ALPHA_TEST)", "glDisable(GL_BLEND)", "glDisable(GL_POLYGON_OFFSET_FILL)",
            "glDisable(GL_FOG)", "glActiveTexture(GL_TEXTURE0)", "glDisable(GL_TEXTURE_2D)",
            "glActiveTexture(GL_TEXTURE1)", "glDisable(GL_TEXTURE_2D)",
            "glDrawPixels(16, 8, GL_RGBA, GL_UNSIGNED_BYTE, ptr)",
            "glPixelStorei(GL_UNPACK_ROW_LENGTH, 0)", "glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0)",
            "glPixelStorei(GL_UNPACK_SKIP_ROWS, 0)"));
}

TEST_F(SpriteDrawing, NegativeCropWidthMirrors) {
    const auto calls = draw(2, 1, -6, 4);
    // Mirrored: drawn leftwards from the right edge, half the crop right of the origin; the
    // crop starts at texel (2, 1) and lies inside the image, so nothing shifts.
    EXPECT_THAT(calls, Contains("glBitmap(0, 0, 0, 0, 3, 2, null)"));
    EXPECT_THAT(calls, Contains("glPixelZoom(-1, -1)"));
    EXPECT_THAT(calls, Contains("glPixelStorei(GL_UNPACK_SKIP_PIXELS, 2)"));
    EXPECT_THAT(calls, Contains("glPixelStorei(GL_UNPACK_SKIP_ROWS, 1)"));
    EXPECT_THAT(calls, Contains("glDrawPixels(6, 4, GL_RGBA, GL_UNSIGNED_BYTE, ptr)"));
}

TEST_F(SpriteDrawing, AlphaImageWritesColourAndAlphaInTwoPasses) {
    auto image = std::make_shared<Image2D>(Image2D::ALPHA, 4, 4);
    const auto calls = drawSprite(std::make_shared<Sprite3D>(false, image, appearance(0, false)));
    // The same pixels are drawn twice under different masks: the first pass writes colour and
    // leaves alpha alone, the second writes just alpha. No third colour mask may appear, as one
    // sent between a mask and its draw would undo it.
    EXPECT_THAT(matching(calls, "glDrawPixels"),
                ElementsAre("glDrawPixels(4, 4, GL_ALPHA, GL_UNSIGNED_BYTE, ptr)",
                            "glDrawPixels(4, 4, GL_ALPHA, GL_UNSIGNED_BYTE, ptr)"));
    EXPECT_THAT(matching(calls, "glColorMask"),
                ElementsAre("glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE)",
                            "glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE)"));
}

TEST_F(SpriteDrawing, CropOutsideTheImageDrawsNothing) {
    // The crop starts at texel 40 of an image 16 wide, so it holds no texel to draw and not even
    // the raster position is set.
    EXPECT_TRUE(draw(40, 0, 8, 8).empty());
}

TEST(Graphics3DProperties, TableAndLimits) {
    const auto properties = Graphics3D::getProperties();
    EXPECT_EQ(properties.size(), 12u);
    // std::get throws if the entry holds another type and at() throws if the name is missing, so
    // each line checks name, type and value together.
    EXPECT_EQ(std::get<bool>(properties.at("supportMipmapping")), true);
    EXPECT_EQ(std::get<bool>(properties.at("supportAntialiasing")), false);
    EXPECT_EQ(std::get<jint>(properties.at("maxLights")), 8);
    // This is the same limit that setViewport enforces, and the maxLights value matches the eight
    // units used when drawing; changing one side alone would make the table misleading.
    EXPECT_EQ(std::get<jint>(properties.at("maxViewportDimension")), 1024);
    EXPECT_EQ(std::get<jint>(properties.at("maxSpriteCropDimension")), 256);
    EXPECT_EQ(std::get<jint>(properties.at("maxTransformsPerVertex")), 2);
    // Repeated calls must return the same object, since the bound target, the camera and the
    // lights live in it.
    EXPECT_EQ(Graphics3D::getInstance(), Graphics3D::getInstance());
}

} // namespace
