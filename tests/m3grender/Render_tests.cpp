// The 3D renderer's pixels on llvmpipe: lighting, textures, fog, blending, sprites and
// background images drawn straight into the window (OpenGL mode), and the same scenes drawn
// in software mode through the renderer's own context into a raster and into an Image2D.
// Expected colours are worked out from the scene, not taken from a run.
#include "m3g/m3g.h"
#include "midp/lcdui/Graphics.h"
#include "platform/gl/private/GlApi.h"
#include "platform/gl/private/OffscreenContext.h"
#include "platform/raster/Surface.h"
#include "render2d/GLMaster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace javax::microedition::m3g;
using java::lang::Array;
using javax::microedition::lcdui::Graphics;
using kxemu::GLMaster;
namespace gl = kxemu::platform::gl;

namespace {

// Edge length of the context, the window clip and the rasters. Expected coordinates such as 16, 32
// and 47 are worked out from 64, so a new size means working them out again.
constexpr int kSize = 64;

// Packs channels of 0 to 255 with full alpha: argb(255, 128, 0) is 0xFFFF8000. Values are not
// clamped, so a larger one would spill into the next channel.
std::uint32_t argb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// Each channel of actual within tolerance of expected; the alpha byte is not compared.
::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
    // The first channel outside the tolerance ends the comparison. The default of 2 leaves room
    // for rounding in lighting, fog and blending; tests whose colours must come through unchanged
    // pass 0.
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>(actual >> shift & 0xFF);
        const int e = static_cast<int>(expected >> shift & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return ::testing::AssertionFailure()
                   << std::hex << "pixel 0x" << actual << ", expected 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// Builds a square from -1 to 1 in the z = 0 plane, with normals along +z towards an untransformed
// camera. Arrays that are not asked for stay unset, so the mesh is drawn without them.
std::shared_ptr<VertexBuffer> quadBuffer(bool normals, bool texCoords) {
    auto positions = std::make_shared<VertexArray>(4, 3, 2);
    // Bottom left, bottom right, top left, top right: in this order the four vertices form one
    // strip of two triangles. The normals and texture coordinates below follow the same order.
    positions->set(0, 4, Array<jshort>{-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0});
    auto vb = std::make_shared<VertexBuffer>();
    vb->setPositions(positions, 1, Array<jfloat>());
    if (normals) {
        auto n = std::make_shared<VertexArray>(4, 3, 1);
        n->set(0, 4, Array<jbyte>{0, 0, 127, 0, 0, 127, 0, 0, 127, 0, 0, 127});
        vb->setNormals(n);
    }
    if (texCoords) {
        // (0, 0) is the image's top-left corner, on the quad's top-left vertex.
        auto t = std::make_shared<VertexArray>(4, 2, 1);
        t->set(0, 4, Array<jbyte>{0, 1, 1, 1, 0, 0, 1, 0});
        vb->setTexCoords(0, t, 1, Array<jfloat>());
    }
    return vb;
}

// A quad covering the middle half of the view of the default camera (height 2).
std::shared_ptr<Mesh> halfQuad(const std::shared_ptr<VertexBuffer>& vb,
                               const std::shared_ptr<Appearance>& look) {
    // The strip starts at vertex 0 and takes four vertices in sequence. Scaling by one half puts
    // the edges at -0.5 and 0.5, which in a view two units high are pixels 16 to 47 of 64.
    auto mesh =
        std::make_shared<Mesh>(vb, std::make_shared<TriangleStripArray>(0, Array<jint>{4}), look);
    mesh->setScale(0.5f, 0.5f, 0.5f);
    return mesh;
}

// Takes the colours row by row from the top and drops their alpha. The list must not be longer
// than width * height, because the byte array is sized from the dimensions and the loop runs over
// the colours.
std::shared_ptr<Image2D> rgbImage(int width, int height, std::vector<std::uint32_t> colors) {
    Array<jbyte> bytes(width * height * 3);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // The narrowing cast keeps the low eight bits, so after the shift by 16 only red is left
        // of alpha and red. Colour 1 goes into bytes 3, 4 and 5.
        bytes[static_cast<jint>(3 * i)] = static_cast<jbyte>(colors[i] >> 16);
        bytes[static_cast<jint>(3 * i + 1)] = static_cast<jbyte>(colors[i] >> 8);
        bytes[static_cast<jint>(3 * i + 2)] = static_cast<jbyte>(colors[i]);
    }
    return std::make_shared<Image2D>(Image2D::RGB, width, height, bytes);
}

// The camera keeps its default projection and position, which is what the pixel positions in the
// tests rely on. It is both a child of the world and its active camera. A background of 0 is black
// to near(), which ignores alpha.
std::shared_ptr<World> worldWith(const std::shared_ptr<Node>& node, jint background) {
    auto world = std::make_shared<World>();
    auto camera = std::make_shared<Camera>();
    world->addChild(camera);
    world->setActiveCamera(camera);
    world->addChild(node);
    auto clear = std::make_shared<Background>();
    clear->setColor(background);
    world->setBackground(clear);
    return world;
}

// The tests share one offscreen context, while the mode flags and the Graphics3D instance are set
// up anew for each of them. A test draws through g3d, releases the target and then checks the
// pixels it reads back.
class RenderTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_context = std::make_unique<gl::OffscreenContext>(kSize, kSize);
    }
    // Destroys the context when the suite ends rather than leaving it to the destruction of static
    // objects at program exit.
    static void TearDownTestSuite() { s_context.reset(); }

    void SetUp() override {
        // Skipping here keeps the test body from running without a context. TearDown still runs
        // afterwards.
        if (!s_context->ok()) {
            GTEST_SKIP() << s_context->error();
        }
        // Every test starts in OpenGL mode; those for software mode clear this flag themselves.
        GLMaster::enabled = true;
        GLMaster::initialized = true;
        GLMaster::mode = {kSize, kSize};
        Graphics3D::emuResetInstance();
        g3d = Graphics3D::getInstance();
    }
    void TearDown() override { GLMaster::emuResetState(); }

    // A Graphics made without a surface stands for the window. Its clip is opened to the full size
    // so that drawing can reach every pixel.
    static std::shared_ptr<Graphics> window() {
        auto g = std::make_shared<Graphics>();
        g->setClip(0, 0, kSize, kSize);
        return g;
    }

    // Draws the world into the window and reads it back, top row first.
    std::vector<std::uint32_t> drawInWindow(const std::shared_ptr<World>& world) {
        // The target is released before the pixels are read, so the frame is finished by then.
        g3d->bindTarget(window());
        g3d->render(world);
        g3d->releaseTarget();
        return readWindow();
    }

    static std::vector<std::uint32_t> readWindow() {
        std::vector<std::uint32_t> bottomUp(kSize * kSize);
        // GL_BGRA bytes read as little-endian 32-bit words come out as 0xAARRGGBB, the layout
        // argb() builds.
        gl::realApi().glReadPixels(0, 0, kSize, kSize, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<std::uint32_t> topDown(bottomUp.size());
        for (int y = 0; y < kSize; ++y) {
            // OpenGL returns the bottom row first, so the rows are swapped: row 0 of the result
            // comes from row 63 of the read-back, at offset 63 * 64 = 4032.
            std::copy_n(bottomUp.data() + (kSize - 1 - y) * kSize, kSize,
                        topDown.data() + y * kSize);
        }
        return topDown;
    }

    // Pixel (5, 2) is element 2 * 64 + 5 = 133. There is no range check, so both coordinates must
    // lie between 0 and 63.
    static std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y * kSize + x)];
    }

    std::shared_ptr<Graphics3D> g3d;
    static inline std::unique_ptr<gl::OffscreenContext> s_context;
};

TEST_F(RenderTest, LitMeshTakesTheLightsColourByAngle) {
    auto material = std::make_shared<Material>();
    // With a black ambient colour the pixel values come from the diffuse term alone, which makes
    // them simple to work out.
    material->setColor(Material::AMBIENT, 0);
    material->setColor(Material::DIFFUSE, static_cast<jint>(0xFFFFFFFFu));
    auto look = std::make_shared<Appearance>();
    look->setMaterial(material);
    auto mesh = halfQuad(quadBuffer(true, false), look);
    auto world = worldWith(mesh, 0);
    auto light = std::make_shared<Light>();
    light->setColor(0xFF8000);
    // Tilted by 60 degrees from the quad's normal: half the light falls on it.
    light->setOrientation(60, 1, 0, 0);
    world->addChild(light);
    const auto pixels = drawInWindow(world);
    // The cosine of 60 degrees is 0.5, so red 255 gives about 128 and green 128 gives 64. The
    // light is directional and the quad flat, so the corner has the same colour as the centre.
    // Pixel 16 is the first column inside the quad and 15 the last one outside.
    EXPECT_TRUE(near(at(pixels, 32, 32), argb(128, 64, 0)));
    EXPECT_TRUE(near(at(pixels, 16, 16), argb(128, 64, 0)));
    EXPECT_TRUE(near(at(pixels, 15, 32), argb(0, 0, 0))); // outside the quad
    // Without the light only the (black) ambient term is left.
    light->setRenderingEnable(false);
    EXPECT_TRUE(near(at(drawInWindow(world), 32, 32), argb(0, 0, 0)));
}

TEST_F(RenderTest, TexturedMeshShowsTheImageUpright) {
    const std::uint32_t red = argb(255, 0, 0), green = argb(0, 255, 0), blue = argb(0, 0, 255),
                        white = argb(255, 255, 255);
    auto texture = std::make_shared<Texture2D>(rgbImage(2, 2, {red, green, blue, white}));
    // Nearest filtering and FUNC_REPLACE carry the texels to the screen unmixed, which is why the
    // comparisons below allow no tolerance.
    texture->setFiltering(Texture2D::FILTER_BASE_LEVEL, Texture2D::FILTER_NEAREST);
    texture->setBlending(Texture2D::FUNC_REPLACE);
    auto look = std::make_shared<Appearance>();
    look->setTexture(0, texture);
    const auto pixels = drawInWindow(worldWith(halfQuad(quadBuffer(false, true), look), 0));
    // Each texel covers 16 x 16 pixels of the quad, from 16 to 31 and from 32 to 47. Pixels 20 and
    // 43 therefore fall into different texels on both axes.
    EXPECT_TRUE(near(at(pixels, 20, 20), red, 0));
    EXPECT_TRUE(near(at(pixels, 43, 20), green, 0));
    EXPECT_TRUE(near(at(pixels, 20, 43), blue, 0));
    EXPECT_TRUE(near(at(pixels, 43, 43), white, 0));
}

TEST_F(RenderTest, LinearFogHalfWay) {
    auto fog = std::make_shared<Fog>();
    fog->setMode(Fog::LINEAR);
    // At distance 1 the fog factor is (2 - 1) / (2 - 0) = 0.5. Red and green become 255 * 0.5,
    // about 128; blue stays 255, because the mesh and the fog both have it in full.
    fog->setLinear(0, 2);
    fog->setColor(0x0000FF);
    auto look = std::make_shared<Appearance>();
    look->setFog(fog);
    auto mesh = halfQuad(quadBuffer(false, false), look); // white by default
    auto world = worldWith(mesh, 0);
    // One unit in front of the camera: half of the white is left.
    mesh->setTranslation(0, 0, -1);
    world->getActiveCamera()->setTranslation(0, 0, 0);
    // The view stays two units high, so the quad keeps its size, and the near and far planes at
    // 0.5 and 1.5 enclose the quad at distance 1. The cast is needed because the active camera is
    // handed out as a Node.
    std::static_pointer_cast<Camera>(world->getActiveCamera())->setParallel(2, 1, 0.5f, 1.5f);
    const auto pixels = drawInWindow(world);
    EXPECT_TRUE(near(at(pixels, 32, 32), argb(128, 128, 255)));
}

TEST_F(RenderTest, AlphaBlendingWithTheNodesAlphaFactor) {
    auto compositing = std::make_shared<CompositingMode>();
    compositing->setBlending(CompositingMode::ALPHA);
    auto look = std::make_shared<Appearance>();
    look->setCompositingMode(compositing);
    auto mesh = halfQuad(quadBuffer(false, false), look);
    // The white mesh is opaque, so its alpha becomes 0.5 and half of the red background shows
    // through: red 255, green and blue about 128. The pixel at (5, 5) lies outside the quad and
    // keeps the pure background.
    mesh->setAlphaFactor(0.5f);
    const auto pixels = drawInWindow(worldWith(mesh, static_cast<jint>(0xFFFF0000u)));
    EXPECT_TRUE(near(at(pixels, 32, 32), argb(255, 128, 128)));
    EXPECT_TRUE(near(at(pixels, 5, 5), argb(255, 0, 0), 0));
}

// A 4 x 2 image whose texels all differ.
std::shared_ptr<Image2D> spriteImage() {
    std::vector<std::uint32_t> texels;
    // Red climbs from 0 to 210 while green falls from 255 to 45, so every channel stays in range.
    // Texel 5 is (150, 105, 100).
    for (int i = 0; i < 8; ++i) {
        texels.push_back(argb(30 * i, 255 - 30 * i, 100));
    }
    return rgbImage(4, 2, texels);
}

TEST_F(RenderTest, UnscaledSpriteOnePixelPerTexelAndMirrored) {
    auto image = spriteImage();
    auto sprite = std::make_shared<Sprite3D>(false, image, std::make_shared<Appearance>());
    auto world = worldWith(sprite, 0);
    auto pixels = drawInWindow(world);
    // Centred on (32, 32): texel (i, j) at (30 + i, 31 + j).
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 4; ++i) {
            // The image is 4 x 2, so its left edge is at 32 - 2 = 30 and its top edge at 32 - 1 =
            // 31. Texel (1, 1) is number 5 and appears at (31, 32).
            EXPECT_TRUE(near(at(pixels, 30 + i, 31 + j),
                             argb(30 * (i + 4 * j), 255 - 30 * (i + 4 * j), 100), 0))
                << i << ", " << j;
        }
    }
    // The neighbours to the left, to the right and below are still background, so the sprite is no
    // larger than its image.
    EXPECT_TRUE(near(at(pixels, 29, 31), 0, 0));
    EXPECT_TRUE(near(at(pixels, 34, 31), 0, 0));
    EXPECT_TRUE(near(at(pixels, 30, 33), 0, 0));
    // A negative crop width mirrors the sprite from left to right: texel 0 moves to x = 33 and
    // texel 3 to x = 30. Only the upper row is checked.
    sprite->setCrop(0, 0, -4, 2);
    pixels = drawInWindow(world);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(near(at(pixels, 33 - i, 31), argb(30 * i, 255 - 30 * i, 100), 0)) << i;
    }
}

TEST_F(RenderTest, ScaledSpriteCoversItsProjectedSize) {
    auto sprite = std::make_shared<Sprite3D>(true, rgbImage(1, 1, {argb(0, 255, 0)}),
                                             std::make_shared<Appearance>());
    // One unit wide with a view two units high: half the viewport.
    const auto pixels = drawInWindow(worldWith(sprite, 0));
    // The sprite covers pixels 16 to 47 on both axes. The points tested lie one or two pixels away
    // from its edges on either side.
    EXPECT_TRUE(near(at(pixels, 17, 17), argb(0, 255, 0), 0));
    EXPECT_TRUE(near(at(pixels, 46, 46), argb(0, 255, 0), 0));
    EXPECT_TRUE(near(at(pixels, 14, 32), 0, 0));
    EXPECT_TRUE(near(at(pixels, 49, 32), 0, 0));
}

TEST_F(RenderTest, BackgroundImageFillsTheViewport) {
    const std::uint32_t red = argb(255, 0, 0), green = argb(0, 255, 0), blue = argb(0, 0, 255),
                        white = argb(255, 255, 255);
    auto background = std::make_shared<Background>();
    // The 2 x 2 image is stretched over 64 pixels, so each texel fills a quarter of 32 x 32. The
    // pixels checked are well away from the seams at 32.
    background->setImage(rgbImage(2, 2, {red, green, blue, white}));
    g3d->bindTarget(window());
    // The background is drawn by clear alone, without a world or a camera.
    g3d->clear(background);
    g3d->releaseTarget();
    const auto pixels = readWindow();
    EXPECT_TRUE(near(at(pixels, 10, 10), red, 0));
    EXPECT_TRUE(near(at(pixels, 53, 10), green, 0));
    EXPECT_TRUE(near(at(pixels, 10, 53), blue, 0));
    EXPECT_TRUE(near(at(pixels, 53, 53), white, 0));
}

// The scene of the sprite and textured tests together.
std::shared_ptr<World> mixedScene() {
    auto texture = std::make_shared<Texture2D>(
        rgbImage(2, 2, {argb(255, 0, 0), argb(0, 255, 0), argb(0, 0, 255), argb(255, 255, 255)}));
    texture->setBlending(Texture2D::FUNC_REPLACE);
    auto look = std::make_shared<Appearance>();
    look->setTexture(0, texture);
    auto mesh = halfQuad(quadBuffer(false, true), look);
    // Turning the quad gives it slanted edges and texel borders, so the two modes must also agree
    // on which pixels those cover.
    mesh->setOrientation(30, 0, 0, 1);
    auto world = worldWith(mesh, static_cast<jint>(0xFF202020u));
    auto sprite = std::make_shared<Sprite3D>(false, spriteImage(), std::make_shared<Appearance>());
    // The sprite's centre projects to x = 1.6 / 2 * 64 = 51.2 and y = 0.4 / 2 * 64 = 12.8, so it
    // is placed between whole pixels as well.
    sprite->setTranslation(0.6f, 0.6f, 0.5f);
    world->addChild(sprite);
    return world;
}

TEST_F(RenderTest, SoftwareModeGivesTheWindowsPixels) {
    const auto expected = drawInWindow(mixedScene());
    GLMaster::enabled = false;
    // The raster starts out green, so any pixel the renderer fails to write differs from the
    // window's picture.
    kxemu::platform::Surface raster(kSize, kSize, 0xFF00FF00u);
    auto g = std::make_shared<Graphics>(&raster);
    g3d->bindTarget(g);
    g3d->render(mixedScene());
    g3d->releaseTarget();
    int differing = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Differences are counted so that a mismatch gives one failure with a total instead of
            // thousands of messages.
            differing += near(raster.row(y)[x], at(expected, x, y), 0) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    // near() leaves alpha out, so the raster's opacity is checked separately.
    EXPECT_EQ(raster.row(0)[0] >> 24, 0xFFu);
}

TEST_F(RenderTest, SoftwareModeHonoursClipAndTranslation) {
    GLMaster::enabled = false;
    kxemu::platform::Surface raster(kSize, kSize, 0xFF00FF00u);
    auto g = std::make_shared<Graphics>(&raster);
    g->translate(5, 7);
    // The clip is given in translated coordinates, so the translation has to come first. It covers
    // x from 5 to 24 and y from 7 to 16 of the raster.
    g->setClip(0, 0, 20, 10);
    g3d->bindTarget(g);
    auto background = std::make_shared<Background>();
    background->setColor(static_cast<jint>(0xFF0000FFu));
    // Half the clip is cleared; the rest of it shows what the raster held.
    g3d->setViewport(0, 0, 10, 10);
    g3d->clear(background);
    g3d->releaseTarget();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool cleared = x >= 5 && x < 15 && y >= 7 && y < 17;
            // Compares whole pixels, alpha included, over the entire raster, so a clear that leaks
            // past the viewport shows up anywhere.
            EXPECT_EQ(raster.row(y)[x], cleared ? 0xFF0000FFu : 0xFF00FF00u) << x << ", " << y;
        }
    }
}

// The raster's pixels go into the frame buffer only before the first draw that does not paint
// over all of them: what nothing covers must still show the raster afterwards.
TEST_F(RenderTest, SoftwareModeKeepsTheRasterWhereNothingWasDrawn) {
    GLMaster::enabled = false;
    const std::uint32_t green = 0xFF00FF00u;
    const auto red = argb(255, 0, 0);
    auto sprite =
        std::make_shared<Sprite3D>(true, rgbImage(1, 1, {red}), std::make_shared<Appearance>());
    // In a group: a node rendered on its own is drawn without its own transformation.
    auto mesh = std::make_shared<Group>();
    mesh->addChild(halfQuad(quadBuffer(false, false), std::make_shared<Appearance>()));
    auto noColourClear = std::make_shared<Background>();
    noColourClear->setColorClearEnable(false);
    // One way of drawing a frame and the colour expected at its centre. A null node means that
    // nothing is rendered between binding and releasing.
    struct Case {
        const char* what;
        std::shared_ptr<Node> node;
        std::shared_ptr<Background> clear; // none: no clear at all
        std::uint32_t middle;
    };
    for (const Case& c :
         {Case{"sprite", sprite, nullptr, red}, Case{"mesh", mesh, nullptr, argb(255, 255, 255)},
          Case{"mesh after a depth-only clear", mesh, noColourClear, argb(255, 255, 255)},
          Case{"nothing", nullptr, nullptr, green}}) {
        // Each case gets a fresh green raster, so it cannot pass on what the case before it drew.
        kxemu::platform::Surface raster(kSize, kSize, green);
        // Without a depth buffer: a frame that is not cleared has no defined depths.
        g3d->bindTarget(std::make_shared<Graphics>(&raster), false, 0);
        // Rendering a single node takes its view from the camera set here, since there is no world
        // to supply one.
        g3d->setCamera(std::make_shared<Camera>(), nullptr);
        if (c.clear) {
            g3d->clear(c.clear);
        }
        if (c.node) {
            g3d->render(c.node, nullptr);
        }
        g3d->releaseTarget();
        // Pixel (2, 2) lies outside the sprite and the mesh, which both cover 16 to 47, so it must
        // show the raster in all cases.
        EXPECT_TRUE(near(raster.row(2)[2], green, 0)) << c.what;
        EXPECT_TRUE(near(raster.row(kSize / 2)[kSize / 2], c.middle, 0)) << c.what;
    }
}

TEST_F(RenderTest, Image2DTargetReceivesThePixelsInBothModes) {
    for (bool openGLMode : {true, false}) {
        GLMaster::enabled = openGLMode;
        // What the window shows must survive an image target in OpenGL mode.
        gl::realApi().glClearColor(0, 1, 0, 1);
        // A scissor rectangle left over from earlier drawing would limit the clear, and the window
        // would not be green all over.
        gl::realApi().glDisable(GL_SCISSOR_TEST);
        gl::realApi().glClear(GL_COLOR_BUFFER_BIT);
        auto image = std::make_shared<Image2D>(Image2D::RGB, 8, 4);
        auto background = std::make_shared<Background>();
        background->setColor(static_cast<jint>(0xFF336699u));
        g3d->bindTarget(image);
        g3d->setViewport(0, 0, 4, 4);
        g3d->clear(background);
        g3d->releaseTarget();
        const auto& texels = image->getImage();
        // Left half cleared, right half as a new mutable image is: white.
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                const std::size_t i = static_cast<std::size_t>((y * 8 + x) * 3);
                const bool cleared = x < 4;
                // Red and blue are checked. They differ in the cleared half (0x33 and 0x99), so
                // swapped channels would be noticed.
                EXPECT_EQ(texels[i], cleared ? 0x33 : 0xFF) << openGLMode << " " << x << ", " << y;
                EXPECT_EQ(texels[i + 2], cleared ? 0x99 : 0xFF)
                    << openGLMode << " " << x << ", " << y;
            }
        }
        EXPECT_TRUE(near(at(readWindow(), 1, 1), argb(0, 255, 0), 0)) << openGLMode;
    }
}

} // namespace
