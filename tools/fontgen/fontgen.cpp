// kx_fontgen: builds KorvexEmu's own bitmap font sets from TrueType faces installed on the
// system. For every handset id it writes the six fonts (small, medium, large; plain and bold)
// as a metrics file (.cor) and a palette glyph sheet (.png):
//
//   <out>/KorvexEmuFonts/<handset id>/small_plain.cor ... large_bold.png
//
// Metrics: one 6-byte record per character from code 32 on (signed bytes: cell x offset,
// cell y offset from the top of the line, cell width = pen advance, cell height, sheet x - 128,
// sheet y - 128); the first record (space) carries the line height as its cell height.
// Sheets: 8-bit palette PNGs no larger than 256 x 256, entry 0 transparent white, entry 1
// opaque black for glyph pixels, so the host recolours text by rewriting the palette.
//
// Glyphs are rendered one bit per pixel by FreeType's monochrome hinter, so text stays crisp
// at phone sizes. Usage: kx_fontgen <output folder> [regular.ttf bold.ttf]
#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int FIRST_CODE = 32;
constexpr int LAST_CODE = 255;
constexpr int SHEET_LIMIT = 256;
constexpr int RECORD_SIZE = 6;

// DejaVu Sans (fonts-dejavu-core): its hinting holds up in one-bit rendering at 7 to 9 pixels
// per em, where most faces smear.
const char* const DEFAULT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const DEFAULT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Below this size the bold face's hinting breaks letters apart in one-bit rendering; bold is
// then the regular face with every ink pixel doubled one column to the right.
constexpr int SMALLEST_BOLD_FACE_SIZE = 9;

// Pixels per em of the small, medium and large fonts: small screens get small text, the
// 240 x 320 handset the largest.
struct Handset {
    const char* id;
    std::array<int, 3> pixelsPerEm;
};
const std::array<Handset, 5> HANDSETS{{
    {"SI-SL55", {7, 8, 9}},
    {"NK-3300", {8, 9, 11}},
    {"NK-6020", {8, 10, 12}},
    {"NK-6600", {9, 11, 13}},
    {"SE-S700", {11, 13, 16}},
}};
const std::array<const char*, 3> SIZE_NAMES{"small", "medium", "large"};

// Codes 127 to 159 are control characters: they get empty records.
bool isPrintable(int code) {
    return code < 0x7F || code >= 0xA0;
}

// One character's ink, placed in its cell: `columns` x `rows` bits, top row at `top` (from
// the top of the line), starting at the cell's left edge.
struct Glyph {
    int advance = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> ink;
};

// A character's cell in the sheet and in the line.
struct Cell {
    int width = 0;
    int top = 0;
    int height = 0;
    int sheetX = 0;
    int sheetY = 0;
};

class Face {
public:
    Face(FT_Library library, const std::string& path, int pixelsPerEm) {
        if (FT_New_Face(library, path.c_str(), 0, &m_face) != 0) {
            throw std::runtime_error("cannot open font " + path);
        }
        if (FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelsPerEm)) != 0) {
            throw std::runtime_error("cannot size font " + path);
        }
        m_ascent = static_cast<int>((m_face->size->metrics.ascender + 63) >> 6);
        m_descent = static_cast<int>((-m_face->size->metrics.descender + 63) >> 6);
        // Hinting can push accents above the face's ascender: the line grows to hold every
        // character the sheet will carry, so no ink is cut off.
        for (int code = FIRST_CODE; code <= LAST_CODE; ++code) {
            if (isPrintable(code) && hasGlyph(code) &&
                FT_Load_Char(m_face, static_cast<FT_ULong>(code),
                             FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
                const FT_GlyphSlotRec* slot = m_face->glyph;
                m_ascent = std::max(m_ascent, static_cast<int>(slot->bitmap_top));
                m_descent = std::max(m_descent, static_cast<int>(slot->bitmap.rows) -
                                                    static_cast<int>(slot->bitmap_top));
            }
        }
    }
    ~Face() { FT_Done_Face(m_face); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    int lineHeight() const { return m_ascent + m_descent; }
    bool hasGlyph(int code) const {
        return FT_Get_Char_Index(m_face, static_cast<FT_ULong>(code)) != 0;
    }

    // The glyph of `code` with its ink shifted right where it would start left of the pen and
    // cut to the line's rows; the advance widens to hold all ink.
    Glyph render(int code) const {
        if (FT_Load_Char(m_face, static_cast<FT_ULong>(code),
                         FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
            throw std::runtime_error("cannot render character " + std::to_string(code));
        }
        const FT_GlyphSlotRec* slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int left = std::max(0, static_cast<int>(slot->bitmap_left));
        const int width = static_cast<int>(bitmap.width);
        const int firstRow = std::max(0, m_ascent - static_cast<int>(slot->bitmap_top));
        const int lastRow = std::min(lineHeight(), m_ascent - static_cast<int>(slot->bitmap_top) +
                                                       static_cast<int>(bitmap.rows));
        Glyph glyph;
        glyph.advance = std::max(static_cast<int>((slot->advance.x + 32) >> 6), left + width);
        if (width == 0 || lastRow <= firstRow) {
            return glyph;
        }
        glyph.top = firstRow;
        glyph.columns = glyph.advance;
        glyph.rows = lastRow - firstRow;
        glyph.ink.assign(static_cast<std::size_t>(glyph.columns) * glyph.rows, 0);
        for (int row = firstRow; row < lastRow; ++row) {
            const int bitmapRow = row - (m_ascent - static_cast<int>(slot->bitmap_top));
            const unsigned char* bits =
                bitmap.buffer + static_cast<std::ptrdiff_t>(bitmapRow) * bitmap.pitch;
            for (int x = 0; x < width; ++x) {
                glyph.ink[static_cast<std::size_t>(row - firstRow) * glyph.columns + left + x] =
                    (bits[x >> 3] >> (7 - (x & 7))) & 1;
            }
        }
        if (std::find(glyph.ink.begin(), glyph.ink.end(), 1) == glyph.ink.end()) {
            // FreeType gives some blank characters a blank pixel: they get no cell rows.
            Glyph blank;
            blank.advance = glyph.advance;
            return blank;
        }
        return glyph;
    }

private:
    FT_Face m_face = nullptr;
    int m_ascent = 0;
    int m_descent = 0;
};

// Shelf packing in code order, left to right, top to bottom, within 256 x 256.
// Pixel-font bold: each ink pixel also sets its right neighbour, one column wider.
Glyph embolden(const Glyph& glyph) {
    Glyph bold;
    bold.advance = glyph.advance > 0 ? glyph.advance + 1 : 0;
    if (glyph.rows == 0) {
        return bold;
    }
    bold.top = glyph.top;
    bold.rows = glyph.rows;
    bold.columns = glyph.columns + 1;
    bold.ink.assign(static_cast<std::size_t>(bold.columns) * bold.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        for (int x = 0; x < glyph.columns; ++x) {
            if (glyph.ink[static_cast<std::size_t>(y) * glyph.columns + x]) {
                bold.ink[static_cast<std::size_t>(y) * bold.columns + x] = 1;
                bold.ink[static_cast<std::size_t>(y) * bold.columns + x + 1] = 1;
            }
        }
    }
    return bold;
}

class SheetPacker {
public:
    // Places a cell of width x height; false when it no longer fits the sheet.
    bool place(int width, int height, int& x, int& y) {
        if (m_x + width > SHEET_LIMIT) {
            m_y += m_shelfHeight;
            m_x = 0;
            m_shelfHeight = 0;
        }
        if (m_x + width > SHEET_LIMIT || m_y + height > SHEET_LIMIT) {
            return false;
        }
        x = m_x;
        y = m_y;
        m_x += width;
        m_shelfHeight = std::max(m_shelfHeight, height);
        m_usedWidth = std::max(m_usedWidth, m_x);
        m_usedHeight = std::max(m_usedHeight, m_y + height);
        return true;
    }
    int usedWidth() const { return std::max(m_usedWidth, 1); }
    int usedHeight() const { return std::max(m_usedHeight, 1); }

private:
    int m_x = 0;
    int m_y = 0;
    int m_shelfHeight = 0;
    int m_usedWidth = 0;
    int m_usedHeight = 0;
};

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void appendChunk(std::vector<std::uint8_t>& png, const char* type,
                 const std::vector<std::uint8_t>& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, png.data() + start, static_cast<uInt>(png.size() - start));
    appendBigEndian(png, static_cast<std::uint32_t>(crc));
}

// An 8-bit palette PNG of palette indices (0 transparent, 1 black), one IDAT chunk.
std::vector<std::uint8_t> encodeSheet(const std::vector<std::uint8_t>& indices, int width,
                                      int height) {
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 3, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    appendChunk(png, "PLTE", {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00});
    appendChunk(png, "tRNS", {0x00});
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), indices.begin() + static_cast<std::ptrdiff_t>(y) * width,
                   indices.begin() + static_cast<std::ptrdiff_t>(y + 1) * width);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK) {
        throw std::runtime_error("deflate failed");
    }
    packed.resize(packedSize);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

std::int8_t signedByte(int value) {
    if (value < -128 || value > 127) {
        throw std::runtime_error("metric " + std::to_string(value) + " does not fit a byte");
    }
    return static_cast<std::int8_t>(value);
}

void writeFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Renders one font and writes its .cor and .png beside each other as <stem>.cor/.png.
// Returns the number of characters that got a drawn cell.
int buildFont(const Face& face, bool emboldened, const std::filesystem::path& stem) {
    const int lineHeight = face.lineHeight();
    SheetPacker packer;
    std::vector<Cell> cells;
    std::vector<Glyph> glyphs;
    for (int code = FIRST_CODE; code <= LAST_CODE; ++code) {
        Glyph glyph = isPrintable(code) && face.hasGlyph(code) ? face.render(code) : Glyph{};
        if (emboldened) {
            glyph = embolden(glyph);
        }
        Cell cell;
        cell.width = glyph.advance;
        cell.top = glyph.top;
        cell.height = glyph.rows;
        if (code == FIRST_CODE) {
            // The space's cell spans the whole line: its height is the font height.
            cell.top = 0;
            cell.height = lineHeight;
        }
        if (cell.width > 0 && cell.height > 0 &&
            !packer.place(cell.width, cell.height, cell.sheetX, cell.sheetY)) {
            break; // the sheet is full: the rest of Latin-1 is left out
        }
        cells.push_back(cell);
        glyphs.push_back(std::move(glyph));
    }

    const int width = packer.usedWidth();
    const int height = packer.usedHeight();
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height, 0);
    std::vector<std::int8_t> records;
    int drawn = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const Glyph& glyph = glyphs[i];
        for (int y = 0; y < glyph.rows; ++y) {
            for (int x = 0; x < glyph.columns; ++x) {
                indices[static_cast<std::size_t>(cell.sheetY + y) * width + cell.sheetX + x] =
                    glyph.ink[static_cast<std::size_t>(y) * glyph.columns + x];
            }
        }
        drawn += glyph.rows > 0 ? 1 : 0;
        records.insert(records.end(),
                       {0, signedByte(cell.top), signedByte(cell.width), signedByte(cell.height),
                        signedByte(cell.sheetX - 128), signedByte(cell.sheetY - 128)});
    }
    static_assert(RECORD_SIZE == 6);
    writeFile(stem.string() + ".cor", records.data(), records.size());
    const std::vector<std::uint8_t> png = encodeSheet(indices, width, height);
    writeFile(stem.string() + ".png", png.data(), png.size());
    std::printf("%s: height %d, %zu records, %d glyphs, sheet %dx%d\n", stem.string().c_str(),
                lineHeight, cells.size(), drawn, width, height);
    return drawn;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <output folder> [regular.ttf bold.ttf]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "KorvexEmuFonts";
    const std::string regular = argc == 4 ? argv[2] : DEFAULT_REGULAR;
    const std::string bold = argc == 4 ? argv[3] : DEFAULT_BOLD;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "kx_fontgen: FreeType did not start\n");
        return 1;
    }
    int status = 0;
    try {
        for (const Handset& handset : HANDSETS) {
            const std::filesystem::path folder = root / handset.id;
            std::filesystem::create_directories(folder);
            for (std::size_t size = 0; size < SIZE_NAMES.size(); ++size) {
                const int pixelsPerEm = handset.pixelsPerEm[size];
                const std::string name = SIZE_NAMES[size];
                const Face plain(library, regular, pixelsPerEm);
                buildFont(plain, false, folder / (name + "_plain"));
                if (pixelsPerEm < SMALLEST_BOLD_FACE_SIZE) {
                    buildFont(plain, true, folder / (name + "_bold"));
                } else {
                    const Face heavy(library, bold, pixelsPerEm);
                    buildFont(heavy, false, folder / (name + "_bold"));
                }
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kx_fontgen: %s\n", error.what());
        status = 1;
    }
    FT_Done_FreeType(library);
    return status;
}
