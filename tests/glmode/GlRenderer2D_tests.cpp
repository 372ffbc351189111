// The OpenGL renderer of the phone screen on the recording table: calls from a drawing thread
// wait for the OpenGL thread and keep their order, the translation is not applied, a game's
// alpha byte lasts one fill, clipRect only says TODO, and a picture is put on the screen by a
// raster position moved with glBitmap and glDrawPixels going down from its top-left corner.
#include "render2d/GlRenderer2D.h"

#include "core/EmulatorState.h"
#include "core/Log.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "platform/gl/private/RecordingGl.h"
#include "render2d/GLMaster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace gl = kxemu::platform::gl;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using kxemu::GLMaster;
using kxemu::render2d::GlRenderer2D;
using testing::ElementsAre;

namespace {

// Starts GLMaster on the test's own thread without any display layer, so what is recorded comes
// from drawing alone. The calls made by the start are cleared before the test body runs.
class GlRenderer2DTest : public testing::Test {
protected:
    void SetUp() override {
        kxemu::EmulatorState::emuResetState();
        GLMaster::emuResetState();
        kxemu::EmulatorState::canvasWidth = 240;
        kxemu::EmulatorState::canvasHeight = 320;
        kxemu::Log::setOutputSink([this](bool error, const std::string& line) {
            if (error) {
                m_errors.push_back(line);
            }
        });
        GLMaster::emuStartOnCurrentContext(240, 320);
        m_recorder.clear();
    }
    void TearDown() override {
        GLMaster::emuResetState();
        kxemu::EmulatorState::emuResetState();
        kxemu::Log::setOutputSink({});
    }

    // The vertices of the quads and lines recorded, in order.
    std::vector<std::string> vertices() {
        // Takes the calls, which empties the recorder, and keeps the colours as well as the
        // vertices, so each shape's corners come after its own colour.
        std::vector<std::string> found;
        for (const std::string& call : m_recorder.take()) {
            if (call.rfind("glVertex2i", 0) == 0 || call.rfind("glColor4f", 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    gl::RecordingGl m_recorder;
    std::shared_ptr<GlRenderer2D> m_renderer = std::make_shared<GlRenderer2D>();
    std::vector<std::string> m_errors;
};

TEST_F(GlRenderer2DTest, DrawingThreadCallsWaitForTheOpenGlThreadInOrder) {
    std::thread drawing([this] {
        Graphics g(m_renderer);
        g.setColor(0x00FF00);
        g.fillRect(1, 2, 3, 4);
        g.drawLine(0, 0, 5, 0);
    });
    // Joining first means all the drawing calls have been issued and no other thread can touch the
    // recorder while it is read.
    drawing.join();
    EXPECT_TRUE(m_recorder.calls().empty()) << "no OpenGL call off its thread";

    // A call on the OpenGL thread runs what waits first.
    m_renderer->fillRect(9, 9, 1, 1);

    // OpenGL counts y from the bottom, so fillRect(1, 2, 3, 4) spans 320 - 2 - 4 = 314 to 320 - 2
    // = 318. The line at y 0 lies on 319 and runs to x 6, one past its end pixel 5. The last fill
    // set no colour and still comes out green, because the colour set on the drawing thread stays
    // in the shared renderer.
    EXPECT_THAT(vertices(),
                ElementsAre("glColor4f(0, 0.99609375, 0, 1)", "glVertex2i(1, 314)",
                            "glVertex2i(4, 314)", "glVertex2i(4, 318)", "glVertex2i(1, 318)",
                            "glColor4f(0, 0.99609375, 0, 1)", "glVertex2i(1, 319)",
                            "glVertex2i(6, 319)", "glColor4f(0, 0.99609375, 0, 1)",
                            "glVertex2i(9, 310)", "glVertex2i(10, 310)", "glVertex2i(10, 311)",
                            "glVertex2i(9, 311)"));
}

TEST_F(GlRenderer2DTest, TranslationIsRecordedButNotApplied) {
    Graphics g(m_renderer);
    g.translate(10, 10);
    g.fillRect(0, 0, 5, 5);
    EXPECT_EQ(g.getTranslateX(), 10);
    // At y 0 with height 5 the fill spans 315 to 320. Had the translation been applied, x would
    // run from 10 to 15 and y from 305 to 310.
    EXPECT_THAT(vertices(), ElementsAre(testing::_, "glVertex2i(0, 315)", "glVertex2i(5, 315)",
                                        "glVertex2i(5, 320)", "glVertex2i(0, 320)"));
}

TEST_F(GlRenderer2DTest, GameAlphaByteLastsOneFillWithBlendingOn) {
    Graphics g(m_renderer);
    g.setColor(static_cast<jint>(0x80FF0000u));
    g.fillRect(0, 0, 1, 1);
    // Taken once and kept, because take() empties the recorder and both checks below concern the
    // same fill.
    const std::vector<std::string> first = m_recorder.take();
    // The alpha byte 0x80 is 128, and 128/256 gives 0.5. Blending must stay on for this fill, or
    // the alpha would have no effect.
    EXPECT_THAT(first, testing::Contains("glColor4f(0.99609375, 0, 0, 0.5)"));
    EXPECT_THAT(first, testing::Not(testing::Contains("glDisable(GL_BLEND)")));
    g.fillRect(0, 0, 1, 1);
    // No setColor in between: red is kept, but the alpha has gone back to 1.
    EXPECT_THAT(m_recorder.take(), testing::Contains("glColor4f(0.99609375, 0, 0, 1)"));
}

TEST_F(GlRenderer2DTest, ClipIsTheScissorAndClipRectOnlySaysTodo) {
    Graphics g(m_renderer);
    g.setClip(-10, -10, 50, 50);
    g.clipRect(0, 0, 5, 5);
    // The scissor's lower edge is 320 - (-10) - 50 = 280, and the negative left edge is passed on
    // unclamped. clipRect adds no call, and the clip width below stays 50 although 5 was asked
    // for.
    EXPECT_THAT(m_recorder.take(),
                ElementsAre("glEnable(GL_SCISSOR_TEST)", "glScissor(-10, 280, 50, 50)"));
    EXPECT_THAT(m_errors, ElementsAre("TODO: clipRect"));
    EXPECT_EQ(g.getClipWidth(), 50);
}

TEST_F(GlRenderer2DTest, PicturesWaitInOneLayerUntilAPrimitiveOrTheFrameEnd) {
    const std::shared_ptr<Image> image =
        Image::createImage(std::make_shared<kxemu::platform::Surface>(3, 2, 0xFF00FF00u));
    Graphics g(m_renderer);
    g.setClip(0, 0, 240, 320);
    // Drops the scissor calls of setClip, so the empty check below is about the pictures alone.
    m_recorder.clear();
    g.drawRegion(image, 0, 0, 3, 2, 0, 7, 5, Graphics::TOP | Graphics::LEFT);
    g.drawImage(image, 20, 9, Graphics::TOP | Graphics::LEFT);
    // Outside the canvas: nothing to keep.
    g.drawImage(image, 240, 5, Graphics::TOP | Graphics::LEFT);
    EXPECT_TRUE(m_recorder.calls().empty()) << "held in the layer";

    g.fillRect(0, 0, 1, 1);

    const std::vector<std::string> calls = m_recorder.take();
    // Guards the iterator range below, which needs at least 11 calls.
    ASSERT_GE(calls.size(), 11U);
    // One transfer of the part the two pictures cover, (7, 5) to (23, 11), unscissored.
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 11),
                ElementsAre("glDisable(GL_TEXTURE_2D)", "glEnable(GL_ALPHA_TEST)",
                            "glEnable(GL_BLEND)", "glDisable(GL_SCISSOR_TEST)",
                            "glRasterPos2i(0, 0)", "glBitmap(0, 0, 0, 0, 7, 315, null)",
                            "glPixelZoom(1, -1)", testing::StartsWith("glDrawPixels(16, 6, "),
                            "glPixelZoom(1, 1)", "glEnable(GL_SCISSOR_TEST)",
                            "glScissor(0, 0, 240, 320)"));
    // The pictures go out as pixels without any quad, so the single quad belongs to fillRect, and
    // it must come after them to keep the drawing order.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glBegin(GL_QUADS)"), 1) << "then the fill";

    // The end of a frame would send whatever is still held, so recording nothing shows that the
    // fill had already emptied the layer.
    m_renderer->finishFrame();
    EXPECT_TRUE(m_recorder.take().empty()) << "the layer was emptied";
}

} // namespace
