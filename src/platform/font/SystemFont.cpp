// FreeType behind the fallback desktop font. Glyphs are rendered once, one bit per pixel, and
// kept; drawing is then a walk over the cached bits.
#include "platform/font/private/SystemFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kxemu::platform {

// Turns UTF-16 text into pixels of one colour through a per-character cache of FreeType bitmaps.
// Measuring and drawing both split the text into code points and ask the cache for each one, which
// renders a character the first time it is met. Both sum the same rounded advances, so a measured
// width matches how far the pen moves when drawing. The face and the cache are shared by callers
// and are used under one mutex; a face that failed to open stays null and turns both operations
// into no-ops.
struct SystemFont::Glyph {
    int left = 0;                  // ink's left edge relative to the pen
    int top = 0;                   // ink's top edge above the baseline
    int width = 0;                 // ink columns
    int rows = 0;                  // ink rows
    int advance = 0;               // pen advance in whole pixels
    std::vector<std::uint8_t> ink; // width x rows, 1 where the glyph is set
};

struct SystemFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::mutex mutex;
    std::unordered_map<char32_t, Glyph> glyphs;

    // The face goes before the library, because FT_Done_FreeType also destroys the faces it still
    // owns.
    ~Impl() {
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }

    // The caller must hold the mutex, since a miss changes both the face's glyph slot and the map.
    // The returned reference survives later insertions, as unordered_map never moves its elements.
    // A character that fails to load is cached as an empty glyph with no advance, so it is not
    // tried again.
    const Glyph& glyph(char32_t code) {
        auto found = glyphs.find(code);
        if (found != glyphs.end()) {
            return found->second;
        }
        Glyph rendered;
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) ==
            0) {
            const FT_GlyphSlotRec* slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            rendered.left = slot->bitmap_left;
            rendered.top = slot->bitmap_top;
            rendered.width = static_cast<int>(bitmap.width);
            rendered.rows = static_cast<int>(bitmap.rows);
            // FreeType gives advances in 1/64 pixel; adding 32 rounds to the nearest pixel, so 480
            // (7.5 pixels) becomes 512 >> 6 = 8.
            rendered.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            rendered.ink.resize(static_cast<std::size_t>(rendered.width) * rendered.rows);
            for (int y = 0; y < rendered.rows; ++y) {
                // Rows are pitch bytes apart, which can be more than the ink needs because of
                // padding.
                const unsigned char* row =
                    bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
                for (int x = 0; x < rendered.width; ++x) {
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by
                    // 5.
                    rendered.ink[static_cast<std::size_t>(y) * rendered.width + x] =
                        (row[x >> 3] >> (7 - (x & 7))) & 1;
                }
            }
        }
        return glyphs.emplace(code, std::move(rendered)).first->second;
    }
};

namespace {

// Walks UTF-16 text as code points; unpaired surrogates pass through as themselves.
template <class Visit> void forEachCodePoint(std::u16string_view text, Visit visit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        visit(code);
    }
}

} // namespace

SystemFont::SystemFont(const std::string& fontPath, int pixelSize)
    : m_impl(std::make_unique<Impl>()), m_pixelSize(pixelSize) {
    if (FT_Init_FreeType(&m_impl->library) != 0) {
        m_impl->library = nullptr;
        return;
    }
    if (FT_New_Face(m_impl->library, fontPath.c_str(), 0, &m_impl->face) != 0) {
        m_impl->face = nullptr;
        return;
    }
    // A width of 0 means the same as the height. A face that refuses the size is closed again, so
    // isLoaded() also implies a usable size.
    if (FT_Set_Pixel_Sizes(m_impl->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FT_Done_Face(m_impl->face);
        m_impl->face = nullptr;
    }
}

// Defaulted here and not in the header, because unique_ptr needs the complete Impl to delete it.
SystemFont::~SystemFont() = default;

SystemFont& SystemFont::fallbackFont() {
    static SystemFont font(KX_SYSTEM_FONT, 12);
    return font;
}

bool SystemFont::isLoaded() const {
    return m_impl->face != nullptr;
}

int SystemFont::measure(std::u16string_view text) {
    if (!isLoaded()) {
        return 0;
    }
    std::lock_guard lock(m_impl->mutex);
    int width = 0;
    forEachCodePoint(text, [&](char32_t code) { width += m_impl->glyph(code).advance; });
    return width;
}

void SystemFont::drawText(Surface& target, const PixelBounds& clip, std::u16string_view text, int x,
                          int baselineY, std::uint32_t argb) {
    if (!isLoaded()) {
        return;
    }
    // Cutting the clip to the surface first lets the glyph loops below bound themselves by this
    // one rectangle.
    const int left = std::max(clip.left, 0);
    const int top = std::max(clip.top, 0);
    const int right = std::min(clip.right, target.width());
    const int bottom = std::min(clip.bottom, target.height());
    if (left >= right || top >= bottom) {
        return;
    }
    std::lock_guard lock(m_impl->mutex);
    int pen = x;
    forEachCodePoint(text, [&](char32_t code) {
        const Glyph& glyph = m_impl->glyph(code);
        const int originX = pen + glyph.left;
        const int originY = baselineY - glyph.top;
        // Glyph rows and columns are limited before the loops: with top = 0 and originY = -3
        // drawing starts at glyph row 3. A glyph wholly outside gets an empty range.
        const int firstRow = std::max(top - originY, 0);
        const int lastRow = std::min(bottom - originY, glyph.rows);
        const int firstColumn = std::max(left - originX, 0);
        const int lastColumn = std::min(right - originX, glyph.width);
        for (int y = firstRow; y < lastRow; ++y) {
            const std::uint8_t* ink = glyph.ink.data() + static_cast<std::size_t>(y) * glyph.width;
            std::uint32_t* out = target.row(originY + y) + originX;
            for (int column = firstColumn; column < lastColumn; ++column) {
                if (ink[column]) {
                    out[column] = argb;
                }
            }
        }
        // The pen moves on even when the glyph was clipped away, so later glyphs keep their
        // places.
        pen += glyph.advance;
    });
}

} // namespace kxemu::platform
