// GLMaster on the recording OpenGL table (the exact calls of colours, fills, lines, clips,
// texture quads and effects on a 240 × 320 display, texture creation errors, the numbering of
// saved textures) and on Mesa's llvmpipe (a fill and a texture quad read back).
#include "render2d/GLMaster.h"

#include "core/ByteArray.h"
#include "core/Log.h"
#include "platform/gl/private/GlApi.h"
#include "platform/gl/private/OffscreenContext.h"
#include "platform/gl/private/RecordingGl.h"
#include "render2d/PNGReader.h"
#include "render2d/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace gl = kxemu::platform::gl;
using kxemu::GLMaster;
using kxemu::platform::Surface;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// GLMaster is used through static members, so its state would leak from one test into the next.
// The fixture therefore resets it both before and after each test, and the tests compare the text
// of the recorded OpenGL calls.
class GLMasterTest : public testing::Test {
protected:
    void SetUp() override {
        GLMaster::emuResetState();
        GLMaster::emuStartOnCurrentContext(kWidth, kHeight);
        // Starting makes OpenGL calls of its own; dropping them lets a test see only what it
        // causes itself.
        m_recorder.clear();
    }
    void TearDown() override {
        GLMaster::emuResetState();
        // A sink set by a test may refer to that test's local variables, so it must not outlive
        // the test.
        kxemu::Log::setOutputSink({});
    }

    // Tests call this both to read the calls and, with the result ignored, to discard those of
    // their preparation.
    std::vector<std::string> take() { return m_recorder.take(); }

    // The calls from the first `from` (exclusive) to the next `to` (exclusive).
    static std::vector<std::string> between(const std::vector<std::string>& calls,
                                            const std::string& from, const std::string& to) {
        // A missing `from` is reported as a failure and gives an empty list, since std::next needs
        // a real element. A missing `to` is no error: the result then runs to the last call.
        auto begin = std::find(calls.begin(), calls.end(), from);
        EXPECT_NE(begin, calls.end()) << from;
        if (begin == calls.end()) {
            return {};
        }
        auto end = std::find(std::next(begin), calls.end(), to);
        return {std::next(begin), end};
    }

    gl::RecordingGl m_recorder;
};

// The projection makes one unit one pixel with the origin at the bottom left. That is why the
// tests below expect phone y values, which count from the top, to be subtracted from 320.
TEST_F(GLMasterTest, GlInitSetsTheFixedStateInOrder) {
    GLMaster::glInit();
    EXPECT_THAT(take(), ElementsAre("glMatrixMode(GL_PROJECTION)", "glLoadIdentity()",
                                    "gluOrtho2D(0, 240, 0, 320)", "glMatrixMode(GL_MODELVIEW)",
                                    "glLoadIdentity()", "glViewport(0, 0, 240, 320)",
                                    "glClearColor(1, 1, 1, 1)", "glDisable(GL_DEPTH_TEST)",
                                    "glEnable(GL_BLEND)", "glEnable(GL_ALPHA_TEST)",
                                    "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)",
                                    "glAlphaFunc(GL_GREATER, 0)",
                                    "glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 7681)",
                                    "glShadeModel(GL_SMOOTH)"));
}

// The quad spans x 10 to 40. Its lower edge is 320 - 20 - 40 = 260 and its upper edge 320 - 20 =
// 300. Channels are divided by 256, so 0xFF becomes 0.99609375, and an alpha byte of 0 counts as
// opaque. Blending is switched on again at the end because that is the resting state.
TEST_F(GLMasterTest, OpaqueFillIsOneFlippedQuadWithBlendingOff) {
    GLMaster::setColor(0x00FFFFFF);
    GLMaster::fillRect(10, 20, 30, 40);
    EXPECT_THAT(take(),
                ElementsAre("glDisable(GL_TEXTURE_2D)", "glEnable(GL_ALPHA_TEST)",
                            "glDisable(GL_BLEND)", "glPushMatrix()",
                            "glColor4f(0.99609375, 0.99609375, 0.99609375, 1)", "glBegin(GL_QUADS)",
                            "glVertex2i(10, 260)", "glVertex2i(40, 260)", "glVertex2i(40, 300)",
                            "glVertex2i(10, 300)", "glEnd()", "glPopMatrix()",
                            "glEnable(GL_BLEND)"));
}

TEST_F(GLMasterTest, ColourAlphaDividesBy256AndTranslucencyLastsOneFill) {
    struct Case {
        std::uint32_t argb;
        const char* firstColor;
        bool firstBlends;
    };
    // 0x10 / 256 is 0.0625 and 0x80 / 256 is 0.5. An alpha byte of 0xFF gives 255 / 256, just
    // below 1, and so is blended, while 0x00 means opaque and is not.
    const Case cases[] = {
        {0x00FFFFFF, "glColor4f(0.99609375, 0.99609375, 0.99609375, 1)", false},
        {0xFF102030, "glColor4f(0.0625, 0.125, 0.1875, 0.99609375)", true},
        {0x80000000, "glColor4f(0, 0, 0, 0.5)", true},
    };
    for (const Case& c : cases) {
        GLMaster::setColor(static_cast<jint>(c.argb));
        GLMaster::fillRect(0, 0, 5, 5);
        const auto first = take();
        EXPECT_THAT(first, testing::Contains(c.firstColor)) << std::hex << c.argb;
        // Blending is on between fills, so a blended fill shows itself by the absence of the call
        // that disables it.
        EXPECT_EQ(std::count(first.begin(), first.end(), "glDisable(GL_BLEND)") == 0, c.firstBlends)
            << std::hex << c.argb;
        // The next fill without a new colour is opaque, blending off.
        GLMaster::fillRect(0, 0, 5, 5);
        const auto second = take();
        EXPECT_THAT(second, testing::Contains("glDisable(GL_BLEND)")) << std::hex << c.argb;
        // Entry 4 is the glColor4f call, after the texture, alpha test, blend and matrix calls.
        // The text from the last comma on is its alpha.
        EXPECT_EQ(second[4].substr(second[4].rfind(", ")), ", 1)") << second[4];
    }
}

// The colour's alpha still reaches glColor4f as 0.5, but each line switches blending off, so the
// outline is drawn opaque.
TEST_F(GLMasterTest, DrawRectIsFourOpaqueLinesOnTheMidpPixels) {
    GLMaster::setColor(0x80000000);
    GLMaster::drawRect(2, 3, 4, 5);
    const auto calls = take();
    // Back from OpenGL vertices to phone pixels: the line vertices sit one pixel right and
    // down, y flipped.
    std::vector<std::string> ends;
    for (const std::string& call : calls) {
        int vx = 0;
        int vy = 0;
        // sscanf returns 2 only for a vertex call, which filters out all other calls. The vertex
        // (3, 316), for example, becomes the phone pixel 2,3.
        if (std::sscanf(call.c_str(), "glVertex2i(%d, %d)", &vx, &vy) == 2) {
            ends.push_back(std::to_string(vx - 1) + "," + std::to_string(kHeight - vy - 1));
        }
    }
    // The pairs are the top, left, bottom and right edges. The far corner is (2 + 4, 3 + 5) = (6,
    // 8), so the outline spans width + 1 by height + 1 pixels.
    EXPECT_THAT(ends, ElementsAre("2,3", "6,3", "2,3", "2,8", "2,8", "6,8", "6,3", "6,8"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glBegin(GL_LINES)"), 4);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glDisable(GL_BLEND)"), 4);
    EXPECT_EQ(calls[4], "glColor4f(0, 0, 0, 0.5)");
}

// The scissor's y is 320 - (-10) - 50 = 280. The negative x is not clamped and the size is not
// reduced to the visible part; the getters return the phone values as they were given.
TEST_F(GLMasterTest, ClipIsPassedToTheScissorWithOnlyTheYFlip) {
    GLMaster::setClip(-10, -10, 50, 50);
    EXPECT_THAT(take(), ElementsAre("glEnable(GL_SCISSOR_TEST)", "glScissor(-10, 280, 50, 50)"));
    EXPECT_EQ(GLMaster::getClipX(), -10);
    EXPECT_EQ(GLMaster::getClipY(), -10);
    EXPECT_EQ(GLMaster::getClipWidth(), 50);
    EXPECT_EQ(GLMaster::getClipHeight(), 50);
}

// A small clip and a translucent colour are set first, to show that neither limits or tints the
// clearing. The whole display stays the clip afterwards; the old one is not restored.
TEST_F(GLMasterTest, ClsUnclipsAndFillsNearWhiteOpaque) {
    GLMaster::setClip(5, 5, 5, 5);
    GLMaster::setColor(0x80123456);
    take();
    GLMaster::cls();
    const auto calls = take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "glEnable(GL_SCISSOR_TEST)");
    EXPECT_EQ(calls[1], "glScissor(0, 0, 240, 320)");
    EXPECT_THAT(calls, testing::Contains("glColor4f(0.99609375, 0.99609375, 0.99609375, 1)"));
    EXPECT_THAT(calls, testing::Contains("glVertex2i(240, 320)"));
    EXPECT_EQ(GLMaster::getClipWidth(), kWidth);
    EXPECT_EQ(GLMaster::getClipHeight(), kHeight);
}

TEST_F(GLMasterTest, EachEffectSetsItsBlendingForOneFillThenRestoresTheDefaults) {
    const std::string replace = "glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 7681)";
    const std::string modulate = "glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 8448)";
    const std::string decal = "glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 8449)";
    // Effects without a texture environment entry change only the blend function, and effect 6
    // changes only the environment. The unknown number 99 behaves like 7, so that pair is the
    // fallback.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {1, {"glBlendFunc(GL_ONE, GL_ONE)"}},
        {2, {decal, "glBlendFunc(GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR)"}},
        {3, {modulate, "glBlendFunc(GL_SRC_ALPHA, GL_ONE)"}},
        {4, {"glBlendFunc(GL_SRC_COLOR, GL_ZERO)"}},
        {5, {"glBlendFunc(GL_SRC_ALPHA, GL_ONE)"}},
        {6, {modulate}},
        {7, {replace, "glBlendFunc(GL_ONE, GL_ONE_MINUS_DST_COLOR)"}},
        {99, {replace, "glBlendFunc(GL_ONE, GL_ONE_MINUS_DST_COLOR)"}},
    };
    for (const auto& [effect, expected] : cases) {
        // The opaque colour matters: it makes the fill disable blending first, and that call is
        // the starting mark for the search below. The effect then has to turn blending on again.
        GLMaster::setColor(0x00FFFFFF);
        GLMaster::setGraphicsEffect(effect);
        GLMaster::fillRect(1, 1, 2, 2);
        const auto calls = take();
        std::vector<std::string> blendOnThenEffect{"glEnable(GL_BLEND)"};
        blendOnThenEffect.insert(blendOnThenEffect.end(), expected.begin(), expected.end());
        EXPECT_THAT(between(calls, "glDisable(GL_BLEND)", "glPushMatrix()"),
                    ElementsAreArray(blendOnThenEffect))
            << "effect " << effect;
        // After the quad, the texture environment and the blend function return to the values
        // glInit sets, so the effect cannot reach later drawing.
        EXPECT_THAT(between(calls, "glPopMatrix()", ""),
                    ElementsAre("glEnable(GL_BLEND)", replace,
                                "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)"))
            << "effect " << effect;
        EXPECT_EQ(GLMaster::getGraphicsEffect(), GLMaster::GL_EFFECT_NONE);
    }
}

// A line neither applies nor clears the pending effect. Only the fill after it uses the effect and
// sets it back to none.
TEST_F(GLMasterTest, PendingEffectSurvivesALineAndIsUsedByTheNextFill) {
    GLMaster::setGraphicsEffect(GLMaster::GL_EFFECT_TRANSLUCENCY);
    GLMaster::drawLine(0, 0, 10, 10);
    const auto lineCalls = take();
    EXPECT_EQ(std::count_if(lineCalls.begin(), lineCalls.end(),
                            [](const std::string& c) { return c.starts_with("glBlendFunc"); }),
              0);
    EXPECT_EQ(GLMaster::getGraphicsEffect(), GLMaster::GL_EFFECT_TRANSLUCENCY);
    GLMaster::fillRect(0, 0, 4, 4);
    EXPECT_THAT(take(), testing::Contains("glBlendFunc(GL_SRC_ALPHA, GL_ONE)"));
    EXPECT_EQ(GLMaster::getGraphicsEffect(), GLMaster::GL_EFFECT_NONE);
}

// The 10 × 3 picture lies in a 16 × 4 texture, so the coordinates end at 10 / 16 = 0.625 and 3 / 4
// = 0.75. Row 0 of the picture is at texture coordinate 0 and is paired with the upper edge, 320 -
// 5 = 315; the lower edge is 312.
TEST_F(GLMasterTest, TextureQuadInsideThePictureIsDrawnUnchanged) {
    const auto tex = GLMaster::createTexture(std::make_shared<const Surface>(10, 3));
    ASSERT_TRUE(tex);
    take();
    GLMaster::drawImageRect(tex, 0, 0, 10, 3, 5, 5);
    EXPECT_THAT(take(),
                ElementsAre("glEnable(GL_TEXTURE_2D)", "glEnable(GL_ALPHA_TEST)",
                            "glBindTexture(GL_TEXTURE_2D, 1)", "glPushMatrix()",
                            "glColor4f(0.99609375, 0.99609375, 0.99609375, 1)", "glBegin(GL_QUADS)",
                            "glTexCoord2d(0, 0.75)", "glVertex2i(5, 312)",
                            "glTexCoord2d(0.625, 0.75)", "glVertex2i(15, 312)",
                            "glTexCoord2d(0.625, 0)", "glVertex2i(15, 315)", "glTexCoord2d(0, 0)",
                            "glVertex2i(5, 315)", "glEnd()", "glPopMatrix()"));
}

TEST_F(GLMasterTest, SourcePastTheTextureExtentIsCutAtTheTextureEdge) {
    // 10 × 3 in a 16 × 4 texture: from column 8, 10 columns would reach column 18, two past
    // the texture's 16; from row 2, 3 rows would reach row 5, one past its 4.
    const auto tex = GLMaster::createTexture(std::make_shared<const Surface>(10, 3));
    take();
    // What is left is 16 - 8 = 8 columns and 4 - 2 = 2 rows. The quad shrinks to 8 × 2 as well, so
    // nothing is stretched. The limit is the texture's size, not the picture's, so columns 10 to
    // 15 are still drawn.
    GLMaster::drawImageRect(tex, 8, 2, 10, 3, 0, 0);
    const auto calls = take();
    EXPECT_THAT(between(calls, "glBegin(GL_QUADS)", "glEnd()"),
                ElementsAre("glTexCoord2d(0.5, 1)", "glVertex2i(0, 318)", "glTexCoord2d(1, 1)",
                            "glVertex2i(8, 318)", "glTexCoord2d(1, 0.5)", "glVertex2i(8, 320)",
                            "glTexCoord2d(0.5, 0.5)", "glVertex2i(0, 320)"));
}

// Different factors for the two axes show that each is applied on its own. A scaled position would
// have put the left edge at 10 instead of 5.
TEST_F(GLMasterTest, ZoomScalesTheSizeButNotThePosition) {
    const auto tex = GLMaster::createTexture(std::make_shared<const Surface>(10, 10));
    GLMaster::zoomLevelX = 2.0f;
    GLMaster::zoomLevelY = 1.0f;
    take();
    GLMaster::drawImage(tex, 5, 5);
    const auto calls = take();
    std::vector<std::string> vertices;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(vertices),
                 [](const std::string& c) { return c.starts_with("glVertex2i"); });
    // 20 × 10 pixels from (5, 5): x 5 .. 25, phone y 5 .. 15, i.e. OpenGL y 305 .. 315.
    EXPECT_THAT(vertices, ElementsAre("glVertex2i(5, 305)", "glVertex2i(25, 305)",
                                      "glVertex2i(25, 315)", "glVertex2i(5, 315)"));
}

// A texture made from a size alone keeps that size for the quad, 100 × 50 with its lower edge at
// 320 - 50 = 270. All four texture coordinates are 0, since there is no picture to spread over it.
TEST_F(GLMasterTest, EmptyTextureHasNothingToDraw) {
    const auto tex = GLMaster::createTexture(100, 50);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->getImageWidth(), 100);
    take();
    GLMaster::drawImage(tex, 0, 0);
    const auto calls = take();
    EXPECT_THAT(between(calls, "glBegin(GL_QUADS)", "glEnd()"),
                ElementsAre("glTexCoord2d(0, 0)", "glVertex2i(0, 270)", "glTexCoord2d(0, 0)",
                            "glVertex2i(100, 270)", "glTexCoord2d(0, 0)", "glVertex2i(100, 320)",
                            "glTexCoord2d(0, 0)", "glVertex2i(0, 320)"));
}

TEST_F(GLMasterTest, NothingIsDrawnOrCreatedBeforeTheStart) {
    // Undoes the start made in SetUp. Drawing must then make no OpenGL call at all, and each form
    // of createTexture must return null.
    GLMaster::emuResetState();
    take();
    GLMaster::fillRect(0, 0, 10, 10);
    GLMaster::drawRect(0, 0, 10, 10);
    // The texture is built directly because createTexture gives null in this state.
    GLMaster::drawImageRect(std::make_shared<kxemu::Texture>(GL_TEXTURE_2D, 1), 0, 0, 1, 1, 0, 0);
    EXPECT_THAT(take(), testing::IsEmpty());
    EXPECT_EQ(GLMaster::createTexture(4, 4), nullptr);
    EXPECT_EQ(GLMaster::createTexture(std::make_shared<const Surface>(4, 4)), nullptr);
    EXPECT_EQ(GLMaster::createTexture("a.png"), nullptr);
}

TEST_F(GLMasterTest, TextureErrorsAreReportedAndGiveNull) {
    kxtest::ScratchFolder folder;
    std::vector<std::pair<bool, std::string>> lines;
    // The sink stores lines in a local vector by reference; TearDown removes it again.
    kxemu::Log::setOutputSink(
        [&](bool toError, const std::string& line) { lines.emplace_back(toError, line); });
    EXPECT_EQ(GLMaster::createTexture("missing.png"), nullptr);
    EXPECT_EQ(GLMaster::createTexture(std::shared_ptr<const Surface>()), nullptr);
    // Stops the test here if too little was logged, before lines[0] is read.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::pair<bool, std::string>{
                            false, "*** OGL ERROR: java.io.IOException: Couldn't find file "
                                   "missing.png from filesystem or classpath."}));
    EXPECT_THAT(lines, testing::Contains(std::pair<bool, std::string>{
                           false, "*** OGL ERROR: java.lang.NullPointerException: no picture "
                                  "to make a texture of"}));
}

// The two files occupy 1000 and 1001, so the first save takes 1002 and leaves the counter at 1003
// for the second. One byte of content is enough to occupy a number. Setting the counter to 7 gives
// "07", which shows the padding to two digits.
TEST_F(GLMasterTest, SaveTextureTakesTheNextFreeNumber) {
    kxtest::ScratchFolder folder;
    kxtest::ScratchFolder::write("Textures/texture_1000.png", {1});
    kxtest::ScratchFolder::write("Textures/texture_1001.png", {1});
    auto picture = std::make_shared<Surface>(3, 2, 0x80FF0000u);
    // One opaque green pixel in the last corner makes a swapped row, column or channel show up
    // when the file is read back.
    picture->row(1)[2] = 0xFF00FF00u;
    EXPECT_EQ(GLMaster::saveTexture(picture).toStdString(), "Textures/texture_1002.png");
    EXPECT_EQ(GLMaster::nextTextID, 1003);
    EXPECT_EQ(GLMaster::saveTexture(picture).toStdString(), "Textures/texture_1003.png");
    GLMaster::nextTextID = 7;
    EXPECT_EQ(GLMaster::saveTexture(picture).toStdString(), "Textures/texture_07.png");

    // An RGBA PNG whose picture reads back unchanged, its image data in stored (level 0)
    // deflate blocks.
    std::ifstream in("Textures/texture_1002.png", std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), {}};
    // The PNG signature takes 8 bytes and the IHDR chunk 25, with the colour type at byte 25. The
    // next chunk's length is at 33 and its name at 37. Its data starts at 41 with a two-byte zlib
    // header, so byte 43 opens the first deflate block; bits 1 and 2 hold the block type, 0 for
    // stored.
    ASSERT_GT(file.size(), 44u);
    EXPECT_EQ(file[25], 6) << "colour type";
    EXPECT_EQ(std::string(file.begin() + 37, file.begin() + 41), "IDAT");
    EXPECT_EQ(file[43] & 0x06, 0) << "deflate block type";
    kxemu::ByteArray buffer(
        java::lang::Array<jbyte>(reinterpret_cast<const jbyte*>(file.data()),
                                 reinterpret_cast<const jbyte*>(file.data() + file.size())));
    const auto decoded = kxemu::PNGReader().read(buffer);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::vector<std::uint32_t>(decoded->pixels(), decoded->pixels() + 6),
              std::vector<std::uint32_t>(picture->pixels(), picture->pixels() + 6));
}

// A real headless context: what the calls above draw, read back pixel by pixel.
class GLMasterOnMesaTest : public testing::Test {
protected:
    static constexpr int kSize = 64;
    using Rgb = std::array<int, 3>;

    // Without a usable context the tests are skipped rather than failed. TearDown still runs after
    // a skip, so it must work without a start.
    void SetUp() override {
        if (!m_context.ok()) {
            GTEST_SKIP() << m_context.error();
        }
        GLMaster::emuResetState();
        GLMaster::emuStartOnCurrentContext(kSize, kSize);
    }
    void TearDown() override { GLMaster::emuResetState(); }

    // The pixel at phone coordinates (x, y): OpenGL rows count from the bottom.
    static Rgb at(int x, int y) {
        std::array<std::uint8_t, 4> rgba{};
        gl::api().glFinish();
        // This flips a pixel index, not an edge, hence the extra 1: phone row 0 is OpenGL row 63.
        gl::api().glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2]};
    }

    // As a member, the context exists before SetUp and is destroyed after TearDown, so the reset
    // still runs while it is there.
    gl::OffscreenContext m_context{kSize, kSize};
};

// 255 / 256 of full intensity, as an 8-bit channel.
constexpr int kNearFull = 254;
// 255 / 256 of 255 is about 254.004, which is stored as 254.
constexpr std::array<int, 3> kScreenWhite = {kNearFull, kNearFull, kNearFull};

TEST_F(GLMasterOnMesaTest, FillCoversExactlyItsPixels) {
    EXPECT_EQ(at(0, 0), kScreenWhite) << "the start clears to white";
    GLMaster::setColor(0xFF0000);
    GLMaster::fillRect(4, 6, 10, 5);
    GLMaster::setColor(0x0000FF);
    // A fill of width 0 must leave no trace; (0, 0) and (0, 4) are checked below for that.
    GLMaster::fillRect(0, 0, 0, 5);
    const std::array<int, 3> red = {kNearFull, 0, 0};
    // The fill covers x 4 to 13 and y 6 to 10. These are its corners and a middle point; the next
    // list steps one pixel outside on each side.
    for (auto [x, y] : {std::pair{4, 6}, {13, 6}, {4, 10}, {13, 10}, {8, 8}}) {
        EXPECT_EQ(at(x, y), red) << "inside at " << x << "," << y;
    }
    for (auto [x, y] : {std::pair{3, 6}, {14, 6}, {4, 5}, {4, 11}, {0, 0}, {0, 4}}) {
        EXPECT_EQ(at(x, y), kScreenWhite) << "outside at " << x << "," << y;
    }
}

TEST_F(GLMasterOnMesaTest, TextureQuadShowsThePictureAndDropsTransparentTexels) {
    auto picture = std::make_shared<Surface>(3, 2);
    // The pixels run row by row from the top, so the fourth is at (20, 31) on the display. The
    // second has colour but alpha 0, which the alpha test must drop.
    const std::uint32_t pixels[6] = {0xFF00FF00u, 0x00FF00FFu, 0xFF0000FFu,
                                     0xFFFF0000u, 0xFF000000u, 0xFFFFFF00u};
    std::copy(std::begin(pixels), std::end(pixels), picture->pixels());
    const auto tex = GLMaster::createTexture(std::shared_ptr<const Surface>(picture));
    ASSERT_TRUE(tex);
    GLMaster::drawImage(tex, 20, 30);
    // OpenGL keeps an error until it is asked for, so this also covers the upload of the texture.
    ASSERT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Texels arrive at a full 255, not 254: the quad's own colour of 255 / 256 does not dim them.
    EXPECT_EQ(at(20, 30), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(21, 30), kScreenWhite) << "alpha 0 is discarded";
    EXPECT_EQ(at(22, 30), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(20, 31), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(21, 31), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(22, 31), (Rgb{255, 255, 0}));
    for (auto [x, y] : {std::pair{19, 30}, {23, 30}, {20, 29}, {20, 32}}) {
        EXPECT_EQ(at(x, y), kScreenWhite) << "outside at " << x << "," << y;
    }
}

} // namespace
