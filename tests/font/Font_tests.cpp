// The six shared fonts: lookup, the fallback metrics without font files, the loading order of
// the twelve files, measuring and drawing with a hand-made bitmap font, and the cache of
// recoloured sheets.
#include "midp/lcdui/Font.h"

#include "core/Resources.h"
#include "font/support/FontFixture.h"
#include "font/support/PalettePng.h"
#include "host/Emulator.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "platform/font/private/SystemFont.h"
#include "platform/raster/DrawContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>

namespace {

using java::lang::Array;
using java::lang::String;
using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::Graphics;
using kxemu::platform::DrawContext;
using kxemu::platform::Surface;
using kxemu::test::artFromSurface;
using kxemu::test::FontFixture;
using kxemu::test::surfaceFromArt;
using kxemu::test::TestFont;

// Pixels are 0xAARRGGBB, so each expected colour carries its alpha in the top byte.
constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t GREY = 0xFF101010;
// Red at alpha 128 over opaque white: red stays 255, green and blue become 255 - 128.
constexpr std::uint32_t PINK = 0xFFFF7F7F;

// Used in both directions: surfaceFromArt turns the expected picture into pixels, and
// artFromSurface prints both pictures when a comparison fails.
const std::map<char, std::uint32_t> LEGEND{{'.', WHITE}, {'R', RED}, {'g', GREY}, {'p', PINK}};

// ---- Lookup --------------------------------------------------------------------------------

class FontLookup : public FontFixture {};

// Fonts are compared as shared pointers, so the test is about which object comes back, not about
// equal metrics.
TEST_F(FontLookup, StyleAndSizeChooseOneOfTheSixFontsAndFaceIsIgnored) {
    // No font files are written for this id; the lookup does not need them.
    useHandset("NONE");
    const auto smallPlain = Font::getFont(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_SMALL);
    const auto smallBold = Font::getFont(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_SMALL);
    const auto mediumPlain = Font::getFont(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);
    const auto mediumBold = Font::getFont(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_MEDIUM);
    const auto largePlain = Font::getFont(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_LARGE);
    const auto largeBold = Font::getFont(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_LARGE);
    const std::vector<std::shared_ptr<Font>> six{smallPlain, smallBold,  mediumPlain,
                                                 mediumBold, largePlain, largeBold};
    // All 15 pairs must differ; if two names shared one font, the table below could pass for the
    // wrong reason.
    for (std::size_t i = 0; i < six.size(); ++i) {
        for (std::size_t j = i + 1; j < six.size(); ++j) {
            EXPECT_NE(six[i], six[j]) << i << " and " << j;
        }
    }
    struct Case {
        jint face, style, size;
        std::shared_ptr<Font> expected;
    };
    // A style or size that is not one of the exact values gives small plain, even when the other
    // half of the request is valid: italic with large is not large plain, and bold combined with
    // italic is not bold.
    const std::vector<Case> cases{
        {Font::FACE_MONOSPACE, Font::STYLE_BOLD, Font::SIZE_MEDIUM, mediumBold},
        {Font::FACE_PROPORTIONAL, Font::STYLE_PLAIN, Font::SIZE_LARGE, largePlain},
        {Font::FACE_SYSTEM, Font::STYLE_ITALIC, Font::SIZE_LARGE, smallPlain},
        {Font::FACE_SYSTEM, Font::STYLE_UNDERLINED, Font::SIZE_MEDIUM, smallPlain},
        {Font::FACE_SYSTEM, Font::STYLE_BOLD | Font::STYLE_ITALIC, Font::SIZE_SMALL, smallPlain},
        {Font::FACE_SYSTEM, -1, 0, smallPlain},
        {Font::FACE_SYSTEM, 0, 24, smallPlain},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Font::getFont(c.face, c.style, c.size), c.expected)
            << "face " << c.face << " style " << c.style << " size " << c.size;
        // getCachedFont must agree with getFont for the same three arguments, fallback cases
        // included.
        EXPECT_EQ(Font::getCachedFont(c.face, c.style, c.size), c.expected);
    }
    // This same object also answered the FACE_MONOSPACE request above, so the face asked for is
    // not remembered.
    EXPECT_EQ(mediumBold->getFace(), Font::FACE_SYSTEM);
}

// A specifier packs style and size into one int. In the last check 0x20 | 1 | 16 is 0x31; masked
// with 0x1F it leaves 0x11, which is bold and large.
TEST_F(FontLookup, SpecifiersAndTheDefaultFont) {
    useHandset("NONE");
    const auto mediumPlain = Font::getFont(0, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);
    const auto mediumBold = Font::getFont(0, Font::STYLE_BOLD, Font::SIZE_MEDIUM);
    EXPECT_EQ(Font::getFont(Font::FONT_STATIC_TEXT), mediumPlain);
    EXPECT_EQ(Font::getFont(Font::FONT_INPUT_TEXT), mediumBold);
    EXPECT_EQ(Font::getDefaultFont(), mediumPlain);
    // Only the low five bits of a specifier count.
    EXPECT_EQ(Font::getFont(0x20 | Font::STYLE_BOLD | Font::SIZE_LARGE),
              Font::getFont(0, Font::STYLE_BOLD, Font::SIZE_LARGE));
}

TEST_F(FontLookup, StyleQueries) {
    useHandset("NONE");
    const auto largeBold = Font::getFont(0, Font::STYLE_BOLD, Font::SIZE_LARGE);
    // The literals pin the MIDP values of the constants themselves (bold 1, large 16, small 8),
    // which a comparison with the names would not do.
    EXPECT_EQ(largeBold->getStyle(), 1);
    EXPECT_EQ(largeBold->getSize(), 16);
    EXPECT_TRUE(largeBold->isBold());
    EXPECT_FALSE(largeBold->isPlain());
    EXPECT_FALSE(largeBold->isItalic());
    EXPECT_FALSE(largeBold->isUnderlined());
    const auto smallPlain = Font::getFont(0, Font::STYLE_PLAIN, Font::SIZE_SMALL);
    EXPECT_EQ(smallPlain->getSize(), 8);
    EXPECT_TRUE(smallPlain->isPlain());
    EXPECT_FALSE(smallPlain->isBold());
}

// ---- Without font files --------------------------------------------------------------------

class FallbackFont : public FontFixture {};

// Three of the six fonts are tried to show that style and size make no difference to the metrics
// when there are no files.
TEST_F(FallbackFont, MetricsComeFromTheTwelvePointDesktopFont) {
    useHandset("NO-SUCH-HANDSET");
    for (const auto& font : {Font::getFont(0, 0, Font::SIZE_SMALL), Font::getDefaultFont(),
                             Font::getFont(0, Font::STYLE_BOLD, Font::SIZE_LARGE)}) {
        EXPECT_EQ(font->emuFontImg, nullptr);
        // Strings count 8 pixels a character, 3 * 8 = 24, while charWidth and charsWidth count 12.
        // The two measures differ on purpose here and must not be unified.
        EXPECT_EQ(font->stringWidth("abc"), 24);
        // String() is a null reference and "" an empty string; both measure 0 without throwing.
        EXPECT_EQ(font->stringWidth(String()), 0);
        EXPECT_EQ(font->stringWidth(""), 0);
        EXPECT_EQ(font->charWidth(u'a'), 12);
        EXPECT_EQ(font->charWidth(u'\u0001'), 12);
        const Array<jchar> chars{u'a', u'b', u'c'};
        // Three characters give 3 * 12 = 36. The next check asks for 5 characters from offset 2 of
        // a 3-element array and still gets 5 * 12 = 60, where a bitmap font would throw.
        EXPECT_EQ(font->charsWidth(chars, 0, 3), 36);
        // The desktop font does not look at the characters at all.
        EXPECT_EQ(font->charsWidth(chars, 2, 5), 60);
        EXPECT_EQ(font->getHeight(), 12);
        // Two thirds of the height with integer division: 12 - 12 / 3 = 8.
        EXPECT_EQ(font->getBaselinePosition(), 8);
        // Four characters at the string rate, 4 * 8 = 32.
        EXPECT_EQ(font->substringWidth("abcdef", 1, 4), 32);
    }
    // The flag becomes true although nothing was read: it records that loading was attempted, not
    // that it succeeded.
    EXPECT_TRUE(Font::emuFontSmallPlainCor.isNull());
    EXPECT_TRUE(Font::emuResourcesLoaded);
}

// Unlike charsWidth, substringWidth checks its range with the desktop font too.
TEST_F(FallbackFont, SubstringWidthChecksItsRange) {
    useHandset("NO-SUCH-HANDSET");
    const auto font = Font::getDefaultFont();
    EXPECT_THROW(font->substringWidth("abc", -1, 1), java::lang::StringIndexOutOfBoundsException);
    EXPECT_THROW(font->substringWidth("abc", 0, -1), java::lang::StringIndexOutOfBoundsException);
    // Offset 2 plus length 2 is 4, one past the end of a 3-character string.
    EXPECT_THROW(font->substringWidth("abc", 2, 2), java::lang::StringIndexOutOfBoundsException);
    // A null string fails as null even for the empty range 0, 0.
    EXPECT_THROW(font->substringWidth(String(), 0, 0), java::lang::NullPointerException);
    // An offset equal to the length is legal as long as nothing is taken from there.
    EXPECT_EQ(font->substringWidth("abc", 3, 0), 0);
}

// ---- Loading the twelve files --------------------------------------------------------------

const std::vector<std::string> FILE_NAMES{"small_plain.cor", "small_bold.cor",  "medium_plain.cor",
                                          "medium_bold.cor", "large_plain.cor", "large_bold.cor",
                                          "small_plain.png", "small_bold.png",  "medium_plain.png",
                                          "medium_bold.png", "large_plain.png", "large_bold.png"};

// The order must match FILE_NAMES entry by entry, because the tests use one index for both: 0 to 5
// are metrics, 6 to 11 are sheets.
std::vector<Array<jbyte>> loadedFiles() {
    return {Font::emuFontSmallPlainCor, Font::emuFontSmallBoldCor,  Font::emuFontMediumPlainCor,
            Font::emuFontMediumBoldCor, Font::emuFontLargePlainCor, Font::emuFontLargeBoldCor,
            Font::emuFontSmallPlainPng, Font::emuFontSmallBoldPng,  Font::emuFontMediumPlainPng,
            Font::emuFontMediumBoldPng, Font::emuFontLargePlainPng, Font::emuFontLargeBoldPng};
}

class FontLoading : public FontFixture {
protected:
    // Writes the files whose index `present` accepts, each a distinct metrics file: record 0
    // with byte 0 = 40 + index and height 9.
    void writeFiles(const std::string& id, const std::function<bool(std::size_t)>& present) {
        for (std::size_t i = 0; i < FILE_NAMES.size(); ++i) {
            if (present(i)) {
                writeFile("KorvexEmuFonts/" + id + "/" + FILE_NAMES[i], contentOf(i));
            }
        }
    }
    // Two six-byte records whose first bytes depend on the index, so a file that ends up in the
    // wrong field is noticed. The sheets get the same bytes and are no real PNGs; these tests look
    // only at the raw arrays.
    static std::vector<std::uint8_t> contentOf(std::size_t index) {
        return {static_cast<std::uint8_t>(40 + index), 0, 4, 9, 0, 0,
                static_cast<std::uint8_t>(50 + index), 0, 4, 9, 0, 0};
    }
};

TEST_F(FontLoading, StopsSilentlyAtTheFirstMissingFileAndKeepsWhatWasRead) {
    // Runs from 0 to 11 files present; the complete set behaves differently and has its own test.
    for (std::size_t present = 0; present < FILE_NAMES.size(); ++present) {
        SCOPED_TRACE("files present: " + std::to_string(present));
        // A new id for each round, so that files written in earlier rounds are not found.
        const std::string id = "FIRST-" + std::to_string(present);
        writeFiles(id, [&](std::size_t i) { return i < present; });
        useHandset(id);
        // Called only for its side effect: asking for a font starts the loading for the handset
        // just chosen.
        Font::getDefaultFont();
        EXPECT_TRUE(Font::emuResourcesLoaded);
        const auto files = loadedFiles();
        for (std::size_t i = 0; i < files.size(); ++i) {
            // With 3 files present, indices 0 to 2 are loaded and 3 to 11 are null. It is an
            // ASSERT so that a null array is never indexed below.
            ASSERT_EQ(files[i].isNull(), i >= present) << FILE_NAMES[i];
            if (!files[i].isNull()) {
                // No byte-0 clearing unless all twelve reads succeeded.
                EXPECT_EQ(files[i][0], static_cast<jbyte>(40 + i)) << FILE_NAMES[i];
            }
        }
    }
}

TEST_F(FontLoading, AllTwelveFilesClearByteZeroOfEveryMetricsRecord) {
    writeFiles("ALL", [](std::size_t) { return true; });
    useHandset("ALL");
    Font::getDefaultFont();
    const auto files = loadedFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_FALSE(files[i].isNull()) << FILE_NAMES[i];
        // Only the six metrics files are changed; a sheet's first byte belongs to the image data
        // and must survive.
        const bool metrics = i < 6;
        EXPECT_EQ(files[i][0], metrics ? 0 : static_cast<jbyte>(40 + i)) << FILE_NAMES[i];
        // Byte 6 starts the second record, which shows that the clearing steps through the whole
        // file and does not stop after the first record.
        EXPECT_EQ(files[i][6], metrics ? 0 : static_cast<jbyte>(50 + i)) << FILE_NAMES[i];
        EXPECT_EQ(files[i][3], 9) << FILE_NAMES[i];
    }
    for (const std::string& line : outputLines()) {
        // rfind with position 0 can match only at the start of the line, so this is a starts-with
        // test: 0 means an error line.
        EXPECT_NE(line.rfind("Error leyendo: ", 0), 0u) << line;
    }
}

// Index 10, large_plain.png, is the exception to stopping at the first gap: index 11 is still read
// after it.
TEST_F(FontLoading, AMissingLargePlainSheetIsReportedAndSkipped) {
    writeFiles("NO-LARGE-PLAIN", [](std::size_t i) { return i != 10; });
    useHandset("NO-LARGE-PLAIN");
    Font::getDefaultFont();
    const auto files = loadedFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].isNull(), i == 10) << FILE_NAMES[i];
    }
    // The clearing comes after the last read, so a zero here proves that loading ran through to
    // its end despite the gap.
    EXPECT_EQ(Font::emuFontSmallPlainCor[0], 0) << "loading went on to the end";
    std::vector<std::string> readErrors;
    // begin and end come from two separate calls, so outputLines() has to return a reference to
    // one container and not a copy.
    std::copy_if(outputLines().begin(), outputLines().end(), std::back_inserter(readErrors),
                 [](const std::string& line) { return line.rfind("Error leyendo: ", 0) == 0; });
    // Comparing the whole list demands exactly one message, with the path as it was looked up.
    EXPECT_EQ(readErrors, std::vector<std::string>{
                              "Error leyendo: KorvexEmuFonts/NO-LARGE-PLAIN/large_plain.png"});
}

TEST_F(FontLoading, PackagedResourcesServeWhenNoFileExistsAndAFileWins) {
    // Resources keep pointers to their bytes: these live for the whole test program.
    static std::deque<std::vector<std::uint8_t>> storage;
    for (std::size_t i = 0; i < FILE_NAMES.size(); ++i) {
        // A deque keeps its existing elements in place on push_back, so the pointers handed to
        // Resources stay valid while the loop goes on.
        storage.push_back(contentOf(i));
        kxemu::Resources::add("KorvexEmuFonts/PACKAGED/" + FILE_NAMES[i], storage.back().data(),
                              storage.back().size());
    }
    // Index 9 exists both as a resource and as a file. The file has 3 bytes and the resource 12,
    // so the length tells which one was read.
    writeFile("KorvexEmuFonts/PACKAGED/medium_bold.png", {1, 2, 3});
    useHandset("PACKAGED");
    Font::getDefaultFont();
    const auto files = loadedFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_FALSE(files[i].isNull()) << FILE_NAMES[i];
        EXPECT_EQ(files[i].length(), i == 9 ? 3 : 12) << FILE_NAMES[i];
    }
    EXPECT_EQ(Font::emuFontMediumBoldPng[0], 1);
    // Packaged metrics get the same byte-0 clearing as files, while the sheet at index 11 keeps
    // its 51.
    EXPECT_EQ(Font::emuFontLargeBoldCor[0], 0);
    EXPECT_EQ(Font::emuFontLargeBoldPng[0], static_cast<jbyte>(40 + 11));
}

// ---- A bitmap font -------------------------------------------------------------------------

class BitmapFont : public FontFixture {
protected:
    // The order matters: the files must be written and the handset chosen before the first
    // getDefaultFont, which loads them. A failed ASSERT here keeps the test body from running with
    // the desktop font.
    void SetUp() override {
        FontFixture::SetUp();
        TestFont::install(*this, "HAND-MADE");
        useHandset("HAND-MADE");
        font = Font::getDefaultFont();
        ASSERT_NE(font->emuFontImg, nullptr) << "the test sheet did not decode";
    }

    // Draws `text` at (x, y) in `color` onto a white w x h surface through `setUp`'s context.
    Surface draw(const String& text, jint x, jint y, jint color, int width, int height,
                 const std::function<void(DrawContext&)>& setUp = {}) {
        Surface surface(width, height, WHITE);
        DrawContext context(&surface);
        if (setUp) {
            // Runs before the drawing, so that a clip or translation set by the caller applies to
            // the text.
            setUp(context);
        }
        font->drawString(context, text, x, y, color);
        return surface;
    }

    static void expectArt(const Surface& actual, const std::vector<std::string>& art) {
        const Surface expected = surfaceFromArt(art, LEGEND);
        // The sizes are compared first because std::equal takes its pixel count from the drawn
        // surface and would read past a smaller expected one. An ASSERT here leaves only this
        // helper; the calling test goes on.
        ASSERT_EQ(actual.width(), expected.width());
        ASSERT_EQ(actual.height(), expected.height());
        EXPECT_TRUE(std::equal(actual.pixels(), actual.pixels() + actual.width() * actual.height(),
                               expected.pixels()))
            << "expected\n"
            << artFromSurface(expected, LEGEND) << "drawn\n"
            << artFromSurface(actual, LEGEND);
    }

    std::shared_ptr<Font> font;
};

// The hand-made metrics have advances of 2 for the space, 3 for 'A', 2 for 'B', 3 for 'C' and 0
// for 'D'.
TEST_F(BitmapFont, MeasuresWithTheAdvancesOfTheMetricsFile) {
    EXPECT_EQ(font->getHeight(), 11);
    EXPECT_EQ(font->getBaselinePosition(), 8);
    EXPECT_EQ(font->charWidth(u' '), 2);
    EXPECT_EQ(font->charWidth(u'A'), 3);
    EXPECT_EQ(font->charWidth(u'B'), 2);
    EXPECT_EQ(font->charWidth(u'D'), 0);
    EXPECT_EQ(font->charWidth(u'!'), 0);
    EXPECT_EQ(font->charWidth(u'\u001F'), 0) << "below code 32";
    EXPECT_EQ(font->charWidth(u'E'), 0) << "beyond the last record";
    EXPECT_EQ(font->charWidth(u'\uFFFF'), 0);
    EXPECT_EQ(font->stringWidth("AB"), 5);
    EXPECT_EQ(font->stringWidth(String(u"A\u0001D\u00FFB C")), 10);
    EXPECT_EQ(font->stringWidth(String()), 0);
    const Array<jchar> chars{u'A', u'B', u'C'};
    EXPECT_EQ(font->charsWidth(chars, 1, 2), 5);
    EXPECT_EQ(font->charsWidth(chars, 0, 0), 0);
    // A bitmap font has to read each character to find its record, so a range past the array
    // throws here: offset 2 with length 2 reaches index 3 of 3.
    EXPECT_THROW(font->charsWidth(chars, 2, 2), java::lang::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(font->charsWidth(chars, -1, 1), java::lang::ArrayIndexOutOfBoundsException);
    EXPECT_EQ(font->substringWidth("xABCx", 1, 3), 8);
    // All six fonts read the same pair here, and every one of them is a bitmap font.
    for (const jint size : {Font::SIZE_SMALL, Font::SIZE_MEDIUM, Font::SIZE_LARGE}) {
        for (const jint style : {Font::STYLE_PLAIN, Font::STYLE_BOLD}) {
            EXPECT_EQ(Font::getFont(0, style, size)->stringWidth("AB"), 5);
        }
    }
}

// The pen starts at x 1 and 'A' advances it by 3, so the cell of 'B' begins at column 4. Its
// half-transparent pixel in row 4 blends to 255 - 128 = 127, the 0x7F of PINK.
TEST_F(BitmapFont, DrawsEachGlyphCellRecolouredAtThePen) {
    // 'A' one row below the line top at x 1; 'B' right after it at the pen, 3 further; the
    // dark grey palette entry keeps its colour, the half-transparent one blends.
    expectArt(draw("AB", 1, 2, 0xFF0000, 8, 8), {
                                                    "........", //
                                                    "........", //
                                                    "....gR..", //
                                                    ".RRRRg..", //
                                                    ".R.R.p..", //
                                                    ".RRR....", //
                                                    ".R.R....", //
                                                    "........", //
                                                });
}

// The pen goes from 0 to 2 with the space and to 5 with 'A', so 'A' starts in column 2 and 'B' in
// column 5; the three other characters add nothing.
TEST_F(BitmapFont, SkipsCharactersWithoutRecordOrWidth) {
    // A control character, a width-0 record and a code beyond the file draw nothing and do not
    // move the pen; the space moves it by 2 and shows nothing.
    expectArt(draw(String(u"\u0001 A\u00FFDB"), 0, 0, 0xFF0000, 8, 5), {
                                                                           ".....gR.", //
                                                                           "..RRRRg.", //
                                                                           "..R.R.p.", //
                                                                           "..RRR...", //
                                                                           "..R.R...", //
                                                                       });
}

TEST_F(BitmapFont, ClipsGlyphsToTheCallersClipAndTranslation) {
    const Surface clipped = draw("AB", 1, 2, 0xFF0000, 8, 8, [](DrawContext& context) {
        // Must come before setClip, which takes its rectangle in translated coordinates. The text
        // asked for at (1, 2) lands at device (2, 1), so 'A' fills columns 2 to 4, of which the
        // clip leaves 2 and 3, and 'B' lies wholly outside.
        context.translate(1, -1);
        context.setClip(0, 3, 3, 3); // device rows 2..4, columns 1..3
    });
    expectArt(clipped, {
                           "........", //
                           "........", //
                           "..RR....", //
                           "..R.....", //
                           "..RR....", //
                           "........", //
                           "........", //
                           "........", //
                       });
}

TEST_F(BitmapFont, RestoresTheCallersClip) {
    Surface surface(8, 8, WHITE);
    DrawContext context(&surface);
    // A clip smaller than the surface, so that a reset to the full 8 x 8 would be noticed.
    context.clipRect(1, 1, 6, 5);
    font->drawString(context, "AB", 0, 0, 0xFF0000);
    EXPECT_EQ(context.clipX(), 1);
    EXPECT_EQ(context.clipY(), 1);
    EXPECT_EQ(context.clipWidth(), 6);
    EXPECT_EQ(context.clipHeight(), 5);
    // Empty and null strings have no glyph to draw; they must return normally and leave the clip
    // alone as well.
    font->drawString(context, "", 0, 0, 0xFF0000);
    font->drawString(context, String(), 0, 0, 0xFF0000);
    EXPECT_EQ(context.clipWidth(), 6);
}

TEST_F(BitmapFont, SeventeenColoursFillTheCacheRoundRobinFromSlotOne) {
    // Before any drawing slot 0 holds the sheet as loaded, filed under colour 0, and the counter
    // points at it.
    EXPECT_EQ(font->emuFontCacheImg[0], font->emuFontImg);
    EXPECT_EQ(font->emuFontCacheRGB[0], 0);
    EXPECT_EQ(font->emuFontCacheCnt, 0);
    std::vector<jint> colours;
    // The multiples run from 0x0F0F01 to 0xF0F010, all different and within 24 bits, so each is a
    // new key.
    for (jint i = 1; i <= 16; ++i) {
        colours.push_back(i * 0x0F0F01); // sixteen colours, none of them black
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Surface drawn = draw("A", 0, 0, colours[i], 3, 5);
        // 'A' sits one row below the line top, so its first inked pixel is at row 1, column 0.
        EXPECT_EQ(drawn.row(1)[0], 0xFF000000u | static_cast<std::uint32_t>(colours[i]));
        // The counter advances before the slot is filled: the first colour goes to slot 1, the
        // fifteenth to slot 15, and the sixteenth wraps to slot 0 and replaces the black sheet.
        const jint slot = static_cast<jint>((i + 1) % 16);
        EXPECT_EQ(font->emuFontCacheCnt, slot);
        EXPECT_EQ(font->emuFontCacheRGB[static_cast<std::size_t>(slot)], colours[i]);
        // emuFontImg follows the sheet used last, so after a drawing it is no longer necessarily
        // the one first loaded.
        EXPECT_EQ(font->emuFontImg, font->emuFontCacheImg[static_cast<std::size_t>(slot)]);
    }
    // Slot 0 no longer holds the black sheet: black is recoloured into slot 1.
    const auto sixteenth = font->emuFontCacheImg[0];
    const Surface black = draw("A", 0, 0, 0x000000, 3, 5);
    EXPECT_EQ(black.row(1)[0], 0xFF000000u);
    EXPECT_EQ(font->emuFontCacheCnt, 1);
    EXPECT_EQ(font->emuFontCacheRGB[1], 0);
    // Recolouring black took slot 1, where the first colour was, and left slot 0 as it was.
    EXPECT_EQ(font->emuFontCacheImg[0], sixteenth);
    // A colour still cached is found again without touching the slots.
    const auto fifth = font->emuFontCacheImg[5];
    // colours[4] went into slot 5 above. A hit changes emuFontImg but not the counter, so lookups
    // do not affect which slot is replaced next.
    draw("A", 0, 0, colours[4], 3, 5);
    EXPECT_EQ(font->emuFontCacheCnt, 1);
    EXPECT_EQ(font->emuFontImg, fifth);
}

TEST_F(BitmapFont, ColoursCompareAsWholeInts) {
    // 0xFF000000 is a different key from 0 even though both draw black.
    draw("A", 0, 0, static_cast<jint>(0xFF000000), 3, 5);
    // The alpha bits make the key differ from slot 0's, so this black costs a recoloured copy in
    // slot 1.
    EXPECT_EQ(font->emuFontCacheCnt, 1);
    draw("A", 0, 0, 0, 3, 5);
    EXPECT_EQ(font->emuFontCacheCnt, 1) << "black is the untinted sheet in slot 0";
    EXPECT_EQ(font->emuFontImg, font->emuFontCacheImg[0]);
}

// The sheets are valid here, so only the 3-byte metrics, half a record, can cause the fallback.
TEST_F(BitmapFont, MetricsShorterThanOneRecordFallBackToTheDesktopFont) {
    // Replaces the handset chosen in SetUp; the font is asked for again only after the new files
    // are written.
    useHandset("SHORT");
    for (const char* name : {"small_plain", "small_bold", "medium_plain", "medium_bold",
                             "large_plain", "large_bold"}) {
        writeFile(std::string("KorvexEmuFonts/SHORT/") + name + ".cor", {0, 0, 4});
        writeFile(std::string("KorvexEmuFonts/SHORT/") + name + ".png", TestFont::sheet());
    }
    const auto shortFont = Font::getDefaultFont();
    EXPECT_EQ(shortFont->emuFontImg, nullptr);
    // The same 12 pixels of height and 3 * 8 of width that a handset without any files gives.
    EXPECT_EQ(shortFont->getHeight(), 12);
    EXPECT_EQ(shortFont->stringWidth("abc"), 24);
}

// The offsets use integer halves of the 5 x 11 box: 5 / 2 = 2 to the left for HCENTER and 11 / 2 =
// 5 up for VCENTER. BASELINE places the line exactly as TOP does and does not subtract the
// baseline position of 8.
TEST_F(BitmapFont, GraphicsTextIsAnchoredOnTheMeasuredBox) {
    // "AB" measures 5 x 11; its glyphs relative to the line's top-left corner:
    const std::vector<std::string> stamp{
        "...gR", //
        "RRRRg", //
        "R.R.p", //
        "RRR..", //
        "R.R..", //
    };
    struct Case {
        jint anchor;
        int left, top; // where the line's corner must land for the anchor point (6, 12)
    };
    const std::vector<Case> cases{
        {Graphics::TOP | Graphics::LEFT, 6, 12},
        {Graphics::BASELINE | Graphics::LEFT, 6, 12},
        {Graphics::HCENTER | Graphics::VCENTER, 6 - 2, 12 - 5},
        {Graphics::RIGHT | Graphics::BOTTOM, 6 - 5, 12 - 11},
        {Graphics::HCENTER | Graphics::BOTTOM, 6 - 2, 12 - 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("anchor " + std::to_string(c.anchor));
        // Large enough for every case: the lowest stamp covers rows 12 to 16 and the rightmost
        // columns 6 to 10, so nothing is cut off by the edge.
        Surface surface(14, 20, WHITE);
        Graphics g(&surface);
        g.setColor(0xFF0000);
        font->emuDrawString(g, "AB", 6, 12, c.anchor);
        // Starts as an all-white picture; the stamp is then copied to the expected corner, so ink
        // anywhere else fails the comparison.
        std::vector<std::string> art(20, std::string(14, '.'));
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                art.at(static_cast<std::size_t>(c.top) + static_cast<std::size_t>(y))
                    .at(static_cast<std::size_t>(c.left) + static_cast<std::size_t>(x)) =
                    stamp[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            }
        }
        expectArt(surface, art);
    }
}

class BrokenSheet : public FontFixture {};

TEST_F(BrokenSheet, ASheetWithoutPaletteDrawsNothingInColourButStillInBlack) {
    // An RGBA image has no palette to recolour, yet it decodes normally: twelve opaque black
    // pixels, 3 wide and 4 high.
    const auto sheet = kxemu::test::makeRgbaPng(3, 4, std::vector<std::uint32_t>(12, 0xFF000000));
    for (const char* name : {"small_plain", "small_bold", "medium_plain", "medium_bold",
                             "large_plain", "large_bold"}) {
        // A single record, for the space: width 3, height 4, and -128 twice for sheet position (0,
        // 0). Here the space has ink, unlike in a real font.
        writeFile(std::string("KorvexEmuFonts/RGBA/") + name + ".cor",
                  {0, 0, 3, 4, static_cast<std::uint8_t>(-128), static_cast<std::uint8_t>(-128)});
        writeFile(std::string("KorvexEmuFonts/RGBA/") + name + ".png", sheet);
    }
    useHandset("RGBA");
    const auto font = Font::getDefaultFont();
    ASSERT_NE(font->emuFontImg, nullptr);
    EXPECT_EQ(font->stringWidth("  "), 6);

    Surface surface(6, 4, WHITE);
    DrawContext context(&surface);
    font->drawString(context, " ", 0, 0, 0x00FF00);
    // The surface is 6 x 4, so 24 pixels are all of it.
    EXPECT_TRUE(std::all_of(surface.pixels(), surface.pixels() + 24,
                            [](std::uint32_t argb) { return argb == WHITE; }));
    EXPECT_NE(std::find(outputLines().begin(), outputLines().end(), "Error leyendo data Imagen"),
              outputLines().end());
    // A failed recolouring still uses up a slot; the font stays a bitmap font and keeps its
    // measurements.
    EXPECT_EQ(font->emuFontCacheCnt, 1);
    EXPECT_NE(font->emuFontImg, nullptr) << "still a bitmap font";
    EXPECT_EQ(font->getHeight(), 4);

    // The same colour tries again in the next slot; black uses the untouched sheet.
    font->drawString(context, " ", 0, 0, 0x00FF00);
    // The failure is not remembered as a hit for this colour, so the counter moves on once more.
    EXPECT_EQ(font->emuFontCacheCnt, 2);
    font->drawString(context, " ", 3, 0, 0x000000);
    // The cell drawn at x 3 covers columns 3 to 5 and rows 0 to 3: two opposite corners must be
    // black, and column 2 just beside it still white.
    EXPECT_EQ(surface.row(0)[3], 0xFF000000u);
    EXPECT_EQ(surface.row(3)[5], 0xFF000000u);
    EXPECT_EQ(surface.row(0)[2], WHITE);
}

// ---- Drawing with the desktop font ---------------------------------------------------------

class FallbackDrawing : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        // Pixel checks need the real desktop font. Skipping in SetUp also keeps the test body from
        // running, so the unset font pointer is never used.
        if (!kxemu::platform::SystemFont::fallbackFont().isLoaded()) {
            GTEST_SKIP() << "the desktop font (Liberation Sans Bold) is not installed";
        }
        useHandset("NO-SUCH-HANDSET");
        font = Font::getDefaultFont();
    }

    // The rows and columns holding ink (pixels no longer white) of the surface.
    struct Ink {
        // -1 stands for no ink found yet; a surface without ink keeps it in all four edges, so
        // tests check pixels before they rely on them.
        int top = -1, bottom = -1, left = -1, right = -1, pixels = 0;
        bool onlyColour = true;
    };
    static Ink inkOf(const Surface& surface, std::uint32_t colour) {
        Ink ink;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                const std::uint32_t argb = surface.row(y)[x];
                // White is the background, so text drawn in white would be invisible to this
                // helper.
                if (argb == WHITE) {
                    continue;
                }
                ink.onlyColour = ink.onlyColour && argb == colour;
                // Rows are visited from top to bottom, so the first one with ink is the top and
                // the latest one the bottom. Columns start again in every row and need min and max
                // instead.
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ++ink.pixels;
            }
        }
        return ink;
    }

    std::shared_ptr<Font> font;
};

TEST_F(FallbackDrawing, TextSitsOnTheBaselineTwelvePixelsBelowTheTop) {
    Surface surface(24, 20, WHITE);
    DrawContext context(&surface);
    // The context's colour and the one passed to drawString are the same blue, so the expected ink
    // colour is the same whichever of them the glyphs take.
    context.setColor(0xFF0000FF);
    font->drawString(context, "H", 2, 1, 0x0000FF);
    const Ink ink = inkOf(surface, 0xFF0000FF);
    ASSERT_GT(ink.pixels, 0);
    EXPECT_TRUE(ink.onlyColour) << "one-bit glyphs in the context's colour";
    // 'H' stands on the baseline (row 1 + 12): its lowest ink is the row above it; a 12-pixel
    // Arial-like face has capitals 8 or 9 pixels high.
    EXPECT_EQ(ink.bottom, 12);
    // With the lowest ink in row 12, capitals 9 or 8 pixels high start in row 4 or 5.
    EXPECT_GE(ink.top, 12 - 9 + 1);
    EXPECT_LE(ink.top, 12 - 8 + 1);
    // The glyph starts at the pen (its side bearing is at most a pixel or two) and fits the
    // advance the desktop font reports.
    const int advance = kxemu::platform::SystemFont::fallbackFont().measure(u"H");
    EXPECT_GE(ink.left, 2);
    EXPECT_LE(ink.left, 4);
    EXPECT_LT(ink.right, 2 + advance);
    // Both stems of the H have the same width: the first and last ink rows are mirror images.
    std::string firstRow;
    // Writes the top ink row as text, '#' for ink, so that a failure shows its shape and reversing
    // the string mirrors it.
    for (int x = ink.left; x <= ink.right; ++x) {
        firstRow += surface.row(ink.top)[x] == WHITE ? '.' : '#';
    }
    EXPECT_EQ(firstRow, std::string(firstRow.rbegin(), firstRow.rend()));
}

TEST_F(FallbackDrawing, StaysInsideTheClipAndFollowsTheTranslation) {
    Surface whole(40, 20, WHITE);
    DrawContext wholeContext(&whole);
    // The unclipped, untranslated drawing serves as the reference for both variants below.
    font->drawString(wholeContext, "Hi", 2, 1, 0);
    const Ink full = inkOf(whole, 0xFF000000);

    Surface moved(40, 20, WHITE);
    DrawContext movedContext(&moved);
    movedContext.translate(5, 3);
    font->drawString(movedContext, "Hi", 2, 1, 0);
    const Ink shifted = inkOf(moved, 0xFF000000);
    // The same number of pixels shows that the shift lost nothing at the surface's edge or to the
    // clip.
    EXPECT_EQ(shifted.pixels, full.pixels);
    EXPECT_EQ(shifted.left, full.left + 5);
    EXPECT_EQ(shifted.top, full.top + 3);

    Surface clipped(40, 20, WHITE);
    DrawContext clippedContext(&clipped);
    // setClip replaces the clip and clipRect then narrows it. What remains is rows 0 to 7 and the
    // columns from full.left + 1 on, so the leftmost ink column is cut off.
    clippedContext.setClip(0, 0, 40, 8);
    clippedContext.clipRect(full.left + 1, 0, 40, 40);
    font->drawString(clippedContext, "Hi", 2, 1, 0);
    const Ink cut = inkOf(clipped, 0xFF000000);
    ASSERT_GT(cut.pixels, 0);
    // Some ink must remain and some must be gone; otherwise the clip would not have been put to
    // the test.
    EXPECT_LT(cut.pixels, full.pixels);
    EXPECT_LE(cut.bottom, 7);
    EXPECT_GE(cut.left, full.left + 1);
    for (int y = 0; y < 8; ++y) {
        for (int x = full.left + 1; x < 40; ++x) {
            // Within the clip the picture must equal the reference pixel for pixel: clipping may
            // hide glyph parts but not move or reshape them.
            EXPECT_EQ(clipped.row(y)[x], whole.row(y)[x]) << x << "," << y;
        }
    }
}

TEST_F(FallbackDrawing, GraphicsAnchorsUseTheFallbackMeasure) {
    // The fallback measures 8 pixels per character and 12 high whatever it draws: "Hi" with
    // RIGHT | BOTTOM at (30, 15) starts its line at (30 - 16, 15 - 12).
    Surface anchored(40, 20, WHITE);
    Graphics g(&anchored);
    g.setColor(0x000000);
    // Two characters measure 2 * 8 = 16, whatever the glyphs' real advances are, so the line
    // starts at (14, 3).
    font->emuDrawString(g, "Hi", 30, 15, Graphics::RIGHT | Graphics::BOTTOM);
    Surface direct(40, 20, WHITE);
    DrawContext context(&direct);
    context.setColor(0xFF000000);
    font->drawString(context, "Hi", 14, 3, 0);
    // 800 is the whole 40 x 20 surface. The check after it rules out that the two are equal only
    // because both stayed white.
    EXPECT_TRUE(std::equal(anchored.pixels(), anchored.pixels() + 800, direct.pixels()));
    EXPECT_GT(inkOf(direct, 0xFF000000).pixels, 0);
}

} // namespace
