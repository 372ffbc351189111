/*
 * Assembles small PNG files in memory and reads the palette kind back into indices and colours.
 * Both writers follow one path: startPng lays down the signature and header, the writer lines up
 * its rows, and finishPng compresses them and closes the file, with appendChunk framing each part.
 * The reader walks the chunks in file order, collecting header, palette and compressed data, and
 * unpacks the rows only after the walk. It answers a file of another kind with an empty image.
 */
#include "font/support/PalettePng.h"

#include <zlib.h>

namespace kxemu::test {

namespace {

// Most significant byte first, as PNG stores its numbers: 10 is written as 0, 0, 0, 10.
void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// A chunk is length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, which is why start is taken after the length is written. The type must
// have at least four characters.
void appendChunk(std::vector<std::uint8_t>& png, const char* type,
                 const std::vector<std::uint8_t>& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, static_cast<std::uint32_t>(
                             crc32(0L, png.data() + start, static_cast<uInt>(png.size() - start))));
}

std::vector<std::uint8_t> startPng(int width, int height, std::uint8_t colourType) {
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // The five bytes are bit depth, colour type, compression, filter method and interlace; with
    // the two sizes they make the 13 bytes of the header.
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    return png;
}

void finishPng(std::vector<std::uint8_t>& png, const std::vector<std::uint8_t>& rows) {
    // compressBound gives the worst case to allocate; compress then puts the real length into
    // size, and the resize cuts off the unused tail so that it does not end up in the chunk.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(size);
    compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(size);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
}

} // namespace

// The indices must hold at least width x height entries, since each row is copied by iterator
// range. Colour type 3 in the header means palette indices.
std::vector<std::uint8_t> makePalettePng(int width, int height,
                                         const std::vector<std::uint32_t>& palette,
                                         const std::vector<std::uint8_t>& indices) {
    std::vector<std::uint8_t> png = startPng(width, height, 3);
    std::vector<std::uint8_t> entries;
    std::vector<std::uint8_t> alphas;
    for (const std::uint32_t argb : palette) {
        entries.insert(entries.end(),
                       {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                        static_cast<std::uint8_t>(argb)});
        // PLTE has room for red, green and blue only, so alpha goes to a parallel list: 0x80000000
        // gives the entry 0, 0, 0 and the alpha 128.
        alphas.push_back(static_cast<std::uint8_t>(argb >> 24));
    }
    // PLTE has to come before tRNS: PNG requires it, and readPalettePng sets alpha only on entries
    // it already has.
    appendChunk(png, "PLTE", entries);
    appendChunk(png, "tRNS", alphas);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        // Every PNG row starts with a filter byte, 0 for unfiltered, so the 10 x 11 sheet packs 11
        // x 11 = 121 bytes.
        rows.push_back(0);
        rows.insert(rows.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
    }
    finishPng(png, rows);
    return png;
}

std::vector<std::uint8_t> makeRgbaPng(int width, int height,
                                      const std::vector<std::uint32_t>& pixels) {
    // Colour type 6 is red, green, blue and alpha for each pixel, so there is no palette chunk.
    std::vector<std::uint8_t> png = startPng(width, height, 6);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
            // The alpha moves from the front to the end: 0x80112233 is written as 11 22 33 80 in
            // hex.
            rows.insert(rows.end(),
                        {static_cast<std::uint8_t>(argb >> 16),
                         static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb),
                         static_cast<std::uint8_t>(argb >> 24)});
        }
    }
    finishPng(png, rows);
    return png;
}

PaletteImage readPalettePng(const std::vector<std::uint8_t>& png) {
    PaletteImage image;
    const auto bigEndian = [&](std::size_t at) {
        return static_cast<std::uint32_t>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 |
                                          png[at + 3]);
    };
    std::vector<std::uint8_t> packed;
    bool eightBitPalette = false;
    // The walk starts after the 8-byte signature. Length, type and checksum take 12 bytes even in
    // an empty chunk, so fewer bytes than that end the loop.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = bigEndian(at);
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint8_t* data = png.data() + at + 8;
        // A chunk claiming more data than the file holds means a cut-off file.
        if (at + 12 + length > png.size()) {
            return {};
        }
        if (type == "IHDR") {
            image.width = static_cast<int>(bigEndian(at + 8));
            image.height = static_cast<int>(bigEndian(at + 12));
            // Bytes 8, 9 and 12 of the header are bit depth, colour type and interlace.
            eightBitPalette = data[8] == 8 && data[9] == 3 && data[12] == 0;
        } else if (type == "PLTE") {
            for (std::uint32_t i = 0; i + 2 < length; i += 3) {
                // Entries start opaque, because tRNS may be absent or shorter than the palette;
                // those it does not reach stay that way.
                image.palette.push_back(0xFF000000u | data[i] << 16 | data[i + 1] << 8 |
                                        data[i + 2]);
            }
        } else if (type == "tRNS") {
            for (std::uint32_t i = 0; i < length && i < image.palette.size(); ++i) {
                image.palette[i] =
                    (image.palette[i] & 0xFFFFFFu) | static_cast<std::uint32_t>(data[i]) << 24;
            }
        } else if (type == "IDAT") {
            // PNG lets the compressed stream be split over several IDAT chunks, so the pieces are
            // joined in order before unpacking.
            packed.insert(packed.end(), data, data + length);
        }
        at += 12 + length;
    }
    if (!eightBitPalette) {
        return {};
    }
    const std::size_t stride = static_cast<std::size_t>(image.width) + 1;
    std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(image.height));
    uLongf size = static_cast<uLongf>(rows.size());
    // The unpacked size must match exactly: too much data makes uncompress fail, and too little
    // leaves size below rows.size().
    if (uncompress(rows.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        size != rows.size()) {
        return {};
    }
    for (int y = 0; y < image.height; ++y) {
        // Another filter would store differences from neighbouring bytes, which this reader does
        // not undo.
        if (rows[static_cast<std::size_t>(y) * stride] != 0) {
            return {};
        }
        // The + 1 steps over the filter byte: with width 10 the stride is 11, and row 1 is bytes
        // 12 to 21.
        image.indices.insert(image.indices.end(),
                             rows.begin() + static_cast<std::ptrdiff_t>(y * stride + 1),
                             rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
    }
    return image;
}

// The bits stay as they are and only the sign reading changes: 0x89 (137) becomes -119.
java::lang::Array<jbyte> toJavaBytes(const std::vector<std::uint8_t>& bytes) {
    return java::lang::Array<jbyte>(reinterpret_cast<const jbyte*>(bytes.data()),
                                    reinterpret_cast<const jbyte*>(bytes.data() + bytes.size()));
}

} // namespace kxemu::test
