// Draws through the dispatch table on a real headless context (Mesa llvmpipe) and reads the
// pixels back, directly and through a forwarding recorder; blending switched between draws
// (the table holds the switches back until the next draw) reaches the right draws and context.
#include "platform/gl/private/GlApi.h"
#include "platform/gl/private/HiddenContext.h"
#include "platform/gl/private/OffscreenContext.h"
#include "platform/gl/private/RecordingGl.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace gl = kxemu::platform::gl;

namespace {

constexpr int kSize = 64;
using Rgba = std::array<std::uint8_t, 4>;

class GlApiTest : public testing::Test {
protected:
    void SetUp() override {
        if (!m_context.ok()) {
            GTEST_SKIP() << m_context.error();
        }
    }

    // Window coordinates (y up) on a black frame.
    static void clearToBlackInPixels() {
        const gl::Api& g = gl::api();
        g.glViewport(0, 0, kSize, kSize);
        g.glMatrixMode(GL_PROJECTION);
        g.glLoadIdentity();
        g.gluOrtho2D(0, kSize, 0, kSize);
        g.glMatrixMode(GL_MODELVIEW);
        g.glLoadIdentity();
        g.glClearColor(0, 0, 0, 1);
        g.glClear(GL_COLOR_BUFFER_BIT);
    }

    // A red triangle (8,8) (56,8) (8,56) on black.
    static void drawTriangle() {
        const gl::Api& g = gl::api();
        clearToBlackInPixels();
        g.glColor4f(1, 0, 0, 1);
        g.glBegin(GL_TRIANGLES);
        g.glVertex2i(8, 8);
        g.glVertex2i(56, 8);
        g.glVertex2i(8, 56);
        g.glEnd();
        g.glFinish();
    }

    static std::vector<Rgba> readBack() {
        std::vector<Rgba> pixels(kSize * kSize);
        gl::api().glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::api().glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static Rgba at(const std::vector<Rgba>& pixels, int x, int y) { return pixels[y * kSize + x]; }

    // Half-transparent white quads on black.
    static void startHalfWhiteOnBlack() {
        const gl::Api& g = gl::api();
        clearToBlackInPixels();
        g.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        g.glColor4f(1, 1, 1, 0.5f);
    }

    // A quad over the columns [x, x + 16), the full height.
    static void column(int x) {
        const gl::Api& g = gl::api();
        g.glBegin(GL_QUADS);
        g.glVertex2i(x, 0);
        g.glVertex2i(x + 16, 0);
        g.glVertex2i(x + 16, kSize);
        g.glVertex2i(x, kSize);
        g.glEnd();
    }

    gl::OffscreenContext m_context{kSize, kSize};
};

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kBlack = {0, 0, 0, 255};

TEST_F(GlApiTest, TriangleCoversInsideAndLeavesOutside) {
    drawTriangle();
    ASSERT_EQ(gl::api().glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const auto pixels = readBack();
    for (auto [x, y] : {std::pair{9, 9}, {30, 20}, {20, 30}, {50, 9}, {9, 50}}) {
        EXPECT_EQ(at(pixels, x, y), kRed) << "inside at " << x << "," << y;
    }
    for (auto [x, y] : {std::pair{4, 4}, {33, 33}, {60, 60}, {60, 10}, {10, 60}}) {
        EXPECT_EQ(at(pixels, x, y), kBlack) << "outside at " << x << "," << y;
    }
}

TEST_F(GlApiTest, ForwardingRecorderLogsAndStillDraws) {
    gl::RecordingGl recorder(gl::RecordingGl::Target::Previous);
    drawTriangle();
    const auto pixels = readBack();
    EXPECT_EQ(at(pixels, 20, 20), kRed);
    EXPECT_EQ(at(pixels, 40, 40), kBlack);
    ASSERT_EQ(recorder.calls().size(), 17u);
    EXPECT_EQ(recorder.calls()[3], "gluOrtho2D(0, 64, 0, 64)");
    EXPECT_EQ(recorder.calls().back(),
              "glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, ptr)");
}

TEST_F(GlApiTest, ContextIsSoftwareRendered) {
    EXPECT_FALSE(m_context.renderer().empty());
    GLint viewport[4] = {};
    gl::api().glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kSize);
    EXPECT_EQ(viewport[3], kSize);
}

TEST_F(GlApiTest, BlendingSwitchedBetweenDrawsReachesTheRightDrawsAndContext) {
    const gl::Api& g = gl::api();
    startHalfWhiteOnBlack();
    g.glEnable(GL_BLEND);
    column(0); // blended: grey
    g.glDisable(GL_BLEND);
    g.glEnable(GL_BLEND);
    g.glDisable(GL_BLEND);
    column(16); // the last switch counts: white
    g.glEnable(GL_BLEND);
    // A switch asked of this context must not land in the one made current next (which
    // starts with blending off) and must still hold here afterwards.
    {
        gl::HiddenContext hidden;
        ASSERT_TRUE(hidden.begin(kSize, kSize)) << hidden.error();
        startHalfWhiteOnBlack();
        column(0);
        g.glFinish();
        const auto pixels = readBack();
        EXPECT_EQ(at(pixels, 8, 8)[0], 255) << "other context blended";
        hidden.end();
    }
    EXPECT_TRUE(g.glIsEnabled(GL_BLEND));
    column(32); // blended again: grey
    g.glDisable(GL_BLEND);
    column(48); // white
    EXPECT_FALSE(g.glIsEnabled(GL_BLEND));
    g.glFinish();
    const auto pixels = readBack();
    for (const int x : {8, 40}) {
        EXPECT_NEAR(at(pixels, x, 8)[0], 128, 1) << "column at " << x << " not blended";
    }
    for (const int x : {24, 56}) {
        EXPECT_EQ(at(pixels, x, 8)[0], 255) << "column at " << x << " blended";
    }
}

} // namespace
