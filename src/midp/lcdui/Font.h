// MIDP Font: the six shared handset fonts (small, medium, large; plain and bold), drawn from
// bitmap font sets with a metrics file and a palette glyph sheet, or with the desktop font.
#pragma once

#include "java/lang.h"
#include "render2d/Renderer2D.h"

#include <array>
#include <functional>
#include <memory>

namespace kxemu::platform {
class DrawContext;
} // namespace kxemu::platform

namespace javax::microedition::lcdui {

class Graphics;
class Image;

class Font {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    static constexpr jint FACE_SYSTEM = 0;
    static constexpr jint FACE_MONOSPACE = 32;
    static constexpr jint FACE_PROPORTIONAL = 64;
    static constexpr jint STYLE_PLAIN = 0;
    static constexpr jint STYLE_BOLD = 1;
    static constexpr jint STYLE_ITALIC = 2;
    static constexpr jint STYLE_UNDERLINED = 4;
    static constexpr jint SIZE_MEDIUM = 0;
    static constexpr jint SIZE_SMALL = 8;
    static constexpr jint SIZE_LARGE = 16;
    static constexpr jint FONT_STATIC_TEXT = 0;
    static constexpr jint FONT_INPUT_TEXT = 1;

    // Number of recoloured glyph sheets each font keeps.
    static constexpr jint EMU_FONT_CACHE_SIZE = 16;
    // The fallback desktop font's size in points (and pixels): its height and char width.
    static constexpr jint EMU_FALLBACK_FONT_SIZE = 12;

    // ---- MIDP operations ----------------------------------------------------------------
    // Face is ignored: the answer is one of the six shared fonts, chosen by style | size.
    static std::shared_ptr<Font> getFont(jint face, jint style, jint size);
    static std::shared_ptr<Font> getFont(jint fontSpecifier);
    static std::shared_ptr<Font> getDefaultFont();

    jint getFace() const { return emuFontFace; }
    jint getStyle() const { return emuFontStyle; }
    jint getSize() const { return emuFontSize; }
    bool isBold() const { return (emuFontStyle & STYLE_BOLD) != 0; }
    bool isItalic() const { return (emuFontStyle & STYLE_ITALIC) != 0; }
    bool isUnderlined() const { return (emuFontStyle & STYLE_UNDERLINED) != 0; }
    bool isPlain() const { return (emuFontStyle & STYLE_BOLD) == 0; }

    jint getHeight() const;
    jint getBaselinePosition() const;
    jint charWidth(jchar ch) const;
    // Throws ArrayIndexOutOfBoundsException for a range outside `ch` (bitmap fonts only).
    jint charsWidth(const java::lang::Array<jchar>& ch, jint offset, jint length) const;
    jint stringWidth(const java::lang::String& s) const;
    // Throws StringIndexOutOfBoundsException for a range outside `s`, NullPointerException
    // for a null `s`.
    jint substringWidth(const java::lang::String& s, jint offset, jint len) const;

    // ---- Host operations ----------------------------------------------------------------
    // Same answer as getFont(face, style, size); used where the host builds a Graphics.
    static std::shared_ptr<Font> getCachedFont(jint face, jint style, jint size);
    // Reads the twelve font files of Emulator::emuHandsetFont into the static arrays; the
    // first file that cannot be read ends the loading silently.
    static void loadAllResources();
    // Forgets the six fonts and the font files so that the next use loads them again for
    // the handset font in force then (a host that switches handset, the tests).
    static void emuReloadFonts();

    // Graphics.drawString: measures `text`, applies the anchor and draws it in g's colour
    // through g's desktop drawing context (software mode) or with drawStringGL (OpenGL mode).
    void emuDrawString(Graphics& g, const java::lang::String& text, jint x, jint y, jint anchor);
    // OpenGL mode: s with the top-left corner of its line at (x, y) in `color`, each glyph
    // scissored to its own cell only (so not confined to the game's clip), then g's clip set
    // again. Without font files the system font draws it, as in software mode.
    void drawStringGL(Graphics& g, kxemu::render2d::Renderer2D& renderer,
                      const java::lang::String& s, jint x, jint y, jint color);
    // Draws s with the top-left corner of its line at (x, y), in `color`, each glyph clipped
    // to its cell inside sg's clip.
    void drawString(kxemu::platform::DrawContext& sg, const java::lang::String& s, jint x, jint y,
                    jint color);

    // Public only for std::make_shared: the six fonts are made by the class itself.
    Font(ConstructionKey, jint face, jint style, jint size);

    // ---- Host state ---------------------------------------------------------------------
    // The bytes of the twelve font files of the handset font (null when not read).
    static inline java::lang::Array<jbyte> emuFontSmallPlainCor;
    static inline java::lang::Array<jbyte> emuFontSmallBoldCor;
    static inline java::lang::Array<jbyte> emuFontMediumPlainCor;
    static inline java::lang::Array<jbyte> emuFontMediumBoldCor;
    static inline java::lang::Array<jbyte> emuFontLargePlainCor;
    static inline java::lang::Array<jbyte> emuFontLargeBoldCor;
    static inline java::lang::Array<jbyte> emuFontSmallPlainPng;
    static inline java::lang::Array<jbyte> emuFontSmallBoldPng;
    static inline java::lang::Array<jbyte> emuFontMediumPlainPng;
    static inline java::lang::Array<jbyte> emuFontMediumBoldPng;
    static inline java::lang::Array<jbyte> emuFontLargePlainPng;
    static inline java::lang::Array<jbyte> emuFontLargeBoldPng;
    static inline bool emuResourcesLoaded = false;

    jint emuFontFace = FACE_SYSTEM;
    jint emuFontStyle = STYLE_PLAIN;
    jint emuFontSize = SIZE_MEDIUM;
    java::lang::Array<jbyte> emuFontPng;
    java::lang::Array<jbyte> emuFontCor;
    // The glyph sheet of the colour drawn last; null means the font draws with the fallback.
    std::shared_ptr<Image> emuFontImg;
    std::array<std::shared_ptr<Image>, EMU_FONT_CACHE_SIZE> emuFontCacheImg{};
    std::array<jint, EMU_FONT_CACHE_SIZE> emuFontCacheRGB{};
    jint emuFontCacheCnt = 0;
    jint printFont_Min = 32;
    jint printFontHeight = 0;

private:
    // One of the six fonts, made on first use (all six, in the order small plain, small bold,
    // medium plain, medium bold, large plain, large bold); `index` counts in that order.
    static std::shared_ptr<Font> emuSharedFont(int index);
    static std::shared_ptr<Font> emuFontForKey(jint key);
    // The sheet `png` decoded after recolouring its black palette entries to `color`
    // (untouched for a null colour); an image without pixels when it does not decode.
    static std::shared_ptr<Image> emuDecodeSheet(const java::lang::Array<jbyte>& png,
                                                 const java::lang::Array<jint>& color);

    bool isBitmapFont() const { return emuFontImg != nullptr; }
    // The advance of ch in the metrics file; 0 for a character without a record.
    jint bitmapAdvance(jchar ch) const;
    jint recordCount() const;
    // Makes emuFontImg the sheet of `color`, recolouring a new cache slot when needed.
    void selectSheet(jint color);
    // Calls `glyph`(cellX, cellY, width, height, sheetX, sheetY) for every glyph of s that has
    // a cell, with its cell on the screen and its top-left corner on the sheet.
    void forEachGlyph(const java::lang::String& s, jint x, jint y,
                      const std::function<void(jint, jint, jint, jint, jint, jint)>& glyph) const;
    // The glyphs of s from the current sheet, each clipped to its cell inside sg's clip.
    void drawBitmapString(kxemu::platform::DrawContext& sg, const java::lang::String& s, jint x,
                          jint y);
    // s in the desktop font with its baseline 12 pixels below y.
    static void drawFallbackString(kxemu::platform::DrawContext& sg, const java::lang::String& s,
                                   jint x, jint y);
};

} // namespace javax::microedition::lcdui
