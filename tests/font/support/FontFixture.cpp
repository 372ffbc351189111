/*
 * Gives each font test its own directory under the system's temporary one and makes that the
 * working directory, so the font files a test writes there are looked up first. The working
 * directory, handset name, loaded fonts and output sink outlive a single test, so SetUp saves or
 * resets them and TearDown undoes that. TestFont builds one tiny font as bytes and writes it
 * through the fixture. The two art helpers turn text into surfaces and back, so that expected and
 * drawn pixels can be compared and read.
 */
#include "font/support/FontFixture.h"

#include "font/support/PalettePng.h"
#include "host/Emulator.h"
#include "midp/lcdui/Font.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace kxemu::test {

using javax::microedition::lcdui::Font;

void FontFixture::SetUp() {
    m_previousDirectory = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running side by side apart, and the suite and test names
    // do the same for tests within one process.
    std::string name = "kx_font_" + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                       "_" + info->name();
    // Parameterised tests carry '/' in their names; left in, it would nest directories, and
    // TearDown would remove only the innermost one.
    std::replace(name.begin(), name.end(), '/', '_');
    m_directory = std::filesystem::temp_directory_path() / name;
    // create_directories accepts a directory that already exists, so files left by an earlier run
    // under the same name must go first.
    std::filesystem::remove_all(m_directory);
    std::filesystem::create_directories(m_directory);
    std::filesystem::current_path(m_directory);
    m_previousHandset = Emulator::emuHandsetFont;
    Font::emuReloadFonts();
    Emulator::setOutputSink([this](bool, const std::string& line) { m_lines.push_back(line); });
}

void FontFixture::TearDown() {
    // The sink captures this fixture, so it has to be replaced before the fixture is destroyed.
    Emulator::setOutputSink({});
    Font::emuReloadFonts();
    Emulator::emuHandsetFont = m_previousHandset;
    // Leave the directory before deleting it: some systems refuse to remove the current one, and
    // the next SetUp could not read a working directory that is gone.
    std::filesystem::current_path(m_previousDirectory);
    std::filesystem::remove_all(m_directory);
}

void FontFixture::useHandset(const std::string& id) {
    Emulator::emuHandsetFont = id;
    Font::emuReloadFonts();
}

void FontFixture::writeFile(const std::string& relativePath,
                            const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = m_directory / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::vector<std::uint8_t> TestFont::metrics() {
    // Sheet coordinates are stored shifted by 128: 8 becomes byte 136, which reads as -120 when
    // signed.
    const auto sheetCoordinate = [](int value) { return static_cast<std::uint8_t>(value - 128); };
    std::vector<std::uint8_t> records;
    const auto add = [&](int offsetX, int offsetY, int width, int height, int sheetX, int sheetY) {
        records.insert(records.end(),
                       {static_cast<std::uint8_t>(offsetX), static_cast<std::uint8_t>(offsetY),
                        static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height),
                        sheetCoordinate(sheetX), sheetCoordinate(sheetY)});
    };
    add(7, 0, 2, 11, 8, 0); // space
    // Records are found by position, six bytes for each code from 32, so the unused codes need
    // fillers: 'A' (65) is record 33 and starts at byte 198.
    for (int code = 33; code <= 64; ++code) {
        add(0, 0, 0, 0, 0, 0);
    }
    add(5, 1, 3, 4, 0, 0); // 'A'
    add(5, 0, 2, 3, 3, 0); // 'B'
    add(0, 0, 3, 4, 5, 0); // 'C'
    add(0, 0, 0, 4, 0, 0); // 'D'
    return records;
}

std::vector<std::uint8_t> TestFont::sheet() {
    // Palette: 0 transparent white, 1 black, 2 near-black (5, 15, 0), 3 dark grey (16, 16, 16),
    // 4 black at half alpha.
    const std::vector<std::uint32_t> palette{0x00FFFFFF, 0xFF000000, 0xFF050F00, 0xFF101010,
                                             0x80000000};
    const std::vector<std::string> art{
        "1113211100", //
        "1012310000", //
        "1110411000", //
        "1010010000", //
    };
    // The art inks only the top four rows; the other seven stay index 0, transparent.
    std::vector<std::uint8_t> indices(10 * 11, 0);
    for (int y = 0; y < static_cast<int>(art.size()); ++y) {
        for (int x = 0; x < 10; ++x) {
            indices[static_cast<std::size_t>(y) * 10 + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(
                    art[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] - '0');
        }
    }
    return makePalettePng(10, 11, palette, indices);
}

void TestFont::install(FontFixture& fixture, const std::string& id) {
    for (const char* name : {"small_plain", "small_bold", "medium_plain", "medium_bold",
                             "large_plain", "large_bold"}) {
        fixture.writeFile("KorvexEmuFonts/" + id + "/" + name + ".cor", metrics());
        fixture.writeFile("KorvexEmuFonts/" + id + "/" + name + ".png", sheet());
    }
}

platform::Surface surfaceFromArt(const std::vector<std::string>& rows,
                                 const std::map<char, std::uint32_t>& legend) {
    const int height = static_cast<int>(rows.size());
    // The first row sets the width, so later rows must be at least as long. No rows give a 0 x 0
    // surface.
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    platform::Surface surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // at() throws for a character missing from the legend, so a typing slip in the art
            // fails the test.
            surface.row(y)[x] =
                legend.at(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        }
    }
    return surface;
}

std::string artFromSurface(const platform::Surface& surface,
                           const std::map<char, std::uint32_t>& legend) {
    std::string art;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            char symbol = '?';
            // The search runs on after a match, so when two symbols share a colour the one later
            // in key order is used.
            for (const auto& [key, argb] : legend) {
                if (argb == surface.row(y)[x]) {
                    symbol = key;
                }
            }
            art += symbol;
        }
        art += '\n';
    }
    return art;
}

} // namespace kxemu::test
