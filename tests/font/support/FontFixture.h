// Font tests run in a fresh, empty working directory (the fonts look their files up there
// first) with the fonts forgotten before and after, and the host's output lines captured.
#pragma once

#include "java/lang.h"
#include "platform/raster/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kxemu::test {

class FontFixture : public ::testing::Test {
public:
    // Makes `id` the handset font and forgets the fonts, so the next use loads its files.
    void useHandset(const std::string& id);
    // Writes `bytes` to `relativePath` under the working directory, creating folders.
    void writeFile(const std::string& relativePath, const std::vector<std::uint8_t>& bytes);
    const std::vector<std::string>& outputLines() const { return m_lines; }

protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::filesystem::path m_previousDirectory;
    std::filesystem::path m_directory;
    java::lang::String m_previousHandset;
    std::vector<std::string> m_lines;
};

// The hand-made test font: a 10 x 11 glyph sheet and 37 metrics records (codes 32 to 68).
//   space: cell 2 x 11 on transparent sheet pixels (the font height is 11)
//   'A': 3 x 4 cell at sheet (0, 0), one row below the line top; a box with two holes
//   'B': 2 x 3 cell at sheet (3, 0): dark grey (kept), near-black and half-transparent black
//   'C': 3 x 4 cell at sheet (5, 0)
//   'D': width 0 (never drawn) over ink at sheet (0, 0)
//   codes 33 to 64: width 0
// Byte 0 of 'A', 'B' and of the space is 5 or 7 in the file: the loader clears it.
struct TestFont {
    static std::vector<std::uint8_t> metrics();
    static std::vector<std::uint8_t> sheet();
    // Writes the pair as all six fonts of handset `id` into the working directory.
    static void install(FontFixture& fixture, const std::string& id);
};

// A surface drawn from text art, one string per row, each character looked up in `legend`.
platform::Surface surfaceFromArt(const std::vector<std::string>& rows,
                                 const std::map<char, std::uint32_t>& legend);
// The surface as text art for failure messages ('?' for colours not in the legend).
std::string artFromSurface(const platform::Surface& surface,
                           const std::map<char, std::uint32_t>& legend);

} // namespace kxemu::test
