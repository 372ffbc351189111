// A frame of a world with meshes, lights, textures and sprites allocates nothing once the
// render queue, the light table and the read-back buffers have grown, in both modes.
#include "m3g/m3g.h"
#include "m3grender/support/AllocationCounter.h"
#include "midp/lcdui/Graphics.h"
#include "platform/gl/private/OffscreenContext.h"
#include "platform/raster/Surface.h"
#include "render2d/GLMaster.h"

#include <gtest/gtest.h>

using namespace javax::microedition::m3g;
using java::lang::Array;
using javax::microedition::lcdui::Graphics;
using kxemu::GLMaster;
namespace gl = kxemu::platform::gl;

namespace {

// Twelve meshes share one vertex buffer and one texture, each with its own Appearance and index
// buffer, and three sprites and three lights join them. All of it is created here, before any
// counting starts. The camera stands at z = 10 and looks down on objects around z = 0.
std::shared_ptr<World> busyWorld() {
    auto world = std::make_shared<World>();
    auto camera = std::make_shared<Camera>();
    camera->setPerspective(60, 1, 0.1f, 50);
    camera->setTranslation(0, 0, 10);
    world->addChild(camera);
    world->setActiveCamera(camera);
    auto background = std::make_shared<Background>();
    background->setColor(0x203040);
    world->setBackground(background);
    auto positions = std::make_shared<VertexArray>(4, 3, 2);
    positions->set(0, 4, Array<jshort>{-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0});
    auto normals = std::make_shared<VertexArray>(4, 3, 1);
    normals->set(0, 4, Array<jbyte>{0, 0, 127, 0, 0, 127, 0, 0, 127, 0, 0, 127});
    auto texCoords = std::make_shared<VertexArray>(4, 2, 1);
    texCoords->set(0, 4, Array<jbyte>{0, 1, 1, 1, 0, 0, 1, 0});
    auto vb = std::make_shared<VertexBuffer>();
    vb->setPositions(positions, 1, Array<jfloat>());
    vb->setNormals(normals);
    vb->setTexCoords(0, texCoords, 1, Array<jfloat>());
    auto image = std::make_shared<Image2D>(Image2D::RGB, 4, 4);
    auto texture = std::make_shared<Texture2D>(image);
    for (int i = 0; i < 12; ++i) {
        auto look = std::make_shared<Appearance>();
        look->setMaterial(std::make_shared<Material>());
        look->setTexture(0, texture);
        // Layers 0, 1 and 2 take turns, so meshes of different layers follow one another in child
        // order. For i = 5 the layer is 2 and the mesh sits at x = 1 - 1.5 = -0.5, y = 1 - 1 = 0.
        look->setLayer(i % 3);
        auto mesh = std::make_shared<Mesh>(
            vb, std::make_shared<TriangleStripArray>(0, Array<jint>{4}), look);
        mesh->setTranslation(static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4) - 1, 0);
        world->addChild(mesh);
    }
    for (int i = 0; i < 3; ++i) {
        // Only the first sprite is scaled, so both sprite kinds are in the frame.
        world->addChild(std::make_shared<Sprite3D>(i == 0, image, std::make_shared<Appearance>()));
        world->addChild(std::make_shared<Light>());
    }
    return world;
}

class FrameAllocations : public testing::TestWithParam<bool> {};

TEST_P(FrameAllocations, NoneOnceTheTablesHaveGrown) {
    if (!m3grender::AllocationCounter::available()) {
        GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    }
    gl::OffscreenContext context(96, 96);
    if (!context.ok()) {
        GTEST_SKIP() << context.error();
    }
    GLMaster::enabled = GetParam();
    GLMaster::initialized = true;
    GLMaster::mode = {96, 96};
    // The reset stands between the mode flags and getInstance, so the instance is obtained under
    // the mode being tested.
    Graphics3D::emuResetInstance();
    auto g3d = Graphics3D::getInstance();
    kxemu::platform::Surface raster(96, 96);
    auto g = std::make_shared<Graphics>(&raster);
    auto world = busyWorld();
    const auto frame = [&] {
        g3d->bindTarget(g);
        g3d->render(world);
        g3d->releaseTarget();
    };
    // Two uncounted frames let the tables reach their full size first.
    frame();
    frame();
    {
        m3grender::AllocationCounter probe; // the counter does see allocations
        auto group = std::make_shared<Group>();
        EXPECT_GE(probe.count(), 1u);
    }
    // The count is copied out while the counter is alive. The expectation runs after the scope, so
    // what it allocates itself is not counted.
    std::size_t allocations = 0;
    {
        m3grender::AllocationCounter counter;
        frame();
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // The flags are static and would otherwise carry over into the next test.
    GLMaster::emuResetState();
}

INSTANTIATE_TEST_SUITE_P(BothModes, FrameAllocations, testing::Bool(),
                         [](const auto& info) { return info.param ? "OpenGL" : "Software"; });

} // namespace
