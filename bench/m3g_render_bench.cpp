// A frame of a 3D world on llvmpipe at 240 × 320, against the same drawing in hand-written
// OpenGL 1.1 in the same run: 50 meshes of 500 triangles (ten strips each) with materials
// and textures, 4 lights and 10 sprites.
//   BM_M3GWorld/0       Graphics3D::render(World) straight into the context (OpenGL mode)
//   BM_M3GWorld/1       the same in software mode: the renderer's own context, read back and
//                       copied into a 240 × 320 raster
//   BM_M3GWorld_Baseline/0, /1   the same vertex arrays, matrices, lights, materials, textures
//                       and sprites drawn by direct calls; /1 also reads the frame back into a
//                       raster
#include "m3g/m3g.h"
#include "midp/lcdui/Graphics.h"
#include "platform/gl/private/GlApi.h"
#include "platform/gl/private/OffscreenContext.h"
#include "platform/raster/Surface.h"
#include "render2d/GLMaster.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace javax::microedition::m3g;
using java::lang::Array;
using javax::microedition::lcdui::Graphics;
namespace gl = kxemu::platform::gl;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int kMeshes = 50;
constexpr int kColumns = 26; // 25 × 10 quads: 500 triangles
constexpr int kRows = 11;
// Each strip takes one vertex from the upper and one from the lower row per column: 52 indices
// make 50 triangles, and ten strips make 500.
constexpr int kStripLength = 2 * kColumns;
constexpr int kLights = 4;
constexpr int kSprites = 10;
constexpr int kTextureSide = 64;
// Raw x runs from -50 to 50 and y from -20 to 20, so a scaled mesh spans -1 to 1 by -0.4 to 0.4.
// Raw texture coordinates reach 100, which the next scale turns into 1.0.
constexpr float kPositionScale = 0.02f;
constexpr float kTexCoordScale = 0.01f;

// Created on the first call and kept until the program ends, so the benchmarks share one context.
// requireContext makes that first call before any drawing.
gl::OffscreenContext& context() {
    static gl::OffscreenContext instance(kWidth, kHeight);
    return instance;
}

// The grid's raw arrays, shared by the world and the baseline.
struct Grid {
    std::vector<jshort> positions;
    std::vector<jbyte> normals;
    std::vector<jshort> texCoords; // the same values as the world's bytes
    std::vector<std::uint16_t> indices;

    Grid() {
        for (int j = 0; j < kRows; ++j) {
            for (int i = 0; i < kColumns; ++i) {
                // The bump lies between -1 and 1 and drives both the height and the tilt of the
                // normal. The normals are not of unit length, which is why the baseline enables
                // GL_NORMALIZE.
                const double bump = std::sin(i * 0.5) * std::cos(j * 0.7);
                positions.insert(positions.end(),
                                 {static_cast<jshort>(i * 4 - 50), static_cast<jshort>(j * 4 - 20),
                                  static_cast<jshort>(bump * 8)});
                normals.insert(normals.end(), {static_cast<jbyte>(bump * 40), 0, 120});
                // The largest value is 100, so Scene can narrow these to signed bytes without
                // loss. The baseline keeps shorts because glTexCoordPointer takes no byte type.
                texCoords.insert(texCoords.end(),
                                 {static_cast<jshort>(i * 4), static_cast<jshort>(j * 10)});
            }
        }
        // Strip j alternates between rows j and j + 1 and begins at index j * 52; the first one
        // runs 0, 26, 1, 27 and so on.
        for (int j = 0; j + 1 < kRows; ++j) {
            for (int i = 0; i < kColumns; ++i) {
                indices.push_back(static_cast<std::uint16_t>(j * kColumns + i));
                indices.push_back(static_cast<std::uint16_t>((j + 1) * kColumns + i));
            }
        }
    }
};

// Built once and never changed. Baseline hands OpenGL pointers into these vectors on every draw,
// so they must stay in place.
const Grid& grid() {
    static const Grid instance;
    return instance;
}

// Pixels are tightly packed and depend only on the arguments, so the world and the baseline get
// identical textures. Values wrap at 256: x = 63, y = 63, c = 2, seed = 4 gives 1105, stored as
// 81.
std::vector<jbyte> texturePixels(int seed, int components) {
    std::vector<jbyte> pixels;
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            for (int c = 0; c < components; ++c) {
                pixels.push_back(static_cast<jbyte>((x * (c + 1) * 4 + y * 3 + seed * 40) & 0xFF));
            }
        }
    }
    return pixels;
}

// Spreads the meshes over ten columns and five rows. Index 37 is column 7, row 3: x = 15.4 - 10 =
// 5.4, y = 7.5 - 5 = 2.5, turned 259 degrees about the y axis.
void placeMesh(int index, Transformable& node) {
    node.setTranslation(static_cast<float>(index % 10) * 2.2f - 10,
                        static_cast<float>(index / 10) * 2.5f - 5, -18);
    node.setOrientation(static_cast<float>(index * 7), 0, 1, 0);
}

// Builds the world once, outside the timed loop. The vectors keep handles to the nodes because
// Baseline takes its matrices and sprite pixels from them, so both sides draw from the same
// placement.
struct Scene {
    std::shared_ptr<World> world = std::make_shared<World>();
    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
    std::vector<std::shared_ptr<Light>> lights;
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Sprite3D>> sprites;
    std::vector<std::shared_ptr<Image2D>> spriteImages;

    Scene() {
        const Grid& g = grid();
        const jint vertices = kColumns * kRows;
        // The camera keeps its identity transform and the drawn nodes are direct children of the
        // world. Baseline depends on this: it loads their composite matrices as modelview matrices
        // with no view transform. Moving the camera would make the two pictures differ.
        camera->setPerspective(60, static_cast<float>(kWidth) / kHeight, 1, 100);
        world->addChild(camera);
        world->setActiveCamera(camera);
        auto background = std::make_shared<Background>();
        background->setColor(0x102030);
        world->setBackground(background);
        auto positions = std::make_shared<VertexArray>(vertices, 3, 2);
        positions->set(0, vertices, Array<jshort>(g.positions));
        auto normals = std::make_shared<VertexArray>(vertices, 3, 1);
        normals->set(0, vertices, Array<jbyte>(g.normals));
        auto texCoords = std::make_shared<VertexArray>(vertices, 2, 1);
        // VertexArray is given one byte per component here, so the shorts are narrowed first.
        std::vector<jbyte> texBytes(g.texCoords.begin(), g.texCoords.end());
        texCoords->set(0, vertices, Array<jbyte>(texBytes));
        auto vb = std::make_shared<VertexBuffer>();
        vb->setPositions(positions, kPositionScale, Array<jfloat>());
        vb->setNormals(normals);
        vb->setTexCoords(0, texCoords, kTexCoordScale, Array<jfloat>());
        Array<jint> indices(static_cast<jint>(g.indices.size()));
        std::copy(g.indices.begin(), g.indices.end(), indices.data());
        Array<jint> strips(kRows - 1);
        std::fill(strips.data(), strips.data() + strips.length(), kStripLength);
        auto triangles = std::make_shared<TriangleStripArray>(indices, strips);
        std::vector<std::shared_ptr<Texture2D>> textures;
        for (int t = 0; t < 5; ++t) {
            textures.push_back(std::make_shared<Texture2D>(std::make_shared<Image2D>(
                Image2D::RGB, kTextureSide, kTextureSide, Array<jbyte>(texturePixels(t, 3)))));
            // Base level only with linear filtering corresponds to the GL_LINEAR filters in
            // Baseline; change both together.
            textures.back()->setFiltering(Texture2D::FILTER_BASE_LEVEL, Texture2D::FILTER_LINEAR);
        }
        for (int m = 0; m < kMeshes; ++m) {
            // Every mesh has its own Appearance and Material, though the vertices, the triangles
            // and the five textures are shared. The baseline likewise sets the material again for
            // each mesh.
            auto look = std::make_shared<Appearance>();
            look->setMaterial(std::make_shared<Material>());
            look->setTexture(0, textures[static_cast<std::size_t>(m % 5)]);
            auto mesh = std::make_shared<Mesh>(vb, triangles, look);
            placeMesh(m, *mesh);
            world->addChild(mesh);
            meshes.push_back(mesh);
        }
        for (int l = 0; l < kLights; ++l) {
            auto light = std::make_shared<Light>();
            // Lights 0 and 1 are directional and use only the orientation below; lights 2 and 3
            // are omni and use only the position. Even lights are warm, odd ones cold.
            light->setMode(l < 2 ? Light::DIRECTIONAL : Light::OMNI);
            light->setColor(l % 2 == 0 ? 0xFFE0C0 : 0x4060FF);
            light->setIntensity(0.6f);
            light->setOrientation(static_cast<float>(l * 40 - 60), 1, 1, 0);
            light->setTranslation(static_cast<float>(l * 4 - 6), 3, -10);
            world->addChild(light);
            lights.push_back(light);
        }
        // The sprites are unscaled, so they cover 16 × 16 pixels at any distance. Each has its own
        // image, but the contents are equal, which lets Baseline draw them all from the first.
        for (int s = 0; s < kSprites; ++s) {
            auto image = std::make_shared<Image2D>(
                Image2D::RGBA, 16, 16, Array<jbyte>(std::vector<jbyte>(16 * 16 * 4, 90)));
            auto sprite = std::make_shared<Sprite3D>(false, image, std::make_shared<Appearance>());
            sprite->setTranslation(static_cast<float>(s) - 4.5f, 4, -12);
            world->addChild(sprite);
            sprites.push_back(sprite);
            spriteImages.push_back(image);
        }
    }
};

// After SkipWithError the caller's timed loop runs no iterations.
void requireContext(benchmark::State& state) {
    if (!context().ok()) {
        state.SkipWithError(context().error().c_str());
    }
}

void BM_M3GWorld(benchmark::State& state) {
    requireContext(state);
    const bool software = state.range(0) != 0;
    // These globals select the drawing path, so they are set before the first bindTarget. The last
    // two lines of the function switch them off again for whichever benchmark runs next.
    kxemu::GLMaster::enabled = !software;
    kxemu::GLMaster::initialized = true;
    kxemu::GLMaster::mode = {kWidth, kHeight};
    Scene scene;
    kxemu::platform::Surface raster(kWidth, kHeight);
    auto target = std::make_shared<Graphics>(&raster);
    auto g3d = Graphics3D::getInstance();
    for (auto _ : state) {
        // Rendering needs a bound target, and a target must be released before the next can be
        // bound, so the pair belongs to the cost of each frame.
        g3d->bindTarget(target);
        g3d->render(scene.world);
        g3d->releaseTarget();
    }
    benchmark::DoNotOptimize(raster.row(kHeight / 2)[kWidth / 2]);
    state.SetItemsProcessed(state.iterations());
    kxemu::GLMaster::enabled = false;
    kxemu::GLMaster::initialized = false;
}
// Wall time is used because llvmpipe rasterizes on worker threads, whose work the CPU time of this
// thread would miss.
BENCHMARK(BM_M3GWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Hand-written OpenGL 1.1: the grid arrays as GL_SHORT / GL_BYTE pointers with the position
// and texture scales in the matrices, one texture object per texture made once.
class Baseline {
public:
    // Everything that can be prepared once is done here, outside the timed loop. The scene must
    // outlive this object, which keeps a pointer to its sprite pixels.
    explicit Baseline(const Scene& scene) {
        const gl::Api& g = gl::realApi();
        g.glGenTextures(5, m_textures);
        for (int t = 0; t < 5; ++t) {
            const auto pixels = texturePixels(t, 3);
            g.glBindTexture(GL_TEXTURE_2D, m_textures[t]);
            // The default minification filter expects mipmaps; with only level 0 uploaded the
            // texture would be incomplete and not applied.
            g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            g.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTextureSide, kTextureSide, 0, GL_RGB,
                           GL_UNSIGNED_BYTE, pixels.data());
        }
        std::copy_n(scene.camera->getProjectionMatrix(), 16, m_projection);
        for (const auto& mesh : scene.meshes) {
            std::array<float, 16> m;
            mesh->getCompositeMatrix(m.data());
            // OpenGL receives the raw shorts, so the position scale has to be part of each mesh
            // matrix. The array is both operand and result of this product.
            Transform::mul(m.data(), m.data(), scaling(kPositionScale).data());
            m_meshMatrices.push_back(m);
        }
        for (const auto& light : scene.lights) {
            std::array<float, 16> m;
            light->getCompositeMatrix(m.data());
            m_lightMatrices.push_back(m);
        }
        for (const auto& sprite : scene.sprites) {
            std::array<float, 16> m;
            sprite->getCompositeMatrix(m.data());
            m_spriteMatrices.push_back(m);
        }
        m_spritePixels = &scene.spriteImages[0]->getImage();
    }

    void draw() const {
        const gl::Api& g = gl::realApi();
        const Grid& mesh = grid();
        // Scissoring and a disabled depth mask both restrict glClear, so these states are set
        // before the clear.
        g.glDisable(GL_SCISSOR_TEST);
        g.glViewport(0, 0, kWidth, kHeight);
        g.glEnable(GL_DEPTH_TEST);
        g.glDepthMask(GL_TRUE);
        g.glDisable(GL_BLEND);
        g.glDisable(GL_ALPHA_TEST);
        // The same colour as the world's Background, 0x102030.
        g.glClearColor(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 0);
        g.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        g.glMatrixMode(GL_PROJECTION);
        g.glLoadMatrixf(m_projection);
        g.glMatrixMode(GL_TEXTURE);
        // Starting from identity keeps the scale from accumulating over frames. It stands in for
        // the world's texture coordinate scale: 100 becomes 1.0.
        g.glLoadIdentity();
        g.glScalef(kTexCoordScale, kTexCoordScale, kTexCoordScale);
        g.glMatrixMode(GL_MODELVIEW);
        g.glEnable(GL_LIGHTING);
        g.glEnable(GL_NORMALIZE);
        const float zero[4] = {0, 0, 0, 0};
        // The light colours times the intensity 0.6: for 0xFFE0C0, 224 / 255 * 0.6 is 0.53 and 192
        // / 255 * 0.6 is 0.45. Changing a light in Scene means changing these too.
        const float warm[4] = {0.6f, 0.53f, 0.45f, 0};
        const float cold[4] = {0.15f, 0.23f, 0.6f, 0};
        for (int l = 0; l < kLights; ++l) {
            const GLenum unit = GL_LIGHT0 + static_cast<GLenum>(l);
            // With w = 0 this is a direction: M3G lights shine along their negative z axis, so the
            // light comes from +z. With w = 1 it is a point at the node's origin. OpenGL
            // transforms it by the modelview matrix current at the glLightfv call, so the light's
            // matrix is loaded first.
            const float position[4] = {0, 0, l < 2 ? 1.0f : 0.0f, l < 2 ? 0.0f : 1.0f};
            g.glLoadMatrixf(m_lightMatrices[static_cast<std::size_t>(l)].data());
            g.glEnable(unit);
            g.glLightfv(unit, GL_AMBIENT, zero);
            g.glLightfv(unit, GL_DIFFUSE, l % 2 == 0 ? warm : cold);
            g.glLightfv(unit, GL_SPECULAR, l % 2 == 0 ? warm : cold);
            g.glLightfv(unit, GL_POSITION, position);
        }
        g.glEnableClientState(GL_VERTEX_ARRAY);
        g.glEnableClientState(GL_NORMAL_ARRAY);
        g.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        g.glDisableClientState(GL_COLOR_ARRAY);
        // The meshes share one set of arrays, so the pointers are set once per frame.
        g.glVertexPointer(3, GL_SHORT, 0, mesh.positions.data());
        g.glNormalPointer(GL_BYTE, 0, mesh.normals.data());
        g.glTexCoordPointer(2, GL_SHORT, 0, mesh.texCoords.data());
        g.glEnable(GL_TEXTURE_2D);
        g.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // These are the defaults of an M3G Material, which Scene leaves unchanged.
        const float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
        const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
        for (int m = 0; m < kMeshes; ++m) {
            g.glLoadMatrixf(m_meshMatrices[static_cast<std::size_t>(m)].data());
            g.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
            g.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
            g.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, zero);
            g.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, zero);
            g.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
            g.glBindTexture(GL_TEXTURE_2D, m_textures[m % 5]);
            for (int strip = 0; strip + 1 < kRows; ++strip) {
                g.glDrawElements(GL_TRIANGLE_STRIP, kStripLength, GL_UNSIGNED_SHORT,
                                 mesh.indices.data() + strip * kStripLength);
            }
        }
        // Texturing would also apply to the fragments of glDrawPixels, so it is off for the
        // sprites; the next frame turns both states on again.
        g.glDisable(GL_LIGHTING);
        g.glDisable(GL_TEXTURE_2D);
        // Sprite rows are stored from the top, while OpenGL draws upwards; the negative zoom draws
        // them downwards.
        g.glPixelZoom(1, -1);
        for (const auto& m : m_spriteMatrices) {
            g.glLoadMatrixf(m.data());
            g.glRasterPos4f(0, 0, 0, 1);
            // An empty bitmap only moves the raster position, here 8 pixels left and 8 up. The 16
            // × 16 image, drawn downwards from there, is centred on the node's projected origin.
            g.glBitmap(0, 0, 0, 0, -8, 8, nullptr);
            g.glDrawPixels(16, 16, GL_RGBA, GL_UNSIGNED_BYTE, m_spritePixels->data());
        }
        g.glPixelZoom(1, 1);
        // Waits for the drawing to complete, so that deferred work is paid for in the frame that
        // caused it.
        g.glFinish();
    }

    // What software mode adds: the frame read back and copied into a raster, top row first.
    void readInto(kxemu::platform::Surface& raster) {
        // Allocates on the first call only; later frames reuse the buffer.
        m_readBack.resize(static_cast<std::size_t>(kWidth * kHeight));
        gl::realApi().glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE,
                                   m_readBack.data());
        for (int y = 0; y < kHeight; ++y) {
            // OpenGL returns the bottom row first, so raster row 0 comes from row 319 of the
            // buffer.
            std::copy_n(m_readBack.data() + (kHeight - 1 - y) * kWidth, kWidth, raster.row(y));
        }
    }

private:
    GLuint m_textures[5] = {};
    float m_projection[16] = {};
    std::vector<std::array<float, 16>> m_meshMatrices;
    std::vector<std::array<float, 16>> m_lightMatrices;
    std::vector<std::array<float, 16>> m_spriteMatrices;
    // Not owned: it points into the first sprite image of the Scene given to the constructor.
    const std::vector<std::uint8_t>* m_spritePixels = nullptr;
    std::vector<std::uint32_t> m_readBack;

    static std::array<float, 16> scaling(float s) {
        return {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1};
    }
};

void BM_M3GWorld_Baseline(benchmark::State& state) {
    requireContext(state);
    const bool readBack = state.range(0) != 0;
    // Declared before the baseline and so destroyed after it, which keeps the sprite pixels valid.
    Scene scene;
    Baseline baseline(scene);
    kxemu::platform::Surface raster(kWidth, kHeight);
    for (auto _ : state) {
        baseline.draw();
        if (readBack) {
            baseline.readInto(raster);
        }
    }
    benchmark::DoNotOptimize(raster.row(kHeight / 2)[kWidth / 2]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_M3GWorld_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
