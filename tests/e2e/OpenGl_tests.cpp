// OpenGL mode (-3d) end to end: Coral Leap drawn with OpenGL on llvmpipe beside the same run
// in software, and a start whose OpenGL context cannot be made, which goes on in software.
#include "support/Png.h"
#include "support/Runs.h"

#include <algorithm>
#include <cstdlib>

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

int channelDistance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) {
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF)));
    }
    return most;
}

// Whether `colour` is within one level at (x, y) of `in` or one of its eight neighbours.
bool withinOnePixel(const Png& in, int x, int y, std::uint32_t colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < in.width && ny < in.height &&
                channelDistance(in.rgb[static_cast<std::size_t>(ny) * in.width + nx], colour) <=
                    1) {
                return true;
            }
        }
    }
    return false;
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
    int different = 0;
    int displaced = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * a.width + x;
            if (a.rgb[i] == b.rgb[i]) {
                continue;
            }
            ++different;
            if (!withinOnePixel(b, x, y, a.rgb[i]) || !withinOnePixel(a, x, y, b.rgb[i])) {
                ++displaced;
            }
        }
    }
    // The bubbles rise with the clock, so the two runs may see them a pixel apart.
    EXPECT_LE(different, a.width * a.height / 100);
    EXPECT_LE(displaced, a.width * a.height / 100);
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
