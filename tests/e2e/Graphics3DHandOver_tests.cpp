// The 3D API drawn from a game thread: with -3d the calls run on the thread that owns the
// OpenGL context, in order with the 2D calls around them, and show as they do in software.
#include "support/Png.h"
#include "support/Runs.h"

using namespace kxtest;

namespace {

constexpr std::uint32_t kBackground = 0x204060;
constexpr std::uint32_t kSquare = 0xFF0000;
constexpr std::uint32_t kOnTop = 0x00FF00;

// OpenGL mode divides colour components by 256, so 0xFF shows as 0xFE.
bool withinOneLevel(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int difference =
            static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (difference < -1 || difference > 1) {
            return false;
        }
    }
    return true;
}

struct Spot {
    const char* what;
    int x, y;
    std::uint32_t colour;
};

// The square covers the middle two thirds of the width and half of the height of 240 × 320.
constexpr Spot kSpots[] = {
    {"the square's middle", 120, 160, kSquare},
    {"inside its top-left corner", 42, 82, kSquare},
    {"inside its bottom-right corner", 197, 237, kSquare},
    {"the 2D fill left of it", 30, 160, kBackground},
    {"the 2D fill above it", 120, 70, kBackground},
    {"the 2D fill below it", 120, 250, kBackground},
    {"the 2D drawn after it", 5, 5, kOnTop},
};

} // namespace

TEST(OpenGlHandOver, AMeshDrawnFromAGameThreadShowsInBothModes) {
    for (const bool opengl : {false, true}) {
        SCOPED_TRACE(opengl ? "-3d" : "software");
        ScratchDir dir;
        std::vector<std::string> args{"-MIDletClass",
                                      "GameThread3D",
                                      "-canvas",
                                      "240",
                                      "320",
                                      "-screenshots",
                                      "6",
                                      "-frames",
                                      "8"};
        if (opengl) {
            args.push_back("-3d");
        }
        const RunResult run = runHeadless(kProbeHost, args, dir);
        ASSERT_TRUE(run.exited) << run.out << run.err;
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("OGL Error"), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find("3D drawing disabled"), std::string::npos) << run.err;
        expectNoSanitizerReport(run);

        const Png shot = readPng(dir.path() / "Screenshots" / "shot_00.png");
        ASSERT_EQ(shot.width, 240) << run.out << run.err;
        ASSERT_EQ(shot.height, 320);
        for (const Spot& spot : kSpots) {
            const std::uint32_t seen = shot.rgb[static_cast<std::size_t>(spot.y) * 240 + spot.x];
            EXPECT_TRUE(withinOneLevel(seen, spot.colour))
                << spot.what << " at (" << spot.x << ", " << spot.y << "): " << std::hex << seen;
        }
    }
}
