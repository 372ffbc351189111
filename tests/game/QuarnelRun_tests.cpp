// The real executable runs the 3D showcase (-MIDletClass Quarnel) headless, in software mode
// and with -3d, from input scripts; the screenshots are checked for what a viewer must see:
// the eel and the jellyfish of the reef scene in view, the scene moving between two frames,
// the overlay lettering, and the camera turning with keys and drags and coming back on fire.
#include "game/quarnel/Overlay.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kxgame::Area;
using kxgame::Shot;
using kxtest::RunResult;
using kxtest::ScratchDir;

constexpr jint kWidth = 240;
constexpr jint kHeight = 320;
// The scene, between the overlay's top and bottom lines.
constexpr Area kSceneArea{20, kHeight - 20, 0, kWidth};

using ColourTest = std::function<bool(jint red, jint green, jint blue)>;

// The eel's skin, lit or in shade: strongly orange, never the pale sand or the blue sea.
bool eelOrange(jint red, jint green, jint blue) {
    return red > 120 && red - green > 60 && green > blue && blue < 90;
}

// The jellyfish: pink, red and blue well above green.
bool jellyPink(jint red, jint green, jint blue) {
    return red > 110 && blue > 90 && red - green > 50 && blue - green > 30;
}

// The rocks' stone: grey with a violet tinge, green below red and blue (the sand is yellow,
// the sea blue-green).
bool rockGrey(jint red, jint green, jint blue) {
    return red > 40 && red < 170 && std::abs(red - blue) < 30 && green + 4 < red &&
           green + 4 < blue;
}

struct Blob {
    jint pixels = 0;
    jint centreX = 0;
    jint centreY = 0;
    jint left = 1 << 30;
    jint right = -1;

    jint width() const { return pixels > 0 ? right - left + 1 : 0; }
};

// How many pixels of `area` pass `test`, their mean position and their columns.
Blob blobOf(const Shot& shot, const ColourTest& test, const Area& area = kSceneArea) {
    Blob blob;
    jlong sumX = 0;
    jlong sumY = 0;
    for (jint y = area.top; y < area.bottom; ++y) {
        for (jint x = area.left; x < area.right; ++x) {
            const jint rgb = shot.rgb[static_cast<std::size_t>(y * shot.width + x)];
            if (test(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF)) {
                ++blob.pixels;
                sumX += x;
                sumY += y;
                blob.left = std::min(blob.left, x);
                blob.right = std::max(blob.right, x);
            }
        }
    }
    if (blob.pixels > 0) {
        blob.centreX = static_cast<jint>(sumX / blob.pixels);
        blob.centreY = static_cast<jint>(sumY / blob.pixels);
    }
    return blob;
}

jint differingPixels(const Shot& a, const Shot& b, const Area& area) {
    jint differing = 0;
    for (jint y = area.top; y < area.bottom; ++y) {
        for (jint x = area.left; x < area.right; ++x) {
            const auto at = static_cast<std::size_t>(y * a.width + x);
            differing += a.rgb[at] != b.rgb[at];
        }
    }
    return differing;
}

class QuarnelRun : public testing::TestWithParam<std::vector<std::string>> {
protected:
    void SetUp() override {
        fs::copy(KX_FONTS_DIR, m_dir.path() / "KorvexEmuFonts", fs::copy_options::recursive);
    }

    // Runs Quarnel in the mode under test and returns its screenshots.
    std::vector<Shot> run(const std::string& script, const std::string& frames, jint lastFrame) {
        std::vector<std::string> options{"-MIDletClass", "Quarnel"};
        options.insert(options.end(), GetParam().begin(), GetParam().end());
        const RunResult result =
            kxgame::play(m_dir, kWidth, kHeight, script, frames, lastFrame, options);
        kxgame::expectCleanEnd(result);
        EXPECT_EQ(result.err.find("Quarnel:"), std::string::npos) << result.err;
        std::vector<Shot> shots = kxgame::screenshots(m_dir);
        for (const Shot& shot : shots) {
            EXPECT_EQ(shot.width, kWidth);
            EXPECT_EQ(shot.height, kHeight);
        }
        return shots;
    }

    ScratchDir m_dir;
};

TEST_P(QuarnelRun, TheReefIsInViewAndMovesUnderTheOverlay) {
    const std::vector<Shot> shots = run("# nobody touches anything\n", "40,70,100", 101);
    ASSERT_EQ(shots.size(), 3u);
    for (const Shot& shot : shots) {
        // The eel lies across the middle of the screen, the jellyfish floats up to its right.
        const Blob eel = blobOf(shot, eelOrange);
        EXPECT_GT(eel.pixels, 800);
        EXPECT_NEAR(eel.centreX, kWidth / 2, kWidth / 5);
        EXPECT_NEAR(eel.centreY, kHeight / 2, kHeight / 5);
        const Blob jelly = blobOf(shot, jellyPink);
        EXPECT_GT(jelly.pixels, 300);
        EXPECT_GT(jelly.centreX, eel.centreX);
        EXPECT_LT(jelly.centreY, eel.centreY);

        // The overlay: the name at the top left, the frame rate at the top right, the hint
        // along the bottom, each in its own colour.
        EXPECT_GT(shot.count(Overlay::NAME_COLOUR, 0, 20, 0, kWidth / 2), 40);
        EXPECT_GT(shot.count(Overlay::RATE_COLOUR, 0, 16, kWidth / 2, kWidth), 15);
        EXPECT_GT(shot.count(Overlay::HINT_COLOUR, kHeight - 16, kHeight), 60);
        EXPECT_EQ(shot.count(Overlay::PROBLEM_COLOUR, 0, kHeight), 0);
    }
    // Between the frames the eel has swum and the jellyfish pulsed and bobbed. The scene
    // repeats every 3.2 s, so on a slow machine one gap of 30 frames could come close to a
    // whole repeat; two such gaps in a row cannot.
    EXPECT_GT(std::max(differingPixels(shots[0], shots[1], kSceneArea),
                       differingPixels(shots[1], shots[2], kSceneArea)),
              1000);
}

TEST_P(QuarnelRun, KeysAndDragsTurnTheCameraAndFirePutsItBack) {
    // Right held for 35 frames turns the camera 70 degrees round the reef; fire puts it back;
    // a drag of 140 pixels to the left turns it the same 70 degrees. The rocks, which do not
    // move, show where the camera is.
    const std::string script = "30 key-press Right\n"
                               "65 key-release Right\n"
                               "75 key Return\n"
                               "90 mouse-press 200 160\n"
                               "91 mouse-drag 160 160\n"
                               "92 mouse-drag 110 160\n"
                               "93 mouse-drag 60 160\n"
                               "94 mouse-release 60 160\n";
    const std::vector<Shot> shots = run(script, "29,70,85,100", 101);
    ASSERT_EQ(shots.size(), 4u);
    const Blob start = blobOf(shots[0], rockGrey);
    const Blob turned = blobOf(shots[1], rockGrey);
    const Blob reset = blobOf(shots[2], rockGrey);
    const Blob dragged = blobOf(shots[3], rockGrey);
    ASSERT_GT(start.pixels, 500);
    ASSERT_GT(reset.pixels, 500);

    const auto apart = [](const Blob& a, const Blob& b) {
        return std::hypot(a.centreX - b.centreX, a.centreY - b.centreY);
    };
    EXPECT_GT(apart(turned, start), 30.0);
    // Back where it started, up to the eel swimming past in front of a rock (the turn moved
    // the rocks about 65 pixels).
    EXPECT_LT(apart(reset, start), 10.0);
    // The drag turned it about as far the same way as the key did. Script events reach the
    // game through the window's queue, so on a slow machine the key may be seen held for a
    // few frames more or less than 35; a drag the wrong way or at twice the rate lands more
    // than 60 pixels off.
    EXPECT_GT(apart(dragged, reset), 30.0);
    EXPECT_LT(apart(dragged, turned), 24.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, QuarnelRun,
                         testing::Values(std::vector<std::string>{},
                                         std::vector<std::string>{"-3d"}),
                         [](const auto& info) {
                             return info.param.empty() ? std::string("Software")
                                                       : std::string("OpenGl");
                         });

} // namespace
