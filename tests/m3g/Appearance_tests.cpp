// Appearance and its components: argument checks and the exact OpenGL state each apply()
// writes, with and without each component, recorded without a window.
#include "m3g/Appearance.h"
#include "m3g/CompositingMode.h"
#include "m3g/Fog.h"
#include "m3g/Image2D.h"
#include "m3g/Material.h"
#include "m3g/PolygonMode.h"
#include "m3g/Texture2D.h"
#include "platform/gl/private/RecordingGl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace javax::microedition::m3g;
using java::lang::Array;
using kxemu::platform::gl::RecordingGl;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Runs the apply methods of appearance components against a RecordingGl and compares the recorded
// OpenGL calls, as text, with expected ones. Where a full list is given, the order of the calls
// counts as much as their values. The recorder has to exist before apply runs, and a test that
// applies more than once either empties it in between or expects both runs in one list. The
// argument checks expect exceptions, then read getters to show that stored values survived.
const std::vector<std::string> kDefaultCompositing = {
    "glDepthFunc(GL_LEQUAL)",
    "glDepthMask(GL_TRUE)",
    "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)",
    "glAlphaFunc(GL_GEQUAL, 0)",
    "glDisable(GL_ALPHA_TEST)",
    "glDisable(GL_BLEND)",
    "glDisable(GL_POLYGON_OFFSET_FILL)"};
// This is the sequence for an appearance without a PolygonMode. PolygonMode::apply orders its
// calls differently, with two-sided lighting straight after culling, so the list does not fit
// both.
const std::vector<std::string> kDefaultPolygonMode = {
    "glPolygonMode(GL_FRONT_AND_BACK, GL_FILL)",
    "glCullFace(GL_BACK)",
    "glEnable(GL_CULL_FACE)",
    "glShadeModel(GL_SMOOTH)",
    "glFrontFace(GL_CCW)",
    "glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST)",
    "glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0)",
    "glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0)"};

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// OpenGL state persists between draws, so a missing component still has to write its defaults;
// otherwise the fog, lighting or textures of the previous object would carry over.
TEST(Appearance, EmptyAppearanceWritesEveryDefault) {
    Appearance appearance;
    RecordingGl gl;
    appearance.apply(1);
    EXPECT_THAT(gl.calls(), ElementsAreArray(concat(
                                {kDefaultCompositing,
                                 {"glDisable(GL_FOG)"},
                                 kDefaultPolygonMode,
                                 {"glDisable(GL_COLOR_MATERIAL)", "glDisable(GL_LIGHTING)",
                                  "glActiveTexture(GL_TEXTURE0)", "glDisable(GL_TEXTURE_2D)",
                                  "glActiveTexture(GL_TEXTURE1)", "glDisable(GL_TEXTURE_2D)"}})));
    EXPECT_EQ(appearance.getVertexMask(), 1);
    EXPECT_EQ(appearance.getSortKey(), 0);
}

// One layer step is worth 1 << 25, twice what ALPHA_ADD blending adds, so the layer outweighs
// blending. Here the key is -33554432 + 16777216 = -16777216, still below the 0 of an empty
// appearance.
TEST(Appearance, SortKeyAndVertexMask) {
    auto appearance = std::make_shared<Appearance>();
    auto compositing = std::make_shared<CompositingMode>();
    compositing->setBlending(CompositingMode::ALPHA_ADD);
    appearance->setCompositingMode(compositing);
    appearance->setLayer(-1);
    EXPECT_EQ(appearance->getSortKey(), (-1 * (1 << 25)) + (1 << 24));
    appearance->setMaterial(std::make_shared<Material>());
    appearance->setTexture(
        1, std::make_shared<Texture2D>(std::make_shared<Image2D>(Image2D::RGB, 4, 4)));
    EXPECT_EQ(appearance->getVertexMask(), 1 | 2 | 16);
    EXPECT_THROW(appearance->setLayer(64), java::lang::IndexOutOfBoundsException);
    EXPECT_THROW(appearance->setTexture(2, nullptr), java::lang::IndexOutOfBoundsException);
    EXPECT_EQ(appearance->getLayer(), -1);
}

// No polygon mode, material or lighting call is sent although a material is set, so whatever
// OpenGL holds for those stays in force.
TEST(Appearance, SpriteKeepsPolygonModeAndMaterial) {
    Appearance appearance;
    appearance.setMaterial(std::make_shared<Material>());
    RecordingGl gl;
    // With alpha writes masked off, blending is enabled with GL_ONE, GL_ZERO rather than disabled
    // as in kDefaultCompositing. Source × 1 + destination × 0 still yields the plain source
    // colour.
    appearance.applySprite(true, false);
    EXPECT_THAT(gl.calls(),
                ElementsAre("glDepthFunc(GL_LEQUAL)", "glDepthMask(GL_TRUE)",
                            "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE)",
                            "glAlphaFunc(GL_GEQUAL, 0)", "glDisable(GL_ALPHA_TEST)",
                            "glEnable(GL_BLEND)", "glBlendFunc(GL_ONE, GL_ZERO)",
                            "glDisable(GL_POLYGON_OFFSET_FILL)", "glDisable(GL_FOG)",
                            "glActiveTexture(GL_TEXTURE0)", "glDisable(GL_TEXTURE_2D)",
                            "glActiveTexture(GL_TEXTURE1)", "glDisable(GL_TEXTURE_2D)"));
}

TEST(CompositingMode, AlphaBlendingWithThreshold) {
    CompositingMode mode;
    mode.setBlending(CompositingMode::ALPHA);
    mode.setAlphaThreshold(0.5f);
    mode.setDepthOffset(1, 2);
    // This becomes GL_ALWAYS rather than glDisable(GL_DEPTH_TEST), because disabling the test in
    // OpenGL also stops depth writes, and the depth mask here is still on.
    mode.setDepthTestEnable(false);
    mode.setAlphaWriteEnable(false);
    RecordingGl gl;
    // Both arguments are true, yet alpha ends up masked, so the mode's own flag can restrict what
    // the caller allows. The source factor stays GL_SRC_ALPHA; it is a false second argument, as
    // in the ALPHA row of the next test, that changes it to GL_ONE.
    mode.apply(true, true);
    EXPECT_THAT(gl.calls(), ElementsAre("glDepthMask(GL_TRUE)", "glDepthFunc(GL_ALWAYS)",
                                        "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE)",
                                        "glAlphaFunc(GL_GEQUAL, 0.5)", "glEnable(GL_ALPHA_TEST)",
                                        "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)",
                                        "glEnable(GL_BLEND)", "glPolygonOffset(1, 2)",
                                        "glEnable(GL_POLYGON_OFFSET_FILL)"));
}

TEST(CompositingMode, BlendFactorsOfEachMode) {
    // MODULATE keeps its factors with both writes off, unlike ALPHA, which depends on alphaWrite.
    // MODULATE_X2 adds source × destination twice: 0.5 and 0.25 give 0.125 + 0.125 = 0.25.
    const struct {
        jint mode;
        bool colorWrite, alphaWrite;
        const char* call;
    } cases[] = {
        {CompositingMode::ALPHA_ADD, true, true, "glBlendFunc(GL_SRC_ALPHA, GL_ONE)"},
        {CompositingMode::MODULATE, true, true, "glBlendFunc(GL_DST_COLOR, GL_ZERO)"},
        {CompositingMode::MODULATE_X2, true, true, "glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR)"},
        {CompositingMode::ALPHA, true, false, "glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA)"},
        {CompositingMode::MODULATE, false, false, "glBlendFunc(GL_DST_COLOR, GL_ZERO)"},
    };
    for (const auto& c : cases) {
        CompositingMode mode;
        mode.setBlending(c.mode);
        RecordingGl gl;
        mode.apply(c.colorWrite, c.alphaWrite);
        // Two depth calls, the colour mask, the alpha function and the alpha test come first.
        // Adding or moving a call before the blend function shifts this index.
        EXPECT_EQ(gl.calls().at(5), c.call) << c.mode;
    }
}

TEST(CompositingMode, Checks) {
    CompositingMode mode;
    EXPECT_THROW(mode.setBlending(63), java::lang::IllegalArgumentException);
    EXPECT_THROW(mode.setBlending(69), java::lang::IllegalArgumentException);
    EXPECT_THROW(mode.setAlphaThreshold(1.01f), java::lang::IllegalArgumentException);
    // Ordered comparisons with NaN are false, so a range check written only as "below 0 or above
    // 1" would let it through.
    EXPECT_THROW(mode.setAlphaThreshold(NAN), java::lang::IllegalArgumentException);
    EXPECT_EQ(mode.getBlending(), CompositingMode::REPLACE);
    EXPECT_EQ(mode.getAlphaThreshold(), 0);
}

TEST(PolygonMode, NonDefaultState) {
    PolygonMode mode;
    mode.setCulling(PolygonMode::CULL_NONE);
    mode.setShading(PolygonMode::SHADE_FLAT);
    mode.setWinding(PolygonMode::WINDING_CW);
    mode.setTwoSidedLightingEnable(true);
    mode.setLocalCameraLightingEnable(true);
    mode.setPerspectiveCorrectionEnable(true);
    RecordingGl gl;
    mode.apply();
    EXPECT_THAT(gl.calls(),
                ElementsAre("glPolygonMode(GL_FRONT_AND_BACK, GL_FILL)", "glDisable(GL_CULL_FACE)",
                            "glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1)", "glShadeModel(GL_FLAT)",
                            "glFrontFace(GL_CW)",
                            "glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST)",
                            "glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1)"));
    mode.setCulling(PolygonMode::CULL_FRONT);
    // Without this, index 1 would still read the first apply, where glDisable(GL_CULL_FACE)
    // stands.
    gl.clear();
    mode.apply();
    EXPECT_EQ(gl.calls().at(1), "glCullFace(GL_FRONT)");
    // In M3G, 163 lies between the culling values (160 to 162) and the shading values (164 and
    // 165), so neither setter may take it; 167 is just below the winding values.
    EXPECT_THROW(mode.setCulling(163), java::lang::IllegalArgumentException);
    EXPECT_THROW(mode.setShading(163), java::lang::IllegalArgumentException);
    EXPECT_THROW(mode.setWinding(167), java::lang::IllegalArgumentException);
    EXPECT_EQ(mode.getCulling(), PolygonMode::CULL_FRONT);
}

TEST(Material, ColoursKeepAlphaOnlyForDiffuse) {
    Material material;
    material.setColor(Material::AMBIENT | Material::DIFFUSE, static_cast<jint>(0x80FF0000u));
    EXPECT_EQ(static_cast<unsigned>(material.getColor(Material::AMBIENT)), 0x00FF0000u);
    EXPECT_EQ(static_cast<unsigned>(material.getColor(Material::DIFFUSE)), 0x80FF0000u);
    material.setShininess(10);
    // glColorMaterial has to precede the enable: once tracking is on, the current colour is copied
    // at once into whichever properties were selected before.
    material.setVertexColorTrackingEnable(true);
    RecordingGl gl;
    // The argument scales the diffuse alpha: 0x80 is 128 / 255 = 0.50196, and half of that is
    // 0.2509804.
    material.apply(0.5f);
    EXPECT_THAT(gl.calls(),
                ElementsAre("glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, {1, 0, 0, 0})",
                            "glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, {1, 0, 0, 0.2509804})",
                            "glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, {0, 0, 0, 0})",
                            "glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, {0, 0, 0, 0})",
                            "glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10)",
                            "glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE)",
                            "glEnable(GL_COLOR_MATERIAL)", "glEnable(GL_LIGHTING)"));
}

TEST(Material, Checks) {
    Material material;
    for (jint targets : {0, 512, Material::AMBIENT | 16384}) {
        EXPECT_THROW(material.setColor(targets, 0), java::lang::IllegalArgumentException)
            << targets;
    }
    EXPECT_THROW(material.getColor(Material::AMBIENT | Material::DIFFUSE),
                 java::lang::IllegalArgumentException);
    EXPECT_THROW(material.setShininess(128.5f), java::lang::IllegalArgumentException);
    EXPECT_THROW(material.setShininess(-1), java::lang::IllegalArgumentException);
    EXPECT_EQ(static_cast<unsigned>(material.getColor(Material::DIFFUSE)), 0xFFCCCCCCu);
    EXPECT_EQ(material.getColor(Material::AMBIENT), 0x00333333);
}

// Both applies land in one list: five calls for linear fog, then four for exponential, which sends
// the density in place of start and end.
TEST(Fog, LinearAndExponential) {
    Fog fog;
    fog.setLinear(2, 10);
    // 0x33, 0x66 and 0x99 are 51, 102 and 153; divided by 255 they give 0.2, 0.4 and 0.6. The
    // alpha 0xFF is sent as 0.
    fog.setColor(static_cast<jint>(0xFF336699u));
    RecordingGl gl;
    fog.apply();
    fog.setMode(Fog::EXPONENTIAL);
    fog.setDensity(0.25f);
    fog.apply();
    EXPECT_THAT(gl.calls(),
                ElementsAre("glEnable(GL_FOG)", "glFogi(GL_FOG_MODE, GL_LINEAR)",
                            "glFogfv(GL_FOG_START, {2})", "glFogfv(GL_FOG_END, {10})",
                            "glFogfv(GL_FOG_COLOR, {0.2, 0.4, 0.6, 0})", "glEnable(GL_FOG)",
                            "glFogi(GL_FOG_MODE, GL_EXP)", "glFogf(GL_FOG_DENSITY, 0.25)",
                            "glFogfv(GL_FOG_COLOR, {0.2, 0.4, 0.6, 0})"));
    EXPECT_THROW(fog.setMode(82), java::lang::IllegalArgumentException);
    EXPECT_THROW(fog.setDensity(-0.1f), java::lang::IllegalArgumentException);
    EXPECT_EQ(fog.getDensity(), 0.25f);
}

std::shared_ptr<Image2D> image(jint format, jint width, jint height) {
    return std::make_shared<Image2D>(format, width, height);
}

TEST(Texture2D, SizesMustBePowersOfTwoUpTo256) {
    // 48 is not a power of two, 512 is one but exceeds 256, and 3 shows that the height is checked
    // too.
    for (auto [w, h] : {std::pair{48, 64}, {512, 512}, {64, 3}}) {
        EXPECT_THROW(Texture2D(image(Image2D::RGB, w, h)), java::lang::IllegalArgumentException)
            << w << " x " << h;
    }
    Texture2D wide(image(Image2D::RGB, 256, 1));
    // The longer side decides: halving 256 down to 1 gives nine levels, while the height stays at
    // 1.
    EXPECT_EQ(wide.getLevelCount(), 9);
    EXPECT_THROW(wide.setImage(image(Image2D::RGB, 48, 64)), java::lang::IllegalArgumentException);
    EXPECT_EQ(wide.getImage()->getWidth(), 256);
}

// The name is generated inside apply, not by the constructor or setters, which run before the
// recorder exists. Binding follows at once because glTexImage2D and glTexParameteri act on the
// bound texture. Matrix mode returns to GL_MODELVIEW so that later matrix calls leave the texture
// matrix alone.
TEST(Texture2D, FirstApplyUploadsAndBindsEverything) {
    auto texture = std::make_shared<Texture2D>(image(Image2D::RGBA, 2, 2));
    // The first filter works between mipmap levels, the second within a level, hence
    // GL_NEAREST_MIPMAP_LINEAR. Using levels also makes apply upload the 1 × 1 image.
    texture->setFiltering(Texture2D::FILTER_LINEAR, Texture2D::FILTER_NEAREST);
    texture->setWrapping(Texture2D::WRAP_CLAMP, Texture2D::WRAP_REPEAT);
    texture->setBlending(Texture2D::FUNC_DECAL);
    texture->setBlendColor(static_cast<jint>(0xFFFF0000u));
    texture->setTranslation(0.5f, 0, 0);
    RecordingGl gl;
    texture->apply();
    EXPECT_THAT(
        gl.calls(),
        ElementsAre(
            "glGenTextures(1, ptr)", "glBindTexture(GL_TEXTURE_2D, 1)", "glMatrixMode(GL_TEXTURE)",
            "glLoadMatrixf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0, 0, 1})",
            "glMatrixMode(GL_MODELVIEW)",
            "glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL)",
            "glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, {1, 0, 0, 0})",
            "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, ptr)",
            "glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, ptr)",
            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP)",
            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT)",
            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR)",
            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST)",
            "glEnable(GL_TEXTURE_2D)"));
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
int countUploads(const std::vector<std::string>& calls) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c.rfind("glTexImage2D", 0) == 0;
    }));
}

// take() returns the calls so far and empties the recorder, so each count covers a single apply.
TEST(Texture2D, UploadsAgainOnlyWhenTheImageChanged) {
    auto picture = image(Image2D::RGB, 4, 4);
    auto texture = std::make_shared<Texture2D>(picture);
    RecordingGl gl;
    texture->apply();
    EXPECT_EQ(countUploads(gl.take()), 1);
    texture->apply();
    const auto unchanged = gl.take();
    EXPECT_EQ(countUploads(unchanged), 0);
    EXPECT_EQ(unchanged.front(), "glBindTexture(GL_TEXTURE_2D, 1)"); // the name is kept
    // The pixel changes through the shared image, not through the texture, so apply has to detect
    // it from the image.
    picture->set(0, 0, 1, 1, Array<jbyte>{1, 2, 3});
    texture->apply();
    EXPECT_EQ(countUploads(gl.take()), 1);
    // The pixels are the same, but the base-level filter had needed only level 0, so mipmapping
    // now requires the whole chain.
    texture->setFiltering(Texture2D::FILTER_NEAREST, Texture2D::FILTER_LINEAR);
    texture->apply();
    EXPECT_EQ(countUploads(gl.take()), 3); // 4×4, 2×2, 1×1
    texture->setImage(image(Image2D::RGB, 4, 4));
    texture->apply();
    EXPECT_EQ(countUploads(gl.take()), 3);
}

TEST(Texture2D, MipmapsAreTruncatedMeans) {
    // A 4 × 1 luminance image: level 1 averages pairs, level 2 the pair of those.
    auto picture =
        std::make_shared<Image2D>(Image2D::LUMINANCE, 4, 1, Array<jbyte>{10, 21, 100, -1});
    auto texture = std::make_shared<Texture2D>(picture);
    texture->setFiltering(Texture2D::FILTER_NEAREST, Texture2D::FILTER_NEAREST);
    struct Levels {
        kxemu::platform::gl::Api recording;
        std::vector<std::vector<int>> bytes;
    };
    // The lambda below must convert to a plain function pointer and so cannot capture; it reaches
    // this object only because it is static.
    static Levels levels;
    RecordingGl gl;
    levels.recording = kxemu::platform::gl::api();
    levels.bytes.clear();
    // Copying the recorder's table and replacing one entry keeps the other calls recorded. This
    // needs the recorder to be installed already.
    kxemu::platform::gl::Api spy = levels.recording;
    spy.glTexImage2D = [](GLenum, GLint, GLint, GLsizei w, GLsizei h, GLint, GLenum, GLenum,
                          const GLvoid* p) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        // w * h is the full size only because luminance takes one byte per pixel.
        levels.bytes.emplace_back(b, b + w * h);
    };
    const auto& previous = kxemu::platform::gl::setApi(spy);
    texture->apply();
    // Restored before the ASSERT below, which returns from the test on failure and would otherwise
    // leave the spy installed.
    kxemu::platform::gl::setApi(previous);
    ASSERT_EQ(levels.bytes.size(), 3u);
    // The jbyte -1 has to count as 255; taken as signed, the second mean would be 49 instead of
    // 177.
    EXPECT_THAT(levels.bytes[1], ElementsAre(15, 177)); // (10+21)>>1, (100+255)>>1
    EXPECT_THAT(levels.bytes[2], ElementsAre(96));      // (15+177)>>1
}

TEST(Texture2D, Checks) {
    Texture2D texture(image(Image2D::RGB, 1, 1));
    EXPECT_THROW(texture.setFiltering(207, Texture2D::FILTER_LINEAR),
                 java::lang::IllegalArgumentException);
    // FILTER_BASE_LEVEL chooses between levels, so it is the default for the first argument but is
    // rejected for the second.
    EXPECT_THROW(texture.setFiltering(Texture2D::FILTER_LINEAR, Texture2D::FILTER_BASE_LEVEL),
                 java::lang::IllegalArgumentException);
    EXPECT_THROW(texture.setWrapping(240, 242), java::lang::IllegalArgumentException);
    EXPECT_THROW(texture.setBlending(229), java::lang::IllegalArgumentException);
    EXPECT_EQ(texture.getLevelFilter(), Texture2D::FILTER_BASE_LEVEL);
    EXPECT_EQ(texture.getWrappingT(), Texture2D::WRAP_REPEAT);
    // A texture's matrix may be projective, unlike a node's.
    auto projective = std::make_shared<Transform>();
    // The bottom row is 0 0 0 2 instead of 0 0 0 1, so the matrix is not affine.
    projective->set(Array<jfloat>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2});
    EXPECT_NO_THROW(texture.setTransform(projective));
}

} // namespace
