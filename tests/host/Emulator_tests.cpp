// The host core on a recording window: screen buffer, window layout (full screen, display
// modes, zoom, rotation), showing frames, the -frames limit and window events.
#include "host/Emulator.h"
#include "host/GameInfo.h"
#include "midp/lcdui.h"
#include "support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <thread>

using javax::microedition::lcdui::Canvas;
using javax::microedition::lcdui::Graphics;
using kxemu::Emulator;
using kxemu::platform::DisplayMode;
using kxtest::RecordingWindow;

namespace {

// Counts its notifications and paints one colour (or throws, when told to).
class CountingCanvas : public Canvas {
public:
    int shown = 0;
    int hidden = 0;
    int painted = 0;
    bool failPaint = false;
    void paint(std::shared_ptr<Graphics> g) override {
        ++painted;
        g->setColor(0x123456);
        g->fillRect(0, 0, getWidth(), getHeight());
        // Thrown only after the fill, so a failed paint still leaves a recognisable colour in the
        // buffer.
        if (failPaint) {
            throw java::lang::IllegalStateException("paint failed on purpose");
        }
    }
    void showNotify() override { ++shown; }
    void hideNotify() override { ++hidden; }
};

// Each test drives a real Emulator on a RecordingWindow and reads the outcome from the window log,
// the collected output lines and Emulator's static state. The log is declared before the emulator
// because the window inside the emulator refers to it and has to be destroyed first.
class EmulatorCore : public testing::Test {
protected:
    RecordingWindow::Log window;
    std::unique_ptr<Emulator> emulator;
    std::vector<std::string> output;

    void SetUp() override {
        // The settings are static and outlive a test. The sizes and zoom are set after the reset
        // so that they hold whatever values it leaves.
        Emulator::emuResetState();
        Emulator::canvasWidth = 240;
        Emulator::canvasHeight = 320;
        Emulator::canvasZoom = 2;
        // The sink captures this fixture, so it has to be replaced before the fixture is
        // destroyed. It drops the flag that tells standard error from standard output.
        Emulator::setOutputSink([this](bool, const std::string& line) { output.push_back(line); });
        emulator = std::make_unique<Emulator>(std::make_unique<RecordingWindow>(window));
    }
    void TearDown() override {
        // The emulator goes first, while the sink can still take its last lines; the sink goes
        // next and the static state last.
        emulator.reset();
        Emulator::setOutputSink({});
        Emulator::emuResetState();
    }
    std::shared_ptr<CountingCanvas> startedCanvas() {
        auto canvas = std::make_shared<CountingCanvas>();
        // No explicit set is needed: construction through make_shared already made the canvas
        // current. The check guards the tests that rely on it.
        EXPECT_EQ(Emulator::canvas.get(), canvas);
        // Window events reach the canvas only once this flag is set.
        Emulator::emuMIDletStarted = true;
        return canvas;
    }
    // Makes the next window event count: more than 50 ms after the previous one.
    static void afterDebounce() { Emulator::eventTime = Emulator::eventTime - 100; }
};

TEST_F(EmulatorCore, EmuInitMakesAWhiteBufferAndPrefersFullScreenWithoutSettings) {
    emulator->emuInit();
    auto image = Emulator::doubleBufferImg.get();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 240);
    EXPECT_EQ(image->getHeight(), 320);
    EXPECT_EQ(image->emuRaster()->pixels()[0], 0xFFFFFFFFu);
    // The last index is 240 * 320 - 1 = 76799, so the two checks cover both ends of the buffer.
    EXPECT_EQ(image->emuRaster()->pixels()[240 * 320 - 1], 0xFFFFFFFFu);
    EXPECT_EQ(Emulator::doubleBufferGfx.get(), image->getGraphics());
    EXPECT_TRUE(Emulator::emuFullScreenEnabled);
    EXPECT_FALSE(Emulator::F11pressed) << "the preference is no switch";
}

TEST_F(EmulatorCore, FullScreenPicksTheBestOfferedDisplayModeAndZoomOne) {
    struct Case {
        std::vector<DisplayMode> offered;
        std::optional<int> chosenDepth; // none: the display keeps its mode
    };
    // The canvas is 240 x 320 and 800 x 600 is the mode taken in these cases, even when 1024 x 768
    // or a deeper 640 x 480 is offered. Among several 800 x 600 modes, depth 32 goes before 16,
    // and 16 before 8. In the fourth case 800 x 480 matches in width only, so no mode is chosen.
    const std::vector<Case> cases = {
        {{{1024, 768, 32}, {800, 600, 16}, {800, 600, 32}, {800, 600, 8}}, 32},
        {{{1024, 768, 32}, {800, 600, 8}, {800, 600, 16}}, 16},
        {{{800, 600, 8}, {640, 480, 32}}, 8},
        {{{1024, 768, 32}, {800, 480, 32}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        window.offeredModes = c.offered;
        Emulator::emuFullScreenEnabled = true;
        // Set again on each pass, because setupWindow brings the zoom down to 1 and a later case
        // would otherwise prove nothing.
        Emulator::canvasZoom = 3;
        emulator->setupWindow(false);
        EXPECT_TRUE(window.fullScreen);
        EXPECT_FALSE(window.decorated);
        EXPECT_EQ(Emulator::canvasZoom, 1);
        // An ASSERT, so that the test stops before it reads a mode that is not there.
        ASSERT_EQ(window.fullScreenMode.has_value(), c.chosenDepth.has_value());
        if (c.chosenDepth) {
            EXPECT_EQ(window.fullScreenMode->width, 800);
            EXPECT_EQ(window.fullScreenMode->height, 600);
            EXPECT_EQ(window.fullScreenMode->bitDepth, *c.chosenDepth);
        }
    }
}

TEST_F(EmulatorCore, WindowedLayoutSizesByZoomTitlesAndShowsTheBuffer) {
    emulator->emuInit();
    // emuInit has just preferred full screen, so this has to follow it.
    Emulator::emuFullScreenEnabled = false;
    Emulator::canvasZoom = 2;
    emulator->setupWindow(true); // the desktop host ignores the argument
    EXPECT_FALSE(window.fullScreen);
    EXPECT_TRUE(window.decorated);
    EXPECT_EQ(window.title, "KorvexEmu 240x320");
    // 240 * 2 = 480 wide and 320 * 2 = 640 high at zoom 2.
    EXPECT_EQ(window.contentWidth, 480);
    EXPECT_EQ(window.contentHeight, 640);
    // The layout shows the buffer once by itself and leaves no frame waiting.
    EXPECT_EQ(window.presents, 1);
    EXPECT_EQ(window.lastZoom, 2);
    EXPECT_FALSE(Emulator::emuMakePaint);
}

TEST_F(EmulatorCore, RotationSwapsTheCanvasAndRebuildsTheBuffer) {
    emulator->emuInit();
    Emulator::emuFullScreenEnabled = false;
    emulator->setupWindow(false);
    emulator->rotateWindow();
    EXPECT_EQ(Emulator::canvasWidth, 320);
    EXPECT_EQ(Emulator::canvasHeight, 240);
    EXPECT_TRUE(Emulator::emuCanvasRotated);
    // The buffer has to follow the swapped size, or drawing and window would disagree. At zoom 2
    // the content becomes 320 * 2 = 640 by 240 * 2 = 480.
    EXPECT_EQ(Emulator::doubleBufferImg.get()->getWidth(), 320);
    EXPECT_EQ(window.contentWidth, 640);
    EXPECT_EQ(window.contentHeight, 480);
    emulator->rotateWindow();
    EXPECT_FALSE(Emulator::emuCanvasRotated);
}

TEST_F(EmulatorCore, FullScreenRequestIsRecordedOnceUntilCarriedOut) {
    Emulator::emuFullScreenEnabled = true;
    emulator->setFullScreen(true);
    EXPECT_FALSE(Emulator::F11pressed) << "no change asked";
    emulator->setFullScreen(false);
    EXPECT_FALSE(Emulator::emuFullScreenEnabled);
    EXPECT_TRUE(Emulator::F11pressed);
    // F11pressed is still set, so this request is dropped and not queued: the setting stays at
    // false.
    emulator->setFullScreen(true);
    EXPECT_FALSE(Emulator::emuFullScreenEnabled) << "a second switch waits for the first";
}

TEST_F(EmulatorCore, UpdateShowsOnlyAWaitingFrameAndCountsFrames) {
    emulator->emuInit();
    Emulator::canvasZoom = 3;
    Emulator::emuMaxFrames = 2;
    // No frame is waiting, so this call neither presents nor counts towards the limit of 2.
    emulator->update();
    EXPECT_EQ(window.presents, 0);
    Emulator::emuMakePaint = true;
    emulator->update();
    EXPECT_EQ(window.presents, 1);
    EXPECT_EQ(window.lastZoom, 3);
    EXPECT_FALSE(Emulator::emuMakePaint);
    // Tests whether a status exists at all, not whether it is zero: the run must not have ended
    // after one frame.
    EXPECT_FALSE(window.exitStatus());
    Emulator::emuMakePaint = true;
    emulator->update();
    EXPECT_EQ(window.exitStatus(), 0) << "-frames 2 ends the run after the second frame";
}

TEST_F(EmulatorCore, RepaintOnTheWindowThreadPaintsAndShowsWithoutWaiting) {
    kxemu::GameInfo::set("Coral Leap", "Brennic");
    emulator->emuInit();
    auto canvas = startedCanvas();
    // The recording window counts the caller as the window thread, so the paint and the present
    // are both finished when repaint returns.
    canvas->repaint();
    EXPECT_EQ(canvas->painted, 1);
    EXPECT_EQ(window.presents, 1);
    // The colour was set without alpha; the buffer holds it as an opaque pixel, hence the leading
    // 0xFF.
    EXPECT_EQ(window.lastFrame.pixels()[0], 0xFF123456u);
    EXPECT_EQ(window.title, "Coral Leap") << "the game's name after its first frame";
    EXPECT_FALSE(Emulator::emuPaintRunning);
    // The game's name is process-wide, so it is cleared for the tests that follow.
    kxemu::GameInfo::set(nullptr, nullptr);
}

TEST_F(EmulatorCore, AGameWithoutATitleKeepsTheHostsTitle) {
    kxemu::GameInfo::set(nullptr, nullptr);
    emulator->emuInit();
    const std::string before = window.title;
    auto canvas = startedCanvas();
    canvas->repaint();
    EXPECT_EQ(window.presents, 1);
    EXPECT_EQ(window.title, before) << "no other game's name after the first frame";
}

TEST_F(EmulatorCore, APaintThatThrowsIsLoggedAndItsFrameStillShown) {
    emulator->emuInit();
    Emulator::emuShowDebugInfo = true;
    auto canvas = startedCanvas();
    canvas->failPaint = true;
    canvas->repaint();
    EXPECT_EQ(window.presents, 1);
    EXPECT_EQ(window.lastFrame.pixels()[0], 0xFF123456u);
    EXPECT_NE(std::find(output.begin(), output.end(), "[EMU *** Render Exception ***]"),
              output.end());
    // The flag has to drop on the exception path too, or the host would still count a paint as
    // running.
    EXPECT_FALSE(Emulator::emuPaintRunning);
}

TEST_F(EmulatorCore, RegionRepaintPaintsNothing) {
    emulator->emuInit();
    auto canvas = startedCanvas();
    // Unlike repaint without arguments, the overload with a region causes no paint and no frame.
    canvas->repaint(0, 0, 10, 10);
    EXPECT_EQ(canvas->painted, 0);
    EXPECT_EQ(window.presents, 0);
}

TEST_F(EmulatorCore, WindowEventsNotifyTheCanvasWithA50msDebounce) {
    auto canvas = startedCanvas();
    afterDebounce();
    emulator->windowEvent(206); // deactivated
    EXPECT_EQ(canvas->hidden, 1);
    // Losing activation and losing focus come close together here. Without the time limit the game
    // would be told twice that it is hidden.
    emulator->windowEvent(208); // focus lost right after: ignored
    EXPECT_EQ(canvas->hidden, 1);
    emulator->windowEvent(207); // still within 50 ms of the ignored one
    EXPECT_EQ(canvas->shown, 0);
    afterDebounce();
    emulator->windowEvent(205);
    EXPECT_EQ(canvas->shown, 1);
    afterDebounce();
    emulator->windowEvent(204);
    EXPECT_EQ(canvas->shown, 2);
    afterDebounce();
    emulator->windowEvent(200); // not an interruption
    // One hide and two shows make 3, so event 200 added neither.
    EXPECT_EQ(canvas->shown + canvas->hidden, 3);
}

TEST_F(EmulatorCore, DeactivationDuringAFullScreenSwitchIsNotAPause) {
    auto canvas = startedCanvas();
    // Set by hand to stand for a switch in progress. The deactivation must leave it set, because
    // the activation that follows is what clears it.
    Emulator::F11pressed = true;
    afterDebounce();
    emulator->windowEvent(206);
    EXPECT_EQ(canvas->hidden, 0);
    EXPECT_TRUE(Emulator::F11pressed);
    afterDebounce();
    emulator->windowEvent(205);
    EXPECT_FALSE(Emulator::F11pressed);
    // The canvas is told it is shown although it was never told it was hidden, so the two
    // notifications do not always come in pairs.
    EXPECT_EQ(canvas->shown, 1);
}

TEST_F(EmulatorCore, WindowEventsBeforeTheMIDletStartedAreIgnored) {
    // Made directly and not through startedCanvas, so the canvas is current while the started flag
    // stays clear.
    auto canvas = std::make_shared<CountingCanvas>();
    Emulator::canvas.get();
    afterDebounce();
    emulator->windowEvent(206);
    afterDebounce();
    emulator->windowEvent(205);
    EXPECT_EQ(canvas->hidden + canvas->shown, 0);
}

TEST_F(EmulatorCore, ClosingTheWindowWithoutAMainLoopEndsTheRunAfterTheCleanUp) {
    emulator->windowClosing();
    EXPECT_TRUE(Emulator::emuForceExit);
    {
        // The clean-up may write to the log from another thread, and the deadline has no locking
        // accessor of its own.
        std::lock_guard lock(window.exitMutex);
        EXPECT_EQ(window.exitDeadlineStatus, 0) << "a deadline in case the clean-up hangs";
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls with a limit of ten seconds, so a clean-up that hangs fails the test instead of
    // blocking it.
    while (!window.exitStatus() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(window.exitStatus(), 0);
    Emulator::emuForceExit = false;
}

} // namespace
