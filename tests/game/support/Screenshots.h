// Headless runs of the game executable with an input script, and the screenshots they leave
// in Screenshots/, decoded so a test can count and locate the pixels of a colour.
#pragma once

#include "java/lang.h"
#include "support/Process.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kxgame {

// A rectangle of screen rows [top, bottom) and columns [left, right).
struct Area {
    jint top = 0;
    jint bottom = 0;
    jint left = 0;
    jint right = 1 << 30;
};

// The columns and rows where pixels of some colours were found; empty when none were.
struct Extent {
    jint left = 0;
    jint right = -1; // inclusive
    jint top = 0;
    jint bottom = -1; // inclusive
    bool empty() const { return right < left; }
    jint centreX() const { return (left + right) / 2; }
    jint centreY() const { return (top + bottom) / 2; }
};

// A screenshot's pixels, opaque RGB.
struct Shot {
    jint width = 0;
    jint height = 0;
    std::vector<jint> rgb;

    // Pixels of exactly `colour` inside rows [top, bottom) and columns [left, right).
    jint count(jint colour, jint top, jint bottom, jint left = 0, jint right = 1 << 30) const;
    // Where pixels of any of `colours` lie inside `area`.
    Extent extent(const std::vector<jint>& colours, const Area& area) const;
    // The tops of the runs of rows inside `area` that hold `colour`, top to bottom.
    std::vector<jint> bands(jint colour, const Area& area) const;
};

std::string fileText(const std::filesystem::path& path);

// The screenshots of a run in `dir`, in the order they were taken.
std::vector<Shot> screenshots(const kxtest::ScratchDir& dir);

// Runs the game headless in `dir` on a width x height screen with the input script `script`,
// screenshots at `frames` and the run ending after `lastFrame`; `hostOptions` go on the
// command line after those (another MIDlet class, -3d).
kxtest::RunResult play(const kxtest::ScratchDir& dir, jint width, jint height,
                       const std::string& script, const std::string& frames, jint lastFrame,
                       const std::vector<std::string>& hostOptions = {});

// The run ended by itself, with status 0 and no exception reported.
void expectCleanEnd(const kxtest::RunResult& run);

} // namespace kxgame
