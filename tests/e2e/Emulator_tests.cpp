// The emulator thread, main loop and frame hand-over of the real host, run headless: exit
// statuses, notifyDestroyed, callSerially, the frame cap, and the pixels the window shows.
#include "support/Runs.h"

#include <fstream>
#include <regex>

using namespace kxtest;

TEST(Emulator, UnknownClassExitsWithMinusTwo) {
    ScratchDir dir;
    const RunResult run = runHeadless(kGame, {"-MIDletClass", "NoSuchGame"}, dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, kStatusClassNotFound);
    EXPECT_TRUE(run.outHasLine("Launching class: NoSuchGame")) << run.out;
    EXPECT_NE(run.err.find("java.lang.ClassNotFoundException: NoSuchGame"), std::string::npos)
        << run.err;
    // The log line is written only while a MIDlet runs with -debug: silent here.
    EXPECT_EQ(run.out.find("Class not found"), std::string::npos) << run.out;
    expectNoSanitizerReport(run);
}

TEST(Emulator, StartFailuresExitWithMinusThree) {
    struct Case {
        const char* className;
        const char* error;
    };
    for (const Case& c :
         {Case{"NotAMIDlet", "java.lang.ClassCastException: NotAMIDlet cannot be cast to "
                             "javax.microedition.midlet.MIDlet"},
          Case{"ThrowingStart", "java.lang.RuntimeException: startApp failed on purpose"}}) {
        ScratchDir dir;
        const RunResult run = runHeadless(kProbeHost, {"-MIDletClass", c.className, "-debug"}, dir);
        ASSERT_TRUE(run.exited) << c.className;
        EXPECT_EQ(run.exitStatus, kStatusStartFailed) << c.className;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("Error opening Class"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("MIDlet Stopped!"), std::string::npos) << run.out;
        expectNoSanitizerReport(run);
    }
}

TEST(Emulator, NotifyDestroyedDuringStartAppIsForgottenAndLaterEndsTheRun) {
    ScratchDir dir;
    const RunResult run = runHeadless(kProbeHost, {"-MIDletClass", "DestroyDuringStart"}, dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = run.outLines();
    const auto still = std::find(lines.begin(), lines.end(), "probe: still running after startApp");
    const auto stopped = std::find(lines.begin(), lines.end(), "MIDlet Stopped!");
    ASSERT_NE(still, lines.end()) << run.out;
    ASSERT_NE(stopped, lines.end()) << run.out;
    EXPECT_LT(still, stopped);

    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.out, match, std::regex("notifyDestroyed at (\\d+)")));
    const std::chrono::steady_clock::time_point notified{
        std::chrono::nanoseconds(std::stoll(match[1]))};
    const auto latency =
        std::chrono::duration_cast<std::chrono::milliseconds>(run.endedAt - notified);
    RecordProperty("exit_latency_ms", static_cast<int>(latency.count()));
    // The loop looks every millisecond; a generous bound that only a lost request misses.
    EXPECT_LT(latency.count(), 1000);
    expectNoSanitizerReport(run);
}

TEST(Emulator, OnlyTheLastCallSeriallyBetweenIterationsRuns) {
    ScratchDir dir;
    const RunResult run = runHeadless(kProbeHost, {"-MIDletClass", "SeriallyTwice"}, dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_FALSE(run.outHasLine("probe: task A ran")) << run.out;
    EXPECT_TRUE(run.outHasLine("probe: task B ran")) << run.out;
    EXPECT_FALSE(run.outHasLine("probe: task C ran")) << run.out;
    EXPECT_TRUE(run.outHasLine("probe: task D ran")) << run.out;
    expectNoSanitizerReport(run);
}

TEST(Emulator, FrameCapSpacesFrames) {
    struct Case {
        const char* maxFPS;
        long long spacingMs;
    };
    for (const Case& c : {Case{"25", 40}, Case{"7", 142}}) {
        ScratchDir dir;
        const RunResult run = runHeadless(
            kProbeHost, {"-canvas", "64", "64", "-maxFPS", c.maxFPS, "-MIDletClass", "PacedFrames"},
            dir);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        std::vector<long long> times;
        const std::regex frame("probe: frame \\d+ at (\\d+)");
        for (const std::string& line : run.outLines()) {
            std::smatch match;
            if (std::regex_match(line, match, frame)) {
                times.push_back(std::stoll(match[1]));
            }
        }
        ASSERT_EQ(times.size(), 8u) << run.out;
        // The probe stamps a frame after repaint() returns, a little after the cap let it
        // go; a busy machine can hold the thread up there for a few milliseconds, which
        // moves one stamp, never the pace. So the span of all frames is held to the cap
        // closely and each gap only loosely: uncapped, a gap is about a millisecond.
        const long long spacing = c.spacingMs * 1'000'000;
        const long long slack = spacing / 2;
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], spacing - slack)
                << "frames " << i - 1 << " and " << i << " at maxFPS " << c.maxFPS;
        }
        const auto gaps = static_cast<long long>(times.size() - 1);
        EXPECT_GE(times.back() - times.front(), gaps * spacing - slack)
            << "eight frames at maxFPS " << c.maxFPS;
        expectNoSanitizerReport(run);
    }
}

namespace {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

Pixels readDump(const std::filesystem::path& path) {
    Pixels pixels;
    std::ifstream in(path, std::ios::binary);
    std::int32_t size[2] = {0, 0};
    in.read(reinterpret_cast<char*>(size), sizeof size);
    pixels.width = size[0];
    pixels.height = size[1];
    pixels.argb.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    in.read(reinterpret_cast<char*>(pixels.argb.data()),
            static_cast<std::streamsize>(pixels.argb.size() * 4));
    if (!in) {
        pixels.width = pixels.height = 0;
    }
    return pixels;
}

// The colour the probe paints at canvas pixel (x, y), opaque.
std::uint32_t pattern(int x, int y) {
    return 0xFF000000u | ((x & 0xFF) << 16) | ((y & 0xFF) << 8) | ((x >> 8) << 4) | (y >> 8);
}

} // namespace

class ZoomedWindow : public testing::TestWithParam<int> {};

TEST_P(ZoomedWindow, EachCanvasPixelIsAZoomByZoomBlock) {
    const int zoom = GetParam();
    ScratchDir dir;
    RunOptions options;
    options.environment = {{"KX_E2E_ZOOM", std::to_string(zoom)}};
    const RunResult run = runHeadless(
        kProbeHost, {"-canvas", "240", "320", "-MIDletClass", "ZoomProbe"}, dir, options);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const Pixels window = readDump(dir.path() / "window.argb");
    ASSERT_EQ(window.width, 240 * zoom) << run.out;
    ASSERT_EQ(window.height, 320 * zoom) << run.out;
    int wrong = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            if (window.at(x, y) != pattern(x / zoom, y / zoom) && ++wrong <= 5) {
                ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << std::hex
                              << window.at(x, y) << ", canvas pixel (" << std::dec << x / zoom
                              << ", " << y / zoom << ") is " << std::hex
                              << pattern(x / zoom, y / zoom);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    expectNoSanitizerReport(run);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ZoomedWindow, testing::Values(1, 2, 3));

// Without saved settings the host starts full screen at zoom 1, whatever -zoom said: the
// canvas sits unscaled in the top-left corner of the display and the rest is black.
TEST(Emulator, FirstRunIsFullScreenAtZoomOne) {
    ScratchDir dir;
    const RunResult run = runHeadless(
        kProbeHost, {"-canvas", "240", "320", "-zoom", "2", "-MIDletClass", "FullScreenProbe"},
        dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.outHasLine("Zoom: x2")) << run.out;
    EXPECT_TRUE(run.outHasLine("probe: full screen 1 zoom 1")) << run.out;
    const Pixels window = readDump(dir.path() / "window.argb");
    ASSERT_GE(window.width, 240);
    ASSERT_GE(window.height, 320);
    int wrong = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const std::uint32_t expected = (x < 240 && y < 320) ? pattern(x, y) : 0xFF000000u;
            wrong += window.at(x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
    expectNoSanitizerReport(run);
}

TEST(Emulator, FramesOptionEndsTheRunAfterThatManyFrames) {
    ScratchDir dir;
    const RunResult run = runHeadless(kGame, {"-canvas", "240", "320", "-frames", "5"}, dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_FALSE(run.terminated);
    expectNoSanitizerReport(run);
}

// Closing the window (SIGTERM arrives as a close request) while the game draws: destroyApp(true)
// runs, the main loop ends and the run ends with status 0.
TEST(Emulator, ClosingTheWindowEndsTheRun) {
    ScratchDir dir;
    RunOptions options;
    options.terminateOnOutput = "probe: looping";
    const RunResult run =
        runHeadless(kProbeHost, {"-canvas", "64", "64", "-MIDletClass", "Looper"}, dir, options);
    EXPECT_TRUE(run.terminated);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.outHasLine("probe: destroyApp(true)")) << run.out;
    EXPECT_TRUE(run.outHasLine("MIDlet Stopped!")) << run.out;
    expectNoSanitizerReport(run);
}

// A destroyApp that never returns cannot keep a closed window's process alive.
TEST(Emulator, ClosingTheWindowEndsTheRunEvenWhenDestroyAppHangs) {
    ScratchDir dir;
    RunOptions options;
    options.terminateOnOutput = "probe: looping";
    const RunResult run = runHeadless(
        kProbeHost, {"-canvas", "64", "64", "-MIDletClass", "StuckLooper"}, dir, options);
    EXPECT_TRUE(run.terminated);
    ASSERT_TRUE(run.exited) << "still running after SIGTERM";
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.outHasLine("probe: destroyApp(true)")) << run.out;
    expectNoSanitizerReport(run);
}
