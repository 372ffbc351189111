// OpenGL mode (-3d) end to end: Coral Leap drawn with OpenGL on llvmpipe beside the same run
// in software, a simulated incoming call greying the screen in both modes, and a start whose
// OpenGL context cannot be made, which goes on in software.
#include "support/FrameCompare.h"
#include "support/Png.h"
#include "support/Runs.h"

#include <algorithm>
#include <fstream>

using namespace kxtest;

namespace {

// The title screen's frame: the menu is drawn and the first bubbles are up.
constexpr const char* kTitleFrame = "20";

RunResult runTitle(const ScratchDir& dir, std::vector<std::string> extra, RunOptions options = {}) {
    std::vector<std::string> args{"-canvas",   "240",     "320", "-screenshots",
                                  kTitleFrame, "-frames", "25"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runHeadless(kGame, args, dir, options);
}

} // namespace

TEST(OpenGl, CoralLeapTitleLooksTheSameWithAndWithoutOpenGl) {
    ScratchDir software;
    ScratchDir opengl;
    const RunResult softwareRun = runTitle(software, {});
    const RunResult openglRun = runTitle(opengl, {"-3d"});
    ASSERT_TRUE(softwareRun.exited && openglRun.exited);
    ASSERT_EQ(softwareRun.exitStatus, 0) << softwareRun.err;
    ASSERT_EQ(openglRun.exitStatus, 0) << openglRun.err;
    EXPECT_EQ(openglRun.out.find("OGL Error"), std::string::npos) << openglRun.out;
    expectNoSanitizerReport(openglRun);

    const Png a = readPng(software.path() / "Screenshots" / "shot_00.png");
    const Png b = readPng(opengl.path() / "Screenshots" / "shot_00.png");
    ASSERT_EQ(a.width, 240);
    ASSERT_EQ(b.width, 240);
    ASSERT_EQ(b.height, 320);
    ASSERT_EQ(a.height, 320);
    const FrameDifference difference = compareFrames(a.width, a.height, a.rgb, b.rgb);
    // The bubbles rise with the clock, so the two runs may see them a pixel apart.
    EXPECT_LE(difference.different, a.width * a.height / 100);
    EXPECT_LE(difference.displaced, a.width * a.height / 100);
    // The screenshot is the drawn frame: far from blank.
    EXPECT_GT(std::count_if(b.rgb.begin(), b.rgb.end(),
                            [](std::uint32_t pixel) { return pixel != 0xFFFFFFu; }),
              b.width * b.height / 2);
}

TEST(OpenGl, AnIncomingCallGreysTheWholeScreenInBothModes) {
    for (const bool opengl : {false, true}) {
        SCOPED_TRACE(opengl ? "-3d" : "software");
        ScratchDir dir;
        // I held from frame 10 to 30: the call lasts that long.
        std::ofstream(dir.path() / "call.txt") << "10 key-press I\n30 key-release I\n";
        std::vector<std::string> args{"-MIDletClass", "PhoneKeys", "-canvas",  "120",
                                      "160",          "-input",    "call.txt", "-screenshots",
                                      "5,20,40",      "-frames",   "45"};
        if (opengl) {
            args.push_back("-3d");
        }
        const RunResult run = runHeadless(kProbeHost, args, dir);
        ASSERT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        expectNoSanitizerReport(run);
        const char* const moments[] = {"before the call", "during the call", "after the call"};
        for (int i = 0; i < 3; ++i) {
            const Png shot =
                readPng(dir.path() / "Screenshots" / ("shot_0" + std::to_string(i) + ".png"));
            ASSERT_EQ(shot.width, 120) << moments[i];
            // OpenGL mode divides colour components by 256: a level off is the same colour.
            const std::uint32_t expected = i == 1 ? 0xAAAAAA : 0x204060;
            EXPECT_EQ(std::count_if(shot.rgb.begin(), shot.rgb.end(),
                                    [&](std::uint32_t pixel) {
                                        return channelDistance(pixel, expected) <= 1;
                                    }),
                      120 * 160)
                << moments[i];
        }
    }
}

TEST(OpenGl, StartWithoutAContextGoesOnInSoftware) {
    ScratchDir dir;
    RunOptions options;
    // SDL cannot load EGL: the window has no OpenGL, as on a machine without drivers.
    options.environment = {{"SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so"}};
    const RunResult run = runTitle(dir, {"-3d"}, options);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.outHasLine("OGL Error")) << run.out;
    EXPECT_NE((run.out + run.err).find("the window has no OpenGL"), std::string::npos) << run.err;
    const Png shot = readPng(dir.path() / "Screenshots" / "shot_00.png");
    ASSERT_EQ(shot.width, 240);
    EXPECT_GT(std::count_if(shot.rgb.begin(), shot.rgb.end(),
                            [](std::uint32_t pixel) { return pixel != 0xFFFFFFu; }),
              shot.width * shot.height / 2)
        << "drawn in software";
}
