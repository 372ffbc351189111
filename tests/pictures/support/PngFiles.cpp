/*
 * Helper code for the picture tests, in three parts: moving bytes between files, Java arrays and
 * zlib streams; building PNG files chunk by chunk, including faulty ones; and taking PNG files
 * apart again. PngBuilder appends to one byte vector, so chunks stand in the file in the order of
 * the calls. decodeWithLibpng serves as the independent reference decoder and yields 0xAARRGGBB
 * pixels. libpng errors come back in the result, while zlib failures throw.
 */
#include "pictures/support/PngFiles.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <png.h>
#include <stdexcept>
#include <zlib.h>

namespace pictures_test {

// A path that cannot be opened gives an empty vector and no error.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string corpusDir(const std::string& name) {
    const std::string dir = std::string(KX_CORPUS_DIR) + "/" + name;
    return std::filesystem::is_directory(dir) ? dir : std::string();
}

std::vector<std::string> pngFilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".png") {
            names.push_back(entry.path().filename().string());
        }
    }
    // directory_iterator has no defined order, so sorting keeps runs comparable.
    std::sort(names.begin(), names.end());
    return names;
}

java::lang::Array<jbyte> toArray(const Bytes& bytes) {
    java::lang::Array<jbyte> array(static_cast<jint>(bytes.size()));
    std::memcpy(array.data(), bytes.data(), bytes.size());
    return array;
}

Bytes toBytes(const java::lang::Array<jbyte>& array) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(array.data());
    return Bytes(first, first + array.length());
}

Bytes zlibCompress(const Bytes& raw, int level) {
    // size goes in as the worst-case capacity and comes out as the real length, hence the resize
    // below.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(size);
    return out;
}

Bytes zlibInflate(const Bytes& compressed) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        throw std::runtime_error("inflateInit failed");
    }
    z.next_in = const_cast<Bytef*>(compressed.data());
    z.avail_in = static_cast<uInt>(compressed.size());
    Bytes out;
    std::uint8_t scratch[4096];
    int status = Z_OK;
    // Each pass drains up to 4096 bytes. Truncated input ends the loop with Z_BUF_ERROR once no
    // progress is possible, and corrupt input with a data error; only Z_STREAM_END counts as
    // success. Bytes after the stream's end are ignored.
    while (status == Z_OK) {
        z.next_out = scratch;
        z.avail_out = sizeof scratch;
        status = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), scratch, scratch + (sizeof scratch - z.avail_out));
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("not a complete zlib stream");
    }
    return out;
}

// Applies one PNG filter and puts the type byte in front. above holds the unfiltered previous row,
// at least as long as row, with zeros for the first row. An unknown type keeps its number but
// leaves the bytes unpredicted.
Bytes filterRow(int type, const Bytes& row, const Bytes& above, int bytesPerPixel) {
    Bytes out{static_cast<std::uint8_t>(type)};
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int a = i >= static_cast<std::size_t>(bytesPerPixel) ? row[i - bytesPerPixel] : 0;
        const int b = above[i];
        const int c = i >= static_cast<std::size_t>(bytesPerPixel) ? above[i - bytesPerPixel] : 0;
        int predicted = 0;
        switch (type) {
        case 1:
            predicted = a;
            break;
        case 2:
            predicted = b;
            break;
        case 3:
            predicted = (a + b) / 2;
            break;
        case 4: {
            // Paeth: take the neighbour closest to a + b - c, ties going to a, then b. With a =
            // 10, b = 20, c = 12, p is 18 and the distances are 8, 2 and 6, so b is chosen.
            const int p = a + b - c;
            const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            break;
        }
        default:
            break;
        }
        // The difference wraps modulo 256: 5 minus a prediction of 10 is stored as 251.
        out.push_back(static_cast<std::uint8_t>(row[i] - predicted));
    }
    return out;
}

namespace {

void appendBig32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

std::uint32_t big32(const std::uint8_t* p) {
    // The first byte is widened to unsigned before the shift, since 0x80 << 24 does not fit an
    // int.
    return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

} // namespace

PngBuilder::PngBuilder() : m_bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A} {}

// type must be four characters, because the CRC length is 4 + data.size(). The CRC covers type and
// data but not the length field, hence typeAt.
PngBuilder& PngBuilder::chunk(const std::string& type, const Bytes& data) {
    appendBig32(m_bytes, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = m_bytes.size();
    m_bytes.insert(m_bytes.end(), type.begin(), type.end());
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    appendBig32(m_bytes, static_cast<std::uint32_t>(crc32(0, m_bytes.data() + typeAt,
                                                          static_cast<uInt>(4 + data.size()))));
    return *this;
}

PngBuilder& PngBuilder::chunkWithBadCrc(const std::string& type, const Bytes& data) {
    chunk(type, data);
    // XOR with a non-zero value always changes the byte, so the stored CRC can never match.
    m_bytes.back() ^= 0x5A;
    return *this;
}

PngBuilder& PngBuilder::ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                             std::uint8_t colorType, std::uint8_t interlace) {
    Bytes data;
    appendBig32(data, width);
    appendBig32(data, height);
    data.insert(data.end(), {bitDepth, colorType, 0, 0, interlace});
    return chunk("IHDR", data);
}

// rows must already carry a filter byte at the start of each row.
PngBuilder& PngBuilder::idat(const Bytes& rows, int level) {
    return chunk("IDAT", zlibCompress(rows, level));
}

PngBuilder& PngBuilder::iend() {
    return chunk("IEND", {});
}

std::vector<Chunk> chunksOf(const Bytes& png) {
    std::vector<Chunk> chunks;
    for (std::size_t p = 8; p + 12 <= png.size();) {
        const std::uint32_t length = big32(&png[p]);
        // A chunk that claims more data than is left ends the walk, and the chunks found so far
        // are returned.
        if (p + 12 + length > png.size()) {
            break;
        }
        Chunk chunk;
        chunk.type.assign(png.begin() + p + 4, png.begin() + p + 8);
        chunk.data.assign(png.begin() + p + 8, png.begin() + p + 8 + length);
        const auto crc =
            static_cast<std::uint32_t>(crc32(0, &png[p + 4], static_cast<uInt>(4 + length)));
        chunk.crcOk = crc == big32(&png[p + 8 + length]);
        chunks.push_back(std::move(chunk));
        p += 12 + length;
    }
    return chunks;
}

namespace {

struct PngMemoryReader {
    const Bytes* png = nullptr;
    std::size_t offset = 0;
    std::string error;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t size) {
    auto* reader = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
    if (reader->offset + size > reader->png->size()) {
        png_error(png, "read past the end of the data");
    }
    std::memcpy(out, reader->png->data() + reader->offset, size);
    reader->offset += size;
}

// libpng requires that an error handler never returns; the jump lands at the setjmp in
// decodeWithLibpng with the message already saved.
void recordError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
    reader->error = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

} // namespace

Reference decodeWithLibpng(const Bytes& png) {
    Reference result;
    PngMemoryReader reader{&png, 0, {}};
    png_structp ptr = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(ptr);
    png_set_error_fn(ptr, nullptr, recordError, ignoreWarning);
    png_set_read_fn(ptr, &reader, readFromMemory);
    std::vector<png_bytep> rows;
    // A longjmp from recordError arrives here. rows is declared before it so that its destructor
    // is not jumped over, and a fresh Reference is returned because result may be half filled.
    if (setjmp(png_jmpbuf(ptr)) != 0) {
        png_destroy_read_struct(&ptr, &info, nullptr);
        Reference failed;
        failed.error = reader.error;
        return failed;
    }
    // Accepts wrong CRCs quietly, so files that differ only there still yield reference pixels.
    png_set_crc_action(ptr, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(ptr, info);
    const png_uint_32 width = png_get_image_width(ptr, info);
    const png_uint_32 height = png_get_image_height(ptr, info);
    const int colorType = png_get_color_type(ptr, info);
    png_set_expand(ptr); // palette to RGB, low-depth grey to 8 bits, tRNS to alpha
    png_set_strip_16(ptr);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(ptr);
    }
    // Adds 0xFF only where the picture has no alpha by now, so each pixel takes four bytes and
    // fits the argb words.
    png_set_add_alpha(ptr, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(ptr); // B G R A in memory: 0xAARRGGBB as a little-endian word
    png_set_interlace_handling(ptr);
    // Must follow the transforms above, as it fixes the row layout they produce.
    png_read_update_info(ptr, info);
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    result.argb.assign(static_cast<std::size_t>(width) * height, 0);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows.push_back(reinterpret_cast<png_bytep>(result.argb.data() + y * width));
    }
    png_read_image(ptr, rows.data());
    png_read_end(ptr, nullptr);
    png_destroy_read_struct(&ptr, &info, nullptr);
    result.ok = true;
    return result;
}

// Joins the data of all IDAT chunks into one, placed where the first stood; other chunks are
// copied unchanged with their CRCs. Lengths are used as they stand, so the input must be well
// formed.
Bytes withSingleIdat(const Bytes& png) {
    Bytes out(png.begin(), png.begin() + 8);
    Bytes merged;
    std::size_t firstIdat = 0;
    for (std::size_t p = 8; p + 12 <= png.size();) {
        const std::uint32_t length = big32(&png[p]);
        const std::string type(png.begin() + p + 4, png.begin() + p + 8);
        if (type == "IDAT") {
            if (merged.empty()) {
                firstIdat = out.size();
            }
            merged.insert(merged.end(), png.begin() + p + 8, png.begin() + p + 8 + length);
        } else {
            out.insert(out.end(), png.begin() + p, png.begin() + p + 12 + length);
        }
        p += 12 + length;
    }
    Bytes idat;
    appendBig32(idat, static_cast<std::uint32_t>(merged.size()));
    const std::size_t typeAt = idat.size();
    idat.insert(idat.end(), {'I', 'D', 'A', 'T'});
    idat.insert(idat.end(), merged.begin(), merged.end());
    appendBig32(idat, static_cast<std::uint32_t>(
                          crc32(0, idat.data() + typeAt, static_cast<uInt>(4 + merged.size()))));
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(firstIdat), idat.begin(), idat.end());
    return out;
}

} // namespace pictures_test
