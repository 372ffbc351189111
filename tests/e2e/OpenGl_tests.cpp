// OpenGL mode (-3d) end to end: Coral Leap drawn with OpenGL on llvmpipe beside the same run
// in software, and a start whose OpenGL context cannot be made, which goes on in software.
#include "support/FrameCompare.h"
#include "support/Png.h"
#include "support/Runs.h"

#include <algorithm>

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
