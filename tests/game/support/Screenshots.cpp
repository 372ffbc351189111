// Decodes screenshots with the host's own PNG reader, so the test sees what a player's
// screenshot holds.
#include "support/Screenshots.h"

#include "midp/lcdui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace kxgame {

namespace fs = std::filesystem;

namespace {

Shot decode(const fs::path& path) {
    const std::string bytes = fileText(path);
    java::lang::Array<jbyte> data(static_cast<jint>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), data.begin());
    const auto image =
        javax::microedition::lcdui::Image::createImage(data, 0, static_cast<jint>(bytes.size()));
    Shot shot;
    shot.width = image->getWidth();
    shot.height = image->getHeight();
    // getRGB fills this row by row with a scan length of shot.width, so pixel (x, y) sits at y *
    // width + x, the index forEachPixel uses.
    java::lang::Array<jint> pixels(shot.width * shot.height);
    image->getRGB(pixels, 0, shot.width, 0, 0, shot.width, shot.height);
    shot.rgb.assign(pixels.begin(), pixels.end());
    return shot;
}

// Calls `visit(x, y, rgb)` for every pixel of `area` that lies on the shot.
template <typename Visit> void forEachPixel(const Shot& shot, const Area& area, Visit visit) {
    // Clamping lets callers pass open-ended areas, such as the default right edge of 1 << 30. An
    // area wholly off the shot, or with its edges reversed, visits nothing.
    for (jint y = std::max(area.top, 0); y < std::min(area.bottom, shot.height); ++y) {
        for (jint x = std::max(area.left, 0); x < std::min(area.right, shot.width); ++x) {
            const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) +
                            static_cast<std::size_t>(x);
            // getRGB puts alpha in the top byte, so opaque red arrives as 0xFFFF0000 and is
            // visited as 0xFF0000. Colours to look for must therefore have a zero top byte, or
            // they match nothing.
            visit(x, y, shot.rgb[at] & 0xFFFFFF);
        }
    }
}

} // namespace

jint Shot::count(jint colour, jint top, jint bottom, jint left, jint right) const {
    jint found = 0;
    forEachPixel(*this, Area{top, bottom, left, right}, [&](jint, jint, jint rgb) {
        if (rgb == colour) {
            ++found;
        }
    });
    return found;
}

Extent Shot::extent(const std::vector<jint>& colours, const Area& area) const {
    // Starts inside out, so the first match sets all four edges and no match leaves right below
    // left, which is what empty() tests. The order here is left, right, top, bottom, while Area
    // begins with top and bottom.
    Extent extent{width, -1, height, -1};
    forEachPixel(*this, area, [&](jint x, jint y, jint rgb) {
        if (std::find(colours.begin(), colours.end(), rgb) != colours.end()) {
            extent.left = std::min(extent.left, x);
            extent.right = std::max(extent.right, x);
            extent.top = std::min(extent.top, y);
            extent.bottom = std::max(extent.bottom, y);
        }
    });
    return extent;
}

// Tests one row at a time and notes a top only where a row with the colour follows one without.
// Text on rows 100 to 106 and 116 to 122 gives {100, 116}; a single row without the colour inside
// a letter line would split it in two.
std::vector<jint> Shot::bands(jint colour, const Area& area) const {
    std::vector<jint> tops;
    bool inBand = false;
    for (jint y = std::max(area.top, 0); y < std::min(area.bottom, height); ++y) {
        const bool found = count(colour, y, y + 1, area.left, area.right) > 0;
        if (found && !inBand) {
            tops.push_back(y);
        }
        inBand = found;
    }
    return tops;
}

// A file that can't be opened gives an empty string, not an error, so a search in the result
// simply finds nothing.
std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<Shot> screenshots(const kxtest::ScratchDir& dir) {
    std::vector<fs::path> files;
    if (fs::exists(dir.path() / "Screenshots")) {
        for (const auto& entry : fs::directory_iterator(dir.path() / "Screenshots")) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order. Sorting compares the paths as text, so the shots are
    // in the order taken only as long as the file names sort that way.
    std::sort(files.begin(), files.end());
    std::vector<Shot> shots;
    shots.reserve(files.size());
    for (const fs::path& file : files) {
        shots.push_back(decode(file));
    }
    return shots;
}

kxtest::RunResult play(const kxtest::ScratchDir& dir, jint width, jint height,
                       const std::string& script, const std::string& frames, jint lastFrame,
                       const std::vector<std::string>& hostOptions) {
    // A test may play twice in one directory; shots left from the first run would be counted with
    // the second's.
    fs::remove_all(dir.path() / "Screenshots");
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game starts.
    std::ofstream(dir.path() / "script.txt") << script;
    kxtest::RunOptions options;
    // The script is passed by bare name and screenshots are read from this directory, so the game
    // has to run in it.
    options.workingDirectory = dir.path();
    options.terminateAfter = std::chrono::seconds(60);
    std::vector<std::string> arguments{"-headless",
                                       "-canvas",
                                       std::to_string(width),
                                       std::to_string(height),
                                       "-input",
                                       "script.txt",
                                       "-screenshots",
                                       frames,
                                       "-frames",
                                       std::to_string(lastFrame)};
    arguments.insert(arguments.end(), hostOptions.begin(), hostOptions.end());
    return kxtest::runProcess(KX_GAME_EXE, arguments, options);
}

void expectCleanEnd(const kxtest::RunResult& run) {
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_FALSE(run.terminated);
    EXPECT_EQ(run.err.find("Exception"), std::string::npos) << run.err;
}

} // namespace kxgame
