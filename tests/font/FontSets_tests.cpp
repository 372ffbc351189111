// The project's own font sets under fonts/KorvexEmuFonts: each of the five handsets' twelve
// files is in the format the fonts read, and measuring and drawing through Font shows the
// glyphs the sheets hold.
#include "midp/lcdui/Font.h"

#include "font/support/FontFixture.h"
#include "font/support/PalettePng.h"
#include "platform/raster/DrawContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using java::lang::String;
using javax::microedition::lcdui::Font;
using kxemu::platform::DrawContext;
using kxemu::platform::Surface;
using kxemu::test::FontFixture;
using kxemu::test::PaletteImage;
using kxemu::test::readPalettePng;

// Taken from the source tree through KX_SOURCE_DIR, so it does not depend on the working
// directory. Each test checks that it is a folder and skips itself when it is not.
const std::filesystem::path FONT_ROOT =
    std::filesystem::path(KX_SOURCE_DIR) / "fonts" / "KorvexEmuFonts";

// The stem names a pair of files, stem.cor with the metrics and stem.png with the sheet; style and
// size are the arguments that make Font::getFont choose the same pair.
struct FontName {
    const char* stem;
    jint style;
    jint size;
};
const std::vector<FontName> SIX{{"small_plain", Font::STYLE_PLAIN, Font::SIZE_SMALL},
                                {"small_bold", Font::STYLE_BOLD, Font::SIZE_SMALL},
                                {"medium_plain", Font::STYLE_PLAIN, Font::SIZE_MEDIUM},
                                {"medium_bold", Font::STYLE_BOLD, Font::SIZE_MEDIUM},
                                {"large_plain", Font::STYLE_PLAIN, Font::SIZE_LARGE},
                                {"large_bold", Font::STYLE_BOLD, Font::SIZE_LARGE}};

// A file that cannot be opened gives an empty vector, not an error, so callers must check the size
// before they index the result.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One metrics record as signed values.
struct Record {
    int offsetX, offsetY, width, height, sheetX, sheetY;
};
// Records are six bytes each and start at code 32, so 'A' (65) begins at byte 33 * 6 = 198. There
// is no bounds check: the code must be at least 32 and its record must be in the file.
Record recordOf(const std::vector<std::uint8_t>& cor, int code) {
    const std::size_t at = static_cast<std::size_t>(code - 32) * 6;
    const auto value = [&](std::size_t i) {
        return static_cast<int>(static_cast<std::int8_t>(cor[at + i]));
    };
    // The sheet position is stored minus 128 so that one signed byte spans a 256-pixel sheet: -128
    // means 0 and 127 means 255. The other four values are used as they are.
    return {value(0), value(1), value(2), value(3), value(4) + 128, value(5) + 128};
}

// A pixel counts as glyph when its palette entry is not fully transparent and every colour channel
// is below 16: 0xFF000000 counts, 0xFF101010 does not.
bool isGlyphPixel(const PaletteImage& sheet, int x, int y) {
    const std::uint32_t entry = sheet.palette.at(
        sheet.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(sheet.width) +
                      static_cast<std::size_t>(x)]);
    return (entry >> 24) != 0 && (entry & 0xF0F0F0u) == 0;
}

// The parameter is both the folder name below FONT_ROOT and the id given to useHandset, so the two
// must stay identical.
class FontSet : public FontFixture, public ::testing::WithParamInterface<const char*> {
protected:
    std::filesystem::path folder() const { return FONT_ROOT / GetParam(); }
};

TEST_P(FontSet, FilesAreInTheFormatTheFontsRead) {
    if (!std::filesystem::is_directory(FONT_ROOT)) {
        GTEST_SKIP() << "no font sets at " << FONT_ROOT;
    }
    for (const FontName& name : SIX) {
        SCOPED_TRACE(name.stem);
        const auto cor = readBytes(folder() / (std::string(name.stem) + ".cor"));
        const auto png = readBytes(folder() / (std::string(name.stem) + ".png"));
        // An ASSERT, since cor[3] and record 0 are read further down and need at least one whole
        // record.
        ASSERT_GE(cor.size(), 6u);
        EXPECT_EQ(cor.size() % 6, 0u);
        const PaletteImage sheet = readPalettePng(png);
        ASSERT_FALSE(sheet.indices.empty()) << "not an 8-bit palette PNG";
        // A glyph's sheet position is a single byte, 0 to 255, so a cell starting beyond 256
        // pixels could not be addressed.
        EXPECT_LE(sheet.width, 256);
        EXPECT_LE(sheet.height, 256);
        // Everything that is not glyph is fully transparent; glyph entries are opaque black.
        for (std::size_t i = 0; i < sheet.indices.size(); ++i) {
            const std::uint32_t entry = sheet.palette.at(sheet.indices[i]);
            ASSERT_TRUE(entry >> 24 == 0 || entry == 0xFF000000u) << std::hex << entry;
        }
        // Codes 32 to 255 make 224 records. The loop below follows the number found in the file,
        // so a wrong count is reported without reading past the end there.
        const int records = static_cast<int>(cor.size() / 6);
        EXPECT_EQ(records, 224) << "printable ASCII and Latin-1 up to code 255";
        for (int code = 32; code < 32 + records; ++code) {
            const Record r = recordOf(cor, code);
            SCOPED_TRACE("code " + std::to_string(code));
            // Font clears byte 0 of every metrics record once it has loaded a set, so any other
            // offset would be lost at run time.
            EXPECT_EQ(r.offsetX, 0);
            // Codes 127 to 159 are DEL and the C1 controls; they keep a record so that the codes
            // after them stay at their computed place, but its width is 0.
            if (code < 127 || code >= 160) {
                EXPECT_GT(r.width, 0);
            } else {
                EXPECT_EQ(r.width, 0) << "control characters have no glyph";
            }
            // A cell without area draws nothing, so its position does not matter and is not
            // checked.
            if (r.width > 0 && r.height > 0) {
                EXPECT_LE(r.sheetX + r.width, sheet.width);
                EXPECT_LE(r.sheetY + r.height, sheet.height);
                EXPECT_GE(r.offsetY, 0);
                // Byte 3 of the first record, the space's height, is also the line height that
                // getHeight reports.
                EXPECT_LE(r.offsetY + r.height, cor[3]) << "the cell lies within the line";
            }
        }
        // Visible characters have ink in their cell; the space has none.
        for (const int code : {int{'A'}, int{'g'}, int{'0'}, int{'?'}, 0xE9}) {
            // The codes cover a capital, a descender, a digit, punctuation and, with 0xE9, the
            // Latin-1 half of the file.
            const Record r = recordOf(cor, code);
            int ink = 0;
            for (int y = r.sheetY; y < r.sheetY + r.height; ++y) {
                for (int x = r.sheetX; x < r.sheetX + r.width; ++x) {
                    ink += isGlyphPixel(sheet, x, y) ? 1 : 0;
                }
            }
            EXPECT_GT(ink, 0) << "code " << code;
        }
        // The space's cell is drawn like any other, so a stray glyph pixel in it would show up
        // between words.
        const Record space = recordOf(cor, ' ');
        for (int y = space.sheetY; y < space.sheetY + space.height; ++y) {
            for (int x = space.sheetX; x < space.sheetX + space.width; ++x) {
                EXPECT_FALSE(isGlyphPixel(sheet, x, y));
            }
        }
    }
}

TEST_P(FontSet, MeasuresAndDrawsTheSheetsGlyphs) {
    if (!std::filesystem::is_directory(FONT_ROOT)) {
        GTEST_SKIP() << "no font sets at " << FONT_ROOT;
    }
    // The fonts are looked up under KorvexEmuFonts relative to the working directory, so the set
    // must be there before the first getFont. The copy has no overwrite option and throws if a
    // file already exists.
    const std::filesystem::path copy = std::filesystem::current_path() / "KorvexEmuFonts";
    std::filesystem::create_directories(copy);
    std::filesystem::copy(folder(), copy / GetParam(), std::filesystem::copy_options::recursive);
    useHandset(GetParam());
    for (const FontName& name : SIX) {
        SCOPED_TRACE(name.stem);
        const auto cor = readBytes(folder() / (std::string(name.stem) + ".cor"));
        const PaletteImage sheet =
            readPalettePng(readBytes(folder() / (std::string(name.stem) + ".png")));
        const auto font = Font::getFont(Font::FACE_SYSTEM, name.style, name.size);
        // A null emuFontImg means the desktop font is in use, and the measurements below would
        // then say nothing about the sheet.
        ASSERT_NE(font->emuFontImg, nullptr) << "the sheet did not decode";
        const int height = cor[3];
        EXPECT_EQ(font->getHeight(), height);
        // Integer division: a height of 11 gives 11 - 3 = 8.
        EXPECT_EQ(font->getBaselinePosition(), height - height / 3);
        const String text = u"Hé, 9!";
        // The expected width is summed from the raw records, independently of Font, one UTF-16
        // unit at a time.
        int width = 0;
        for (const char16_t c : text.units()) {
            width += recordOf(cor, c).width;
        }
        EXPECT_EQ(font->stringWidth(text), width);

        // The expected picture: each character's cell from the sheet, in green, at the pen.
        const int left = 2;
        const int top = 3;
        // The margins of 2 columns and 3 rows on each side make ink outside the text box count as
        // a difference.
        Surface expected(width + 4, height + 6, 0xFFFFFFFF);
        int pen = 0;
        for (const char16_t c : text.units()) {
            const Record r = recordOf(cor, c);
            for (int y = 0; y < r.height; ++y) {
                for (int x = 0; x < r.width; ++x) {
                    if (isGlyphPixel(sheet, r.sheetX + x, r.sheetY + y)) {
                        // The drawing colour 0x00C000 with full alpha. The record's offsetX is
                        // left out because the format test requires it to be 0.
                        expected.row(top + r.offsetY + y)[left + pen + x] = 0xFF00C000;
                    }
                }
            }
            // The cell width is also the advance, so neighbouring cells touch without a gap.
            pen += r.width;
        }
        Surface drawn(width + 4, height + 6, 0xFFFFFFFF);
        DrawContext context(&drawn);
        font->drawString(context, text, left, top, 0x00C000);
        // Differences are counted so that a wrong picture gives one failure for each font, not one
        // for each pixel.
        int differences = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                differences += drawn.row(y)[x] != expected.row(y)[x] ? 1 : 0;
            }
        }
        EXPECT_EQ(differences, 0);
        // Two blank surfaces would also be equal; this makes sure that green ink was really drawn.
        EXPECT_NE(std::count(drawn.pixels(), drawn.pixels() + drawn.width() * drawn.height(),
                             0xFF00C000u),
                  0);
    }
}

// Each handset runs both parameterised tests, and its name must match a folder under FONT_ROOT.
INSTANTIATE_TEST_SUITE_P(Handsets, FontSet,
                         ::testing::Values("SI-SL55", "NK-3300", "NK-6020", "NK-6600", "SE-S700"));

TEST(FontSetSizes, TextGrowsWithTheSizeAndWithTheHandsetsScreen) {
    if (!std::filesystem::is_directory(FONT_ROOT)) {
        GTEST_SKIP() << "no font sets at " << FONT_ROOT;
    }
    // Reads the line height straight from the metrics file; the file must exist, as byte 3 is
    // taken without a size check.
    const auto heightOf = [](const char* handset, const char* stem) {
        return static_cast<int>(readBytes(FONT_ROOT / handset / (std::string(stem) + ".cor"))[3]);
    };
    const std::vector<const char*> bySize{"SI-SL55", "NK-3300", "NK-6020", "NK-6600", "SE-S700"};
    // Within one handset the three sizes must differ strictly, or choosing another size would not
    // change the line height.
    for (const char* handset : bySize) {
        EXPECT_LT(heightOf(handset, "small_plain"), heightOf(handset, "medium_plain")) << handset;
        EXPECT_LT(heightOf(handset, "medium_plain"), heightOf(handset, "large_plain")) << handset;
    }
    // From one handset to the next equal heights are allowed, so the order of bySize matters. The
    // last check demands that the two ends of the list really differ.
    for (std::size_t i = 1; i < bySize.size(); ++i) {
        EXPECT_LE(heightOf(bySize[i - 1], "medium_plain"), heightOf(bySize[i], "medium_plain"))
            << bySize[i];
    }
    EXPECT_GT(heightOf("SE-S700", "medium_plain"), heightOf("SI-SL55", "medium_plain"));
}

} // namespace
