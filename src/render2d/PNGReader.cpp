#include "render2d/PNGReader.h"

#include "core/ByteArray.h"
#include "core/Log.h"
#include "java/io/IOException.h"
#include "platform/compress/private/Inflater.h"
#include "platform/compress/private/Zlib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kxemu {

using java::io::IOException;
using java::lang::String;

namespace {

// Rows are inflated in strips of about this many bytes: large enough that zlib runs its fast
// loop and copies its window rarely, small enough to stay in the cache.
constexpr std::size_t STRIP_BYTES = 256 * 1024;

IOException invalidZlibData() {
    return IOException("Invalid ZLIB data");
}

// Chunk data must lie inside the buffer; otherwise the read fails as the buffer's own reads do.
void requireChunkData(const ByteArray& buffer, jint length) {
    if (length < 0 || length > buffer.available()) {
        throw java::io::EOFException("chunk of " + String::valueOf(length) + " bytes at position " +
                                     String::valueOf(buffer.position()) + " passes the end of " +
                                     String::valueOf(buffer.length()) + " bytes");
    }
}

void skipBytes(ByteArray& buffer, jint length) {
    requireChunkData(buffer, length);
    buffer.setPosition(buffer.position() + length);
}

using CompressedData = platform::compress::ByteSpan;

// ---- Row decoding ---------------------------------------------------------------------------
// The hot path: every filter and every pixel format has its own loop, picked once per picture,
// so the inner loops carry no per-pixel dispatch. Bytes are added modulo 256 as the PNG
// filters define.

using Bytes = std::uint8_t*;
using ConstBytes = const std::uint8_t*;

template <int Bpp> void unfilterSub(Bytes cur, ConstBytes, std::size_t n) {
    for (std::size_t i = Bpp; i < n; ++i) {
        cur[i] = static_cast<std::uint8_t>(cur[i] + cur[i - Bpp]);
    }
}

void unfilterUp(Bytes cur, ConstBytes above, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        cur[i] = static_cast<std::uint8_t>(cur[i] + above[i]);
    }
}

template <int Bpp> void unfilterAverage(Bytes cur, ConstBytes above, std::size_t n) {
    for (std::size_t i = 0; i < Bpp && i < n; ++i) {
        cur[i] = static_cast<std::uint8_t>(cur[i] + (above[i] >> 1));
    }
    for (std::size_t i = Bpp; i < n; ++i) {
        cur[i] = static_cast<std::uint8_t>(cur[i] + ((cur[i - Bpp] + above[i]) >> 1));
    }
}

inline int paethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

template <int Bpp> void unfilterPaeth(Bytes cur, ConstBytes above, std::size_t n) {
    // Left and upper-left are 0 for the first pixel, so its predictor is the byte above.
    for (std::size_t i = 0; i < Bpp && i < n; ++i) {
        cur[i] = static_cast<std::uint8_t>(cur[i] + above[i]);
    }
    for (std::size_t i = Bpp; i < n; ++i) {
        const int predictor = paethPredictor(cur[i - Bpp], above[i], above[i - Bpp]);
        cur[i] = static_cast<std::uint8_t>(cur[i] + predictor);
    }
}

using Unfilter = void (*)(Bytes, ConstBytes, std::size_t);

struct Unfilters {
    Unfilter sub = nullptr;
    Unfilter average = nullptr;
    Unfilter paeth = nullptr;
};

template <int Bpp> constexpr Unfilters unfiltersFor() {
    return {unfilterSub<Bpp>, unfilterAverage<Bpp>, unfilterPaeth<Bpp>};
}

#if defined(__SSE2__)
// Paeth for 3- and 4-byte pixels with the channels of one pixel predicted together in 16-bit
// lanes: a handful of vector operations per pixel instead of a branchy loop per byte. It
// produces exactly the bytes of the scalar loop above and decodes Paeth rows about 1.8 times
// as fast (kodim02: unfiltering 1.8 ms -> 1.0 ms). A vector Average measured slower than the
// scalar loop, so Average stays scalar.

// The bytes are gathered in registers: a three-byte memcpy would go through the stack and
// stall every load on store forwarding (that made the first version slower than scalar).
template <int Bpp> inline __m128i loadPixel(ConstBytes p) {
    std::uint32_t v = 0;
    if constexpr (Bpp == 4) {
        std::memcpy(&v, p, 4);
    } else {
        v = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
    }
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}

template <int Bpp> inline void storePixel(Bytes p, __m128i lanes) {
    const auto v = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
    if constexpr (Bpp == 4) {
        std::memcpy(p, &v, 4);
    } else {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
    }
}

inline __m128i abs16(__m128i x) {
    return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x));
}

inline __m128i select(__m128i mask, __m128i ifSet, __m128i otherwise) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

template <int Bpp> void unfilterPaethSimd(Bytes cur, ConstBytes above, std::size_t n) {
    const __m128i byteMask = _mm_set1_epi16(0xFF);
    __m128i a = _mm_setzero_si128();
    __m128i c = _mm_setzero_si128();
    for (std::size_t i = 0; i + Bpp <= n; i += Bpp) {
        const __m128i b = loadPixel<Bpp>(above + i);
        const __m128i x = loadPixel<Bpp>(cur + i);
        const __m128i bc = _mm_sub_epi16(b, c);
        const __m128i ac = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(bc);
        const __m128i pb = abs16(ac);
        const __m128i pc = abs16(_mm_add_epi16(bc, ac));
        // c when pc is the strict minimum, else b when pb < pa, else a: the standard order.
        const __m128i takeC = _mm_cmplt_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i takeB = _mm_cmplt_epi16(pb, pa);
        const __m128i predictor = select(takeC, c, select(takeB, b, a));
        a = _mm_and_si128(_mm_add_epi16(x, predictor), byteMask);
        c = b;
        storePixel<Bpp>(cur + i, a);
    }
}

template <> constexpr Unfilters unfiltersFor<3>() {
    return {unfilterSub<3>, unfilterAverage<3>, unfilterPaethSimd<3>};
}

template <> constexpr Unfilters unfiltersFor<4>() {
    return {unfilterSub<4>, unfilterAverage<4>, unfilterPaethSimd<4>};
}
#endif

Unfilters unfiltersFor(int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1:
        return unfiltersFor<1>();
    case 2:
        return unfiltersFor<2>();
    case 3:
        return unfiltersFor<3>();
    default:
        return unfiltersFor<4>();
    }
}

inline std::uint32_t loadLittle32(ConstBytes p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Byte order R G B A in memory; the result is 0xAARRGGBB.
void convertRgba(ConstBytes src, std::uint32_t* dst, int width, const std::uint32_t*) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t v = loadLittle32(src + 4 * x); // 0xAABBGGRR
        dst[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    }
}

void convertRgb(ConstBytes src, std::uint32_t* dst, int width, const std::uint32_t*) {
    for (int x = 0; x < width; ++x) {
        ConstBytes p = src + 3 * x;
        dst[x] = 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2];
    }
}

void convertGrayAlpha(ConstBytes src, std::uint32_t* dst, int width, const std::uint32_t*) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t g = src[2 * x];
        dst[x] = (static_cast<std::uint32_t>(src[2 * x + 1]) << 24) | (g * 0x010101u);
    }
}

void convertGray(ConstBytes src, std::uint32_t* dst, int width, const std::uint32_t*) {
    for (int x = 0; x < width; ++x) {
        dst[x] = 0xFF000000u | (src[x] * 0x010101u);
    }
}

void convertPalette8(ConstBytes src, std::uint32_t* dst, int width, const std::uint32_t* lut) {
    for (int x = 0; x < width; ++x) {
        dst[x] = lut[src[x]];
    }
}

void convertPalette4(ConstBytes src, std::uint32_t* dst, int width, const std::uint32_t* lut) {
    const int pairs = width / 2;
    for (int k = 0; k < pairs; ++k) {
        dst[2 * k] = lut[src[k] >> 4];
        dst[2 * k + 1] = lut[src[k] & 0x0F];
    }
    if (width % 2 != 0) {
        dst[width - 1] = lut[src[pairs] >> 4];
    }
}

using Convert = void (*)(ConstBytes, std::uint32_t*, int, const std::uint32_t*);

// Unfilters and converts rows of one picture format.
class RowDecoder {
public:
    RowDecoder(jint width, jint bitDepth, jint colorType, const std::vector<std::uint32_t>* palette)
        : m_width(width) {
        const jint bitsPerPixel = bitDepth * PNGReader::SAMPLES_PER_PIXEL[colorType];
        m_bytesPerPixel = (bitsPerPixel + 7) / 8;
        m_bytesPerRow = (static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8;
        m_unfilters = unfiltersFor(m_bytesPerPixel);
        m_convert = converterFor(bitDepth, colorType);
        m_hasPalette = palette != nullptr;
        if (palette) {
            m_paletteSize = palette->size();
            std::copy_n(palette->begin(), std::min<std::size_t>(m_paletteSize, m_lut.size()),
                        m_lut.begin());
        }
        m_checkIndexes = colorType == PNGReader::COLOR_TYPE_PALETTE &&
                         m_paletteSize < (std::size_t{1} << bitDepth);
    }

    std::size_t bytesPerRow() const { return m_bytesPerRow; }

    // Decodes `count` rows laid out as filter byte + row bytes each, into `image` from row
    // `firstRow` on; `above` holds the unfiltered row before the first one.
    void decode(Bytes rows, jint count, ConstBytes above, platform::Surface& image,
                jint firstRow) const {
        const std::size_t stride = m_bytesPerRow + 1;
        for (jint i = 0; i < count; ++i) {
            Bytes row = rows + static_cast<std::size_t>(i) * stride;
            unfilter(static_cast<jbyte>(row[0]), row + 1, above);
            if (m_checkIndexes) {
                checkIndexes(row + 1);
            }
            m_convert(row + 1, image.row(firstRow + i), m_width, m_lut.data());
            above = row + 1;
        }
    }

private:
    jint m_width = 0;
    int m_bytesPerPixel = 1;
    std::size_t m_bytesPerRow = 0;
    Unfilters m_unfilters;
    Convert m_convert = nullptr;
    std::array<std::uint32_t, 256> m_lut{};
    std::size_t m_paletteSize = 0;
    bool m_hasPalette = false;
    bool m_checkIndexes = false;

    static Convert converterFor(jint bitDepth, jint colorType) {
        switch (colorType) {
        case PNGReader::COLOR_TYPE_RGB_WITH_ALPHA:
            return convertRgba;
        case PNGReader::COLOR_TYPE_RGB:
            return convertRgb;
        case PNGReader::COLOR_TYPE_GRAYSCALE_WITH_ALPHA:
            return convertGrayAlpha;
        case PNGReader::COLOR_TYPE_PALETTE:
            return bitDepth == 4 ? convertPalette4 : convertPalette8;
        default:
            return convertGray;
        }
    }

    void unfilter(jbyte filter, Bytes cur, ConstBytes above) const {
        switch (filter) {
        case 0:
            return;
        case 1:
            return m_unfilters.sub(cur, above, m_bytesPerRow);
        case 2:
            return unfilterUp(cur, above, m_bytesPerRow);
        case 3:
            return m_unfilters.average(cur, above, m_bytesPerRow);
        case 4:
            return m_unfilters.paeth(cur, above, m_bytesPerRow);
        default:
            throw IOException("Illegal filter type: " + String::valueOf(static_cast<jint>(filter)));
        }
    }

    // Palette indexes must name an entry; checked only when the palette is short.
    void checkIndexes(ConstBytes row) const {
        std::uint32_t highest = 0;
        if (m_bytesPerPixel == 1 && m_bytesPerRow == static_cast<std::size_t>(m_width)) {
            highest = *std::max_element(row, row + m_width);
        } else {
            for (jint x = 0; x < m_width; ++x) {
                const std::uint8_t byte = row[x / 2];
                highest = std::max<std::uint32_t>(highest, x % 2 == 0 ? byte >> 4 : byte & 0x0F);
            }
        }
        if (!m_hasPalette) {
            throw IOException("Missing PLTE chunk for a palette image");
        }
        if (highest >= m_paletteSize) {
            throw IOException("Palette index " + String::valueOf(static_cast<jint>(highest)) +
                              " outside a palette of " +
                              String::valueOf(static_cast<jint>(m_paletteSize)) + " entries");
        }
    }
};

// ---- Inflating the image data ---------------------------------------------------------------

// The general path: zlib fills strips of rows, and each strip is decoded before the next is
// inflated. It takes any stream the format allows: data after the picture's last byte is
// never read, and a stream that breaks off fails after the rows before the break.
void inflateInStrips(const CompressedData& chunk, const RowDecoder& rows,
                     platform::Surface& image) {
    const jint height = image.height();
    const std::size_t stride = rows.bytesPerRow() + 1;
    const std::size_t rowsPerStrip =
        std::clamp<std::size_t>(STRIP_BYTES / stride, 1, static_cast<std::size_t>(height));
    auto strip = std::make_unique_for_overwrite<std::uint8_t[]>(rowsPerStrip * stride);
    std::vector<std::uint8_t> previous(rows.bytesPerRow(), 0);
    // The decoder stops as soon as the picture is complete and never reads the stream's
    // trailer, so its Adler-32 would be computed for nothing.
    platform::compress::Inflater inflater(chunk, platform::compress::Inflater::Trailer::Skipped);
    for (jint row = 0; row < height;) {
        const auto count = static_cast<jint>(
            std::min<std::size_t>(rowsPerStrip, static_cast<std::size_t>(height - row)));
        const std::size_t wanted = static_cast<std::size_t>(count) * stride;
        const std::size_t produced = inflater.inflateInto({strip.get(), wanted});
        // Rows that arrived complete are decoded first, so a bad filter byte before the point
        // where the data breaks off is reported as such.
        const auto complete = static_cast<jint>(produced / stride);
        rows.decode(strip.get(), complete, previous.data(), image, row);
        if (produced < wanted) {
            throw invalidZlibData();
        }
        std::memcpy(previous.data(), strip.get() + (count - 1) * stride + 1, previous.size());
        row += count;
    }
}

// The fast path for the usual file, a stream holding exactly the picture with a correct
// Adler-32 sum: inflated in one call (libdeflate), about twice as fast as zlib in strips on
// the png-bench pictures. Anything else (a broken stream or sum, a size that does not match)
// returns false and takes the general path, which decides what it means.
bool inflateWhole(const CompressedData& chunk, const RowDecoder& rows, platform::Surface& image) {
    const std::size_t stride = rows.bytesPerRow() + 1;
    const std::size_t total = stride * static_cast<std::size_t>(image.height());
    auto filtered = std::make_unique_for_overwrite<std::uint8_t[]>(total);
    if (!platform::compress::inflateExact(chunk, {filtered.get(), total})) {
        return false;
    }
    const std::vector<std::uint8_t> zeroRow(rows.bytesPerRow(), 0);
    rows.decode(filtered.get(), image.height(), zeroRow.data(), image, 0);
    return true;
}

} // namespace

std::shared_ptr<platform::Surface> PNGReader::read(ByteArray& buffer) {
    readSignature(buffer);
    jint type = 0;
    do {
        const jint length = buffer.readInt();
        type = buffer.readInt();
        switch (type) {
        case CHUNK_IHDR:
            readHeader(buffer);
            break;
        case CHUNK_PLTE:
            readPalette(buffer, length);
            break;
        case CHUNK_TRNS:
            readTransparency(buffer, length);
            break;
        case CHUNK_IDAT:
            readImageData(buffer, length);
            break;
        case CHUNK_IEND:
            break;
        default:
            skipBytes(buffer, length);
            break;
        }
        buffer.readInt(); // CRC, never verified
    } while (type != CHUNK_IEND);
    if (m_imgWidth == 0) {
        throw IOException("Missing IHDR chunk");
    }
    imageForRows();
    return std::move(m_image);
}

String PNGReader::chunkTypeToString(jint type) {
    std::string letters(4, ' ');
    for (int i = 0; i < 4; ++i) {
        letters[i] = static_cast<char>((type >> (24 - 8 * i)) & 0xFF);
    }
    return String(letters);
}

void PNGReader::readSignature(ByteArray& buffer) {
    const jlong signature = buffer.readLong();
    if (signature != PNG_SIGNATURE) {
        const char* sign = signature < 0 ? "-" : "";
        const auto magnitude = signature < 0 ? 0 - static_cast<std::uint64_t>(signature)
                                             : static_cast<std::uint64_t>(signature);
        char hex[20];
        std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(magnitude));
        kxemu::Log::printLine(String("Bad PNG signature: 0x") + sign + hex);
        throw IOException("Error reading PNG file");
    }
}

void PNGReader::readHeader(ByteArray& buffer) {
    const jint width = buffer.readInt();
    const jint height = buffer.readInt();
    const jint bitDepth = buffer.readByte();
    const jint colorType = buffer.readByte();
    const jint compressionMethod = buffer.readByte();
    const jint filterMethod = buffer.readByte();
    const jint interlaceMethod = buffer.readByte();
    if (compressionMethod != 0) {
        throw IOException("Invalid compression method: " + String::valueOf(compressionMethod));
    }
    if (filterMethod != 0) {
        throw IOException("Invalid filter method: " + String::valueOf(filterMethod));
    }
    if (interlaceMethod != 0) {
        throw IOException("Unsupported interlace method: " + String::valueOf(interlaceMethod));
    }
    if (bitDepth != 8 && !(bitDepth == 4 && colorType == COLOR_TYPE_PALETTE)) {
        throw IOException("Unsupported bit depth: " + String::valueOf(bitDepth) +
                          " (color type: " + String::valueOf(colorType) + ")");
    }
    if (colorType < 0 || colorType > 6 || SAMPLES_PER_PIXEL[colorType] == 0) {
        throw IOException("Invalid color type: " + String::valueOf(colorType));
    }
    if (width <= 0 || height <= 0) {
        throw IOException("Invalid image size: " + String::valueOf(width) + "x" +
                          String::valueOf(height));
    }
    if (static_cast<jlong>(width) * height > MAX_PIXELS) {
        throw IOException("Image too large: " + String::valueOf(width) + "x" +
                          String::valueOf(height) + " exceeds the limit of " +
                          String::valueOf(MAX_PIXELS) + " pixels");
    }
    m_bitDepth = bitDepth;
    m_colorType = colorType;
    m_imgWidth = width;
    m_imgHeight = height;
    m_imgIsOpaque = colorType == COLOR_TYPE_GRAYSCALE || colorType == COLOR_TYPE_RGB ||
                    colorType == COLOR_TYPE_PALETTE;
    m_image.reset();
}

platform::Surface& PNGReader::imageForRows() {
    // Made on first use rather than with the header, so that a header followed by data that
    // fails early costs no pixel memory.
    if (!m_image) {
        m_image = std::make_shared<platform::Surface>(m_imgWidth, m_imgHeight);
    }
    return *m_image;
}

void PNGReader::readPalette(ByteArray& buffer, jint length) {
    const jint numColors = length / 3;
    if (length < 0 || numColors * 3 != length) {
        throw IOException("Invalid palette length: " + String::valueOf(length));
    }
    requireChunkData(buffer, length);
    m_palette.assign(static_cast<std::size_t>(numColors), 0);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.getData().data());
    const std::uint8_t* entry = bytes + buffer.position();
    for (std::uint32_t& colour : m_palette) {
        colour = 0xFF000000u | (entry[0] << 16) | (entry[1] << 8) | entry[2];
        entry += 3;
    }
    m_hasPalette = true;
    buffer.setPosition(buffer.position() + length);
}

void PNGReader::readTransparency(ByteArray& buffer, jint length) {
    if (!m_hasPalette) {
        throw IOException("Transparency unsupported without a palette. Color type = " +
                          String::valueOf(m_colorType));
    }
    if (length > static_cast<jint>(m_palette.size())) {
        throw IOException("Invalid transparency length: " + String::valueOf(length));
    }
    for (jint i = 0; i < length; ++i) {
        const auto alpha = static_cast<std::uint8_t>(buffer.readByte());
        if (alpha != 0xFF) {
            m_imgIsOpaque = false;
        }
        m_palette[i] = (static_cast<std::uint32_t>(alpha) << 24) | (m_palette[i] & 0xFFFFFF);
    }
}

void PNGReader::readImageData(ByteArray& buffer, jint length) {
    if (m_imgWidth == 0) {
        throw IOException("IDAT chunk before IHDR");
    }
    requireChunkData(buffer, length);
    const jint chunkStart = buffer.position();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.getData().data());
    const CompressedData chunk{bytes + chunkStart, static_cast<std::size_t>(length)};
    // Checked before anything is allocated for the picture.
    if (!platform::compress::hasZlibHeader(chunk)) {
        throw invalidZlibData();
    }
    const RowDecoder rows(m_imgWidth, m_bitDepth, m_colorType, m_hasPalette ? &m_palette : nullptr);
    platform::Surface& image = imageForRows();
    if (!inflateWhole(chunk, rows, image)) {
        inflateInStrips(chunk, rows, image);
    }
    buffer.setPosition(chunkStart + length);
}

} // namespace kxemu
