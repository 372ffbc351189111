// GLMaster's display side on the recording OpenGL table and a fake display layer: the start
// sequence around the display's updates, the failed start that falls back to software, the
// per-frame present step, full-screen switches and the message box around a grabbed mouse.
#include "render2d/GLMaster.h"

#include "core/EmulatorState.h"
#include "core/HostServices.h"
#include "core/Log.h"
#include "glmode/support/FakeGlDisplay.h"
#include "platform/gl/private/RecordingGl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace gl = kxemu::platform::gl;
using kxemu::EmulatorState;
using kxemu::GLMaster;
using kxtest::FakeGlDisplay;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

constexpr const char* kAdvice =
    "Warning: Try installing the lastest video card drivers to get the best graphical effects.";

using Calls = std::vector<std::string>;

// The left side is taken by value, so a chain of sums grows its own copy and the shared constants
// stay unchanged.
Calls operator+(Calls left, const Calls& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// The calls of setClip(0, 0, 240, 320) and of fillRect(0, 0, 240, 320) in near white.
const Calls kClipAll = {"glEnable(GL_SCISSOR_TEST)", "glScissor(0, 0, 240, 320)"};
// The four corners cover the whole 240 by 320 canvas. Blending is off for the opaque fill and is
// switched on again at the end, and the near white is 255/256 in each channel.
const Calls kWhiteFill = {"glDisable(GL_TEXTURE_2D)",
                          "glEnable(GL_ALPHA_TEST)",
                          "glDisable(GL_BLEND)",
                          "glPushMatrix()",
                          "glColor4f(0.99609375, 0.99609375, 0.99609375, 1)",
                          "glBegin(GL_QUADS)",
                          "glVertex2i(0, 0)",
                          "glVertex2i(240, 0)",
                          "glVertex2i(240, 320)",
                          "glVertex2i(0, 320)",
                          "glEnd()",
                          "glPopMatrix()",
                          "glEnable(GL_BLEND)"};
const Calls kClear = {"glClear(GL_COLOR_BUFFER_BIT)"};
const Calls kUpdate = {"display.update()"};

// GLMaster and EmulatorState keep their state in statics, so the fixture resets both before and
// after a test. Otherwise a started display or a set exit flag would leak into the next test.
class GLMasterDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        EmulatorState::emuResetState();
        GLMaster::emuResetState();
        EmulatorState::canvasWidth = 240;
        EmulatorState::canvasHeight = 320;
        // The sink captures the fixture by pointer, so TearDown has to replace it before the
        // fixture is destroyed.
        kxemu::Log::setOutputSink(
            [this](bool, const std::string& line) { m_output.push_back(line); });
        // The fake display writes its calls into the same recorder as OpenGL, which lets one list
        // prove the order between display.update() and the gl calls.
        m_display = std::make_shared<FakeGlDisplay>(&m_recorder);
        GLMaster::display = m_display;
        GLMaster::enabled = true;
    }
    void TearDown() override {
        GLMaster::emuResetState();
        EmulatorState::emuResetState();
        kxemu::Log::setOutputSink({});
    }

    // For tests that begin with a running display. Clearing the recorder drops the start sequence,
    // so they see just the calls they cause. ASSERT_TRUE needs a void function, and a failure
    // there ends this helper alone.
    void start() {
        GLMaster::initialize();
        ASSERT_TRUE(GLMaster::initialized);
        m_recorder.clear();
    }
    bool printed(const std::string& line) const {
        return std::find(m_output.begin(), m_output.end(), line) != m_output.end();
    }

    // Declared before m_display, so it is destroyed after that member, whose fake display was
    // given a pointer to it.
    gl::RecordingGl m_recorder;
    std::shared_ptr<FakeGlDisplay> m_display;
    std::vector<std::string> m_output;
};

TEST_F(GLMasterDisplayTest, StartClearsBothBuffersWhiteAroundTheDisplayUpdates) {
    GLMaster::initialize();

    const Calls glInit = {"glMatrixMode(GL_PROJECTION)",
                          "glLoadIdentity()",
                          "gluOrtho2D(0, 240, 0, 320)",
                          "glMatrixMode(GL_MODELVIEW)",
                          "glLoadIdentity()",
                          "glViewport(0, 0, 240, 320)",
                          "glClearColor(1, 1, 1, 1)",
                          "glDisable(GL_DEPTH_TEST)",
                          "glEnable(GL_BLEND)",
                          "glEnable(GL_ALPHA_TEST)",
                          "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)",
                          "glAlphaFunc(GL_GREATER, 0)",
                          "glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 7681)",
                          "glShadeModel(GL_SMOOTH)",
                          "display.setVSyncEnabled(true)"};
    // Clear, flush and update as one unit. It appears twice in the expected start, once before the
    // OpenGL state is set up and once after.
    const Calls flushed = {"glClear(GL_COLOR_BUFFER_BIT)", "glFlush()", "display.update()"};
    // The order to keep: mode and vsync before create(), then the flushed clear around glInit,
    // then four white fills of the whole canvas. An update stands between the fills but none
    // follows the last, so the fourth fill is still waiting to be shown when initialize() returns.
    // Vsync is asked for twice, before create() and at the end of glInit.
    const Calls expected =
        Calls{"display.setDisplayMode(240, 320)", "display.setVSyncEnabled(true)",
              "display.create()", "glClearColor(1, 1, 1, 1)"} +
        flushed + glInit + flushed + kClear + kClipAll + kWhiteFill + kUpdate + kClear + kClipAll +
        kWhiteFill + kUpdate + kClear + kClipAll + kWhiteFill + kUpdate + kClear + kClipAll +
        kWhiteFill;
    EXPECT_THAT(m_recorder.take(), ElementsAreArray(expected));
    EXPECT_TRUE(GLMaster::initialized);
    EXPECT_TRUE(GLMaster::enabled);
    EXPECT_EQ(GLMaster::mode.width, 240);
    EXPECT_EQ(GLMaster::mode.height, 320);
    EXPECT_TRUE(GLMaster::emuIsGlThread());
    EXPECT_TRUE(m_display->events.empty()) << "no message box";
}

TEST_F(GLMasterDisplayTest, FailedStartWarnsOnceAndLeavesOpenGlOffForTheRun) {
    // One failing start: whether a display layer exists, whether the mouse is grabbed, and the
    // events the fake display must have seen, in order.
    struct Case {
        const char* what;
        bool withDisplay;
        bool grabbed;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"context refused", true, false, {kAdvice}},
        {"context refused, mouse grabbed", true, true, {"grab off", kAdvice, "grab on"}},
        {"no display layer at all", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp and TearDown are called by hand for every case, because each needs a new fake
        // display and fresh static state after the failed start before it.
        SetUp();
        m_display->createFails = true;
        m_display->grabbed = c.grabbed;
        if (!c.withDisplay) {
            // Only GLMaster's reference is dropped. The fixture keeps its own, so the event list
            // can still be read below and must be empty.
            GLMaster::display.reset();
        }

        GLMaster::initialize();

        EXPECT_FALSE(GLMaster::initialized);
        EXPECT_FALSE(GLMaster::enabled) << "the run goes on in software";
        // With a grabbed mouse the grab is released before the box and taken back after it.
        // Without a grab the advice is the sole event.
        EXPECT_EQ(m_display->events, c.events);
        EXPECT_TRUE(printed("OGL Error"));
        const Calls calls = m_recorder.take();
        // rfind with position 0 tests for the prefix, so glu calls count as OpenGL too, while the
        // display.* lines are let through.
        EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("gl", 0) == 0;
        })) << "no OpenGL call without a context";
        // Nothing is drawn or made afterwards.
        GLMaster::fillRect(0, 0, 10, 10);
        // After the failed start a texture request returns null, so callers have to expect that,
        // and the fill above must leave no trace in the recorder.
        EXPECT_EQ(GLMaster::createTexture(4, 4), nullptr);
        EXPECT_TRUE(m_recorder.take().empty());
        TearDown();
    }
}

TEST_F(GLMasterDisplayTest, PresentStepShowsTheFrameAndStartsTheNextOneWhiteAndUnclipped) {
    start();
    // A narrow clip is set first, so the width of 240 checked below can only come from the present
    // step.
    GLMaster::setClip(5, 5, 10, 10);
    m_recorder.clear();

    GLMaster::mainLoopTick();

    // The clip is opened before the update and the clear. glClear is limited by the scissor, so
    // with the 10 by 10 clip still set, most of the old frame would stay on the canvas.
    EXPECT_THAT(m_recorder.take(), ElementsAreArray(kClipAll + kUpdate + kClear + kClipAll));
    EXPECT_EQ(GLMaster::getClipWidth(), 240);
    EXPECT_FALSE(EmulatorState::emuForceExit);
}

TEST_F(GLMasterDisplayTest, CloseRequestSeenByThePresentStepEndsTheRun) {
    start();
    m_display->closeRequested = true;

    GLMaster::mainLoopTick();

    // The close request is handled instead of presenting: the display is destroyed, and neither an
    // update nor a clear is recorded.
    EXPECT_THAT(m_recorder.take(), ElementsAre("display.destroy()"));
    EXPECT_FALSE(GLMaster::initialized);
    EXPECT_TRUE(EmulatorState::emuForceExit);
    GLMaster::mainLoopTick();
    EXPECT_TRUE(m_recorder.take().empty()) << "nothing after the end";
}

// A host that counts the repaints the present step asks for.
class CountingHost : public kxemu::HostServices {
public:
    // The object registers itself as the current host and withdraws in its destructor. Copying is
    // deleted because a copy would not have registered its own address, yet would withdraw on
    // destruction.
    CountingHost() { emuSetCurrent(this); }
    ~CountingHost() override { emuClearCurrent(this); }
    CountingHost(const CountingHost&) = delete;
    CountingHost& operator=(const CountingHost&) = delete;
    void makeMIDletRepaint() override { ++repaints; }
    void setdownWindow() override {}
    void setupWindow(bool) override {}
    int repaints = 0;
};

TEST_F(GLMasterDisplayTest, HiddenWindowIsRepaintedOnlyWhenDirtyAndStillPresented) {
    start();
    // Created after start(), so repaints asked for during the start are not counted.
    CountingHost host;
    m_display->visible = false;

    GLMaster::mainLoopTick();
    EXPECT_EQ(host.repaints, 0) << "clean";
    m_display->dirty = true;
    GLMaster::mainLoopTick();
    EXPECT_EQ(host.repaints, 1) << "dirty";

    const Calls calls = m_recorder.take();
    // Both ticks update the display, the clean one as well. Being hidden and clean skips the
    // repaint but not the present.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "display.update()"), 2);
}

TEST_F(GLMasterDisplayTest, FullScreenSwitchClearsAroundTheChangeOnlyWhenItChanges) {
    start();
    const Calls flushed = {"glClear(GL_COLOR_BUFFER_BIT)", "glFlush()", "display.update()"};

    // The display starts windowed, so asking for windowed mode changes nothing and must not record
    // any call.
    GLMaster::toggleFullScreen(false);
    EXPECT_TRUE(m_recorder.take().empty());

    GLMaster::toggleFullScreen(true);
    // A real switch clears, flushes and updates on each side of the change, so the screen is white
    // both before and after it.
    EXPECT_THAT(m_recorder.take(),
                ElementsAreArray(flushed + Calls{"display.setFullscreen(true)"} + flushed));
    EXPECT_TRUE(GLMaster::fullScreenEnabled);

    GLMaster::toggleFullScreen(false);
    EXPECT_THAT(m_recorder.take(),
                ElementsAreArray(flushed + Calls{"display.setFullscreen(false)"} + flushed));
}

// No start() here: the box works before OpenGL is initialized. The fake logs title and text joined
// by a colon, so a null title leaves ": text" and a null text leaves "title: ".
TEST_F(GLMasterDisplayTest, AlertShowsEmptyTextsForNullAndRestoresTheGrab) {
    m_display->grabbed = true;
    GLMaster::alert(nullptr, "text");
    GLMaster::alert("title", nullptr);
    EXPECT_THAT(m_display->events,
                ElementsAre("grab off", ": text", "grab on", "grab off", "title: ", "grab on"));
    EXPECT_TRUE(m_display->grabbed);
}

} // namespace
