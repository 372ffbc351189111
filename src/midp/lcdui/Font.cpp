// The six shared fonts, their font files, measuring, and the per-font cache of glyph sheets
// recoloured to the colours text is drawn in.
#include "midp/lcdui/Font.h"

#include "core/EmulatorState.h"
#include "core/Log.h"
#include "core/ResourceAccess.h"
#include "java/io/IOException.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "platform/font/private/SystemFont.h"
#include "platform/raster/DrawContext.h"

#include <filesystem>
#include <mutex>
#include <tuple>

namespace javax::microedition::lcdui {

using java::lang::Array;
using java::lang::String;

namespace {

// Bytes of one metrics record and the meaning of each.
constexpr jint RECORD_SIZE = 6;
constexpr jint RECORD_OFFSET_X = 0;
constexpr jint RECORD_OFFSET_Y = 1;
constexpr jint RECORD_WIDTH = 2;
constexpr jint RECORD_HEIGHT = 3;
constexpr jint RECORD_SHEET_X = 4;
constexpr jint RECORD_SHEET_Y = 5;
// Sheet coordinates are stored minus 128 so that 0..255 fits a signed byte.
constexpr jint SHEET_COORDINATE_BIAS = 128;

// The six fonts in the order the class makes them: small plain, small bold, medium plain,
// medium bold, large plain, large bold.
enum FontIndex { SMALL_PLAIN, SMALL_BOLD, MEDIUM_PLAIN, MEDIUM_BOLD, LARGE_PLAIN, LARGE_BOLD };
constexpr int FONT_COUNT = 6;

struct FontFile {
    const char* name;
    Array<jbyte>* bytes;
};

// The twelve files in the order they are read: the metrics, then the sheets.
const std::array<FontFile, 2 * FONT_COUNT> FONT_FILES{{
    {"/small_plain.cor", &Font::emuFontSmallPlainCor},
    {"/small_bold.cor", &Font::emuFontSmallBoldCor},
    {"/medium_plain.cor", &Font::emuFontMediumPlainCor},
    {"/medium_bold.cor", &Font::emuFontMediumBoldCor},
    {"/large_plain.cor", &Font::emuFontLargePlainCor},
    {"/large_bold.cor", &Font::emuFontLargeBoldCor},
    {"/small_plain.png", &Font::emuFontSmallPlainPng},
    {"/small_bold.png", &Font::emuFontSmallBoldPng},
    {"/medium_plain.png", &Font::emuFontMediumPlainPng},
    {"/medium_bold.png", &Font::emuFontMediumBoldPng},
    {"/large_plain.png", &Font::emuFontLargePlainPng},
    {"/large_bold.png", &Font::emuFontLargeBoldPng},
}};
// The large plain sheet is read leniently: a missing one is reported and skipped.
constexpr std::size_t LENIENT_FILE = 10;

std::mutex g_fontsMutex;
std::array<std::shared_ptr<Font>, FONT_COUNT> g_fonts;

// The metrics and sheet bytes of the font with key style | size; null for other keys.
std::pair<Array<jbyte>, Array<jbyte>> filesForKey(jint key) {
    switch (key) {
    case Font::STYLE_PLAIN | Font::SIZE_MEDIUM:
        return {Font::emuFontMediumPlainCor, Font::emuFontMediumPlainPng};
    case Font::STYLE_BOLD | Font::SIZE_MEDIUM:
        return {Font::emuFontMediumBoldCor, Font::emuFontMediumBoldPng};
    case Font::STYLE_PLAIN | Font::SIZE_SMALL:
        return {Font::emuFontSmallPlainCor, Font::emuFontSmallPlainPng};
    case Font::STYLE_BOLD | Font::SIZE_SMALL:
        return {Font::emuFontSmallBoldCor, Font::emuFontSmallBoldPng};
    case Font::STYLE_PLAIN | Font::SIZE_LARGE:
        return {Font::emuFontLargePlainCor, Font::emuFontLargePlainPng};
    case Font::STYLE_BOLD | Font::SIZE_LARGE:
        return {Font::emuFontLargeBoldCor, Font::emuFontLargeBoldPng};
    default:
        return {nullptr, nullptr};
    }
}

// A file of that path in the working directory, else the packaged resource; throws when
// neither exists.
Array<jbyte> readFontFile(const String& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path.toStdString(), error)) {
        Array<jbyte> bytes = kxemu::ResourceAccess::loadFile(path);
        if (bytes.isNull()) {
            throw java::io::IOException("cannot read " + path);
        }
        return bytes;
    }
    return kxemu::ResourceAccess::loadResource(path);
}

// Byte 0 of every record (the cell's horizontal offset) is not used: the cell starts at the
// pen.
void clearHorizontalOffsets(const Array<jbyte>& cor) {
    const jint records = cor.length() / RECORD_SIZE;
    for (jint k = 0; k < records; ++k) {
        cor[k * RECORD_SIZE + RECORD_OFFSET_X] = 0;
    }
}

} // namespace

Font::Font(ConstructionKey, jint face, jint style, jint size)
    : emuFontFace(face), emuFontStyle(style), emuFontSize(size) {
    // Inside a browser applet no font file is read: every font uses the desktop font.
    if (!kxemu::EmulatorState::emuEmbedded && !emuResourcesLoaded) {
        loadAllResources();
        emuResourcesLoaded = true;
    }
    std::tie(emuFontCor, emuFontPng) = filesForKey(style | size);
    // A metrics file without one whole record has no font height: such a font uses the
    // fallback.
    if (emuFontCor.isNull() || emuFontCor.length() < RECORD_SIZE) {
        return;
    }
    printFontHeight = emuFontCor[RECORD_HEIGHT];
    if (!emuFontPng.isNull()) {
        // A sheet that does not decode leaves the font to the desktop font.
        const std::shared_ptr<Image> sheet = emuDecodeSheet(emuFontPng, nullptr);
        if (sheet->emuPixels()) {
            emuFontImg = sheet;
            emuFontCacheImg[0] = sheet;
        }
    }
}

std::shared_ptr<Font> Font::emuSharedFont(int index) {
    std::lock_guard lock(g_fontsMutex);
    if (!g_fonts[SMALL_PLAIN]) {
        kxemu::Log::printlnClassOpen("javax.microedition.lcdui.Font");
        constexpr std::array<std::pair<jint, jint>, FONT_COUNT> styleAndSize{{
            {STYLE_PLAIN, SIZE_SMALL},
            {STYLE_BOLD, SIZE_SMALL},
            {STYLE_PLAIN, SIZE_MEDIUM},
            {STYLE_BOLD, SIZE_MEDIUM},
            {STYLE_PLAIN, SIZE_LARGE},
            {STYLE_BOLD, SIZE_LARGE},
        }};
        std::array<std::shared_ptr<Font>, FONT_COUNT> made;
        for (int i = 0; i < FONT_COUNT; ++i) {
            made[i] = std::make_shared<Font>(ConstructionKey{}, FACE_SYSTEM, styleAndSize[i].first,
                                             styleAndSize[i].second);
        }
        g_fonts = made;
    }
    return g_fonts[static_cast<std::size_t>(index)];
}

std::shared_ptr<Font> Font::emuFontForKey(jint key) {
    switch (key) {
    case STYLE_PLAIN | SIZE_MEDIUM:
        return emuSharedFont(MEDIUM_PLAIN);
    case STYLE_BOLD | SIZE_MEDIUM:
        return emuSharedFont(MEDIUM_BOLD);
    case STYLE_BOLD | SIZE_SMALL:
        return emuSharedFont(SMALL_BOLD);
    case STYLE_PLAIN | SIZE_LARGE:
        return emuSharedFont(LARGE_PLAIN);
    case STYLE_BOLD | SIZE_LARGE:
        return emuSharedFont(LARGE_BOLD);
    default:
        return emuSharedFont(SMALL_PLAIN);
    }
}

void Font::loadAllResources() {
    try {
        for (std::size_t i = 0; i < FONT_FILES.size(); ++i) {
            const String path = String("KorvexEmuFonts/") + kxemu::EmulatorState::emuHandsetFont +
                                FONT_FILES[i].name;
            *FONT_FILES[i].bytes =
                i == LENIENT_FILE ? kxemu::ResourceAccess::loadFile(path) : readFontFile(path);
        }
        for (std::size_t i = 0; i < FONT_COUNT; ++i) {
            clearHorizontalOffsets(*FONT_FILES[i].bytes);
        }
    } catch (const java::lang::Throwable&) {
        // Missing font files are normal (the fonts then draw with the desktop font): what
        // was read stays, the rest stays null.
    }
}

void Font::emuReloadFonts() {
    std::lock_guard lock(g_fontsMutex);
    g_fonts = {};
    for (const FontFile& file : FONT_FILES) {
        *file.bytes = nullptr;
    }
    emuResourcesLoaded = false;
}

std::shared_ptr<Font> Font::getFont(jint face, jint style, jint size) {
    (void)face;
    return emuFontForKey(style | size);
}

std::shared_ptr<Font> Font::getFont(jint fontSpecifier) {
    return emuFontForKey(fontSpecifier & 0x1F);
}

std::shared_ptr<Font> Font::getDefaultFont() {
    return emuSharedFont(MEDIUM_PLAIN);
}

std::shared_ptr<Font> Font::getCachedFont(jint face, jint style, jint size) {
    return getFont(face, style, size);
}

std::shared_ptr<Image> Font::emuDecodeSheet(const Array<jbyte>& png, const Array<jint>& color) {
    // Recolouring works in place: a new colour recolours a copy of the file. A sheet that does
    // not recolour or decode has been reported by loadImage and gives an image without pixels.
    std::shared_ptr<kxemu::platform::Surface> picture =
        color.isNull() ? javax::microedition::lcdui::Image::emuLoadImage(png, nullptr, nullptr)
                       : javax::microedition::lcdui::Image::emuLoadImage(
                             png.clone(), Array<jint>{0x000000}, color);
    return Image::createImage(std::move(picture));
}

// ---- Measuring -----------------------------------------------------------------------------

jint Font::recordCount() const {
    return emuFontCor.isNull() ? 0 : emuFontCor.length() / RECORD_SIZE;
}

jint Font::bitmapAdvance(jchar ch) const {
    const jint glyph = static_cast<jint>(ch) - printFont_Min;
    if (glyph < 0 || glyph >= recordCount()) {
        return 0;
    }
    // In range by the check above: read without a second bounds check (measuring is hot).
    return emuFontCor.data()[glyph * RECORD_SIZE + RECORD_WIDTH];
}

jint Font::getHeight() const {
    return isBitmapFont() ? printFontHeight : EMU_FALLBACK_FONT_SIZE;
}

jint Font::getBaselinePosition() const {
    const jint height = getHeight();
    return height - height / 3;
}

jint Font::charWidth(jchar ch) const {
    return isBitmapFont() ? bitmapAdvance(ch) : EMU_FALLBACK_FONT_SIZE;
}

jint Font::charsWidth(const Array<jchar>& ch, jint offset, jint length) const {
    if (!isBitmapFont()) {
        return EMU_FALLBACK_FONT_SIZE * length;
    }
    jint width = 0;
    for (jint i = offset; i < offset + length; ++i) {
        width += bitmapAdvance(ch[i]);
    }
    return width;
}

jint Font::stringWidth(const String& s) const {
    if (s.isNull()) {
        return 0;
    }
    if (!isBitmapFont()) {
        return 2 * s.length() * EMU_FALLBACK_FONT_SIZE / 3;
    }
    jint width = 0;
    for (const char16_t unit : s.units()) {
        width += bitmapAdvance(unit);
    }
    return width;
}

jint Font::substringWidth(const String& s, jint offset, jint len) const {
    if (s.isNull()) {
        throw java::lang::NullPointerException("substringWidth of a null string");
    }
    if (offset < 0 || len < 0 || offset > s.length() - len) {
        throw java::lang::StringIndexOutOfBoundsException(
            "substringWidth(" + String::valueOf(offset) + ", " + String::valueOf(len) +
            ") of a string of length " + String::valueOf(s.length()));
    }
    return stringWidth(s.substring(offset, offset + len));
}

// ---- Drawing --------------------------------------------------------------------------------

void Font::emuDrawString(Graphics& g, const String& text, jint x, jint y, jint anchor) {
    const jint left = x + Graphics::getHorizontalAnchor(stringWidth(text), anchor);
    const jint top = y + Graphics::getVerticalAnchor(getHeight(), anchor);
    const std::shared_ptr<kxemu::render2d::Renderer2D> renderer = g.getGraphics();
    if (!renderer) {
        return;
    }
    if (kxemu::platform::DrawContext* sg = renderer->raster()) {
        drawString(*sg, text, left, top, g.getColor());
    } else {
        drawStringGL(g, *renderer, text, left, top, g.getColor());
    }
}

void Font::drawStringGL(Graphics& g, kxemu::render2d::Renderer2D& renderer, const String& s, jint x,
                        jint y, jint color) {
    if (s.isNull()) {
        return;
    }
    if (!isBitmapFont()) {
        // The text's box: the system font's line is a little taller than its size.
        renderer.drawWithRaster(
            x, y, x + stringWidth(s), y + 2 * EMU_FALLBACK_FONT_SIZE,
            [&s, x, y](kxemu::platform::DrawContext& sg) { drawFallbackString(sg, s, x, y); });
        return;
    }
    selectSheet(color);
    const kxemu::platform::Surface* sheet = emuFontImg->emuPixels();
    if (!sheet) {
        return; // the sheet of this colour did not decode
    }
    const kxemu::platform::PixelView sheetPixels = sheet->view();
    forEachGlyph(
        s, x, y, [&](jint cellX, jint cellY, jint width, jint height, jint sheetX, jint sheetY) {
            renderer.setClip(cellX, cellY, width, height);
            renderer.drawRegion(sheetPixels, sheetX, sheetY, width, height, {}, cellX, cellY);
        });
    renderer.setClip(g.getClipX(), g.getClipY(), g.getClipWidth(), g.getClipHeight());
}

void Font::drawString(kxemu::platform::DrawContext& sg, const String& s, jint x, jint y,
                      jint color) {
    if (s.isNull()) {
        return;
    }
    if (!isBitmapFont()) {
        drawFallbackString(sg, s, x, y);
        return;
    }
    selectSheet(color);
    drawBitmapString(sg, s, x, y);
}

void Font::drawFallbackString(kxemu::platform::DrawContext& sg, const String& s, jint x, jint y) {
    kxemu::platform::Surface* target = sg.target();
    if (!target) {
        return;
    }
    const int deviceX = sg.clipX() + sg.translateX();
    const int deviceY = sg.clipY() + sg.translateY();
    const kxemu::platform::PixelBounds clip{deviceX, deviceY, deviceX + sg.clipWidth(),
                                            deviceY + sg.clipHeight()};
    // Graphics keeps its desktop colour opaque; text pixels are written as they are.
    kxemu::platform::SystemFont::fallbackFont().drawText(
        *target, clip, s.units(), x + sg.translateX(), y + EMU_FALLBACK_FONT_SIZE + sg.translateY(),
        sg.color() | 0xFF000000u);
}

void Font::selectSheet(jint color) {
    emuFontImg = nullptr;
    for (jint slot = 0; slot < EMU_FONT_CACHE_SIZE; ++slot) {
        const std::shared_ptr<Image>& sheet = emuFontCacheImg[slot];
        if (sheet && sheet->emuPixels() && emuFontCacheRGB[slot] == color) {
            emuFontImg = sheet;
            return;
        }
    }
    emuFontCacheCnt = (emuFontCacheCnt + 1) % EMU_FONT_CACHE_SIZE;
    emuFontCacheRGB[emuFontCacheCnt] = color;
    emuFontImg = emuDecodeSheet(emuFontPng, Array<jint>{color});
    emuFontCacheImg[emuFontCacheCnt] = emuFontImg;
}

void Font::forEachGlyph(
    const String& s, jint x, jint y,
    const std::function<void(jint, jint, jint, jint, jint, jint)>& glyph) const {
    const jint records = recordCount();
    const jbyte* metrics = emuFontCor.data();
    jint pen = 0;
    for (const char16_t unit : s.units()) {
        const jint index = static_cast<jint>(unit) - printFont_Min;
        if (index < 0 || index >= records) {
            continue;
        }
        const jbyte* record = metrics + index * RECORD_SIZE;
        const jint width = record[RECORD_WIDTH];
        if (width != 0) {
            glyph(x + pen + record[RECORD_OFFSET_X], y + record[RECORD_OFFSET_Y], width,
                  record[RECORD_HEIGHT], record[RECORD_SHEET_X] + SHEET_COORDINATE_BIAS,
                  record[RECORD_SHEET_Y] + SHEET_COORDINATE_BIAS);
        }
        pen += width;
    }
}

void Font::drawBitmapString(kxemu::platform::DrawContext& sg, const String& s, jint x, jint y) {
    const kxemu::platform::Surface* sheet = emuFontImg->emuPixels();
    if (!sheet) {
        return; // the sheet of this colour did not decode
    }
    const kxemu::platform::PixelView sheetPixels = sheet->view();
    const int clipX = sg.clipX();
    const int clipY = sg.clipY();
    const int clipWidth = sg.clipWidth();
    const int clipHeight = sg.clipHeight();
    forEachGlyph(s, x, y,
                 [&](jint cellX, jint cellY, jint width, jint height, jint sheetX, jint sheetY) {
                     sg.setClip(clipX, clipY, clipWidth, clipHeight);
                     sg.clipRect(cellX, cellY, width, height);
                     sg.drawImage(sheetPixels, cellX - sheetX, cellY - sheetY);
                 });
    sg.setClip(clipX, clipY, clipWidth, clipHeight);
}

} // namespace javax::microedition::lcdui
