/*
 * Assembles a PNG in a growing byte buffer: signature, header chunk, chunks a subclass adds,
 * compressed rows and end chunk, in that order. pngEncode fixes the size and the bytes per pixel,
 * then emuEncode drives the writers, which share the buffer and its write position. Rows are
 * fetched through a virtual call, filtered in place and given to the deflater in bands, so a
 * subclass can replace the pixel source alone. The caller gets a copy cut to the bytes written, or
 * null when there is no picture or deflating fails.
 */
#include "render2d/PngEncoder.h"

#include "core/Log.h"
#include "java/io/ByteOrder.h"
#include "platform/compress/private/Deflater.h"

#include <algorithm>
#include <cstring>

namespace kxemu {

namespace compress = platform::compress;
using java::lang::Array;
using java::lang::String;

namespace {

constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// Smallest growth step of the output buffer, so that a run of 4-byte writes at its end does not
// resize it each time.
constexpr std::size_t MIN_GROWTH = 1000;
constexpr std::size_t HEADROOM = 200;
constexpr jint BAND_BYTES = 32767;

// Logs the deflater's error and returns false, so that writeImageData can return the result of
// this call directly.
bool deflateFailed(const compress::Deflater& deflater) {
    kxemu::Log::printErrorLine("java.io.IOException: " + String(deflater.error()));
    return false;
}

} // namespace

PngEncoder::PngEncoder(std::shared_ptr<const platform::Surface> image, bool encodeAlpha,
                       jint filter, jint compLevel)
    : m_encodeAlpha(encodeAlpha), m_image(std::move(image)) {
    // Both values go through the setters: an unknown filter becomes FILTER_NONE, and a level
    // outside 0..9 leaves the default of 0.
    setFilter(filter);
    setCompressionLevel(compLevel);
}

void PngEncoder::setImage(std::shared_ptr<const platform::Surface> image) {
    m_image = std::move(image);
    m_pngBytes.clear();
}

void PngEncoder::setFilter(jint filter) {
    // Negative values would write an invalid filter byte into every scanline.
    m_filter = filter >= FILTER_NONE && filter <= FILTER_LAST ? filter : FILTER_NONE;
}

void PngEncoder::setCompressionLevel(jint level) {
    if (level >= 0 && level <= 9) {
        m_compressionLevel = level;
    }
}

bool PngEncoder::emuPictureSize(jint& width, jint& height) const {
    if (!m_image) {
        return false;
    }
    width = m_image->width();
    height = m_image->height();
    return true;
}

Array<jbyte> PngEncoder::pngEncode(bool encodeAlpha) {
    // Stored before encoding starts, because emuFetchRowFrom and emuColorType read the member and
    // must agree with the bytes per pixel.
    m_encodeAlpha = encodeAlpha;
    if (!emuPictureSize(m_width, m_height)) {
        return nullptr;
    }
    m_bytesPerPixel = encodeAlpha ? 4 : 3;
    return emuEncode();
}

void PngEncoder::emuFetchRow(jint y, std::uint8_t* out) const {
    emuFetchRowFrom(*m_image, y, out);
}

void PngEncoder::emuFetchRowFrom(const platform::Surface& image, jint y, std::uint8_t* out) const {
    const std::uint32_t* pixels = image.row(y);
    if (m_encodeAlpha) {
        for (jint x = 0; x < m_width; ++x, out += 4) {
            // 0x80FF4020 becomes FF 40 20 80. Shifts give this order whatever the byte order of
            // the host.
            const std::uint32_t p = pixels[x];
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
            out[3] = static_cast<std::uint8_t>(p >> 24);
        }
    } else {
        // Alpha is dropped, not blended: a half-transparent pixel keeps its stored colour.
        for (jint x = 0; x < m_width; ++x, out += 3) {
            const std::uint32_t p = pixels[x];
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
        }
    }
}

Array<jbyte> PngEncoder::emuEncode() {
    // A first estimate of three bytes per pixel, 231560 bytes for 240x320; writeBytes enlarges the
    // buffer if the output needs more.
    const std::size_t initial =
        (static_cast<std::size_t>(m_width) + 1) * static_cast<std::size_t>(m_height) * 3 + HEADROOM;
    m_pngBytes.assign(initial, 0);
    m_bytePos = 0;
    m_maxPos = 0;
    writeBytes(PNG_SIGNATURE, sizeof PNG_SIGNATURE);
    writeHeader();
    emuWriteChunksBeforeData();
    if (!writeImageData()) {
        return nullptr;
    }
    writeChunk(IEND, nullptr, 0);
    Array<jbyte> result(static_cast<jint>(m_maxPos));
    std::memcpy(result.data(), m_pngBytes.data(), m_maxPos);
    return result;
}

jint PngEncoder::rowsPerBand(jint width, jint bytesPerPixel, jint rowsLeft) {
    // Counts one spare byte per pixel, which covers the filter byte of each row. At width 240 with
    // 3 bytes per pixel this is 960, so 34 rows fit; a row wider than the band gives 0, raised to
    // 1 below so that the loop in writeImageData advances.
    const jlong rowBytes = static_cast<jlong>(width) * (bytesPerPixel + 1);
    const jlong fit = rowBytes > 0 ? BAND_BYTES / rowBytes : rowsLeft;
    return static_cast<jint>(std::max<jlong>(1, std::min<jlong>(fit, rowsLeft)));
}

void PngEncoder::writeBytes(const std::uint8_t* data, std::size_t count) {
    // The position never passes the size, so growing by at least `count` makes enough room.
    if (m_bytePos + count > m_pngBytes.size()) {
        m_pngBytes.resize(m_pngBytes.size() + std::max(count, MIN_GROWTH));
    }
    if (count > 0) {
        std::memcpy(m_pngBytes.data() + m_bytePos, data, count);
    }
    m_bytePos += count;
    m_maxPos = std::max(m_maxPos, m_bytePos);
}

void PngEncoder::writeInt4(std::uint32_t value) {
    std::uint8_t bytes[4];
    java::io::storeBigEndian(bytes, value, 4);
    writeBytes(bytes, sizeof bytes);
}

void PngEncoder::writeChunk(const std::uint8_t type[4], const std::uint8_t* data,
                            std::size_t count) {
    writeInt4(static_cast<std::uint32_t>(count));
    writeBytes(type, 4);
    writeBytes(data, count);
    // The CRC runs over type and data but not the length; the type's CRC seeds the one over the
    // data.
    const std::uint32_t crc = compress::crc32({data, count}, compress::crc32({type, 4}));
    writeInt4(crc);
}

void PngEncoder::writeHeader() {
    // Width and height go highest byte first. After the bit depth and colour type come compression
    // method, filter method and interlacing, all 0; the filter chosen for the rows is not stored
    // here but in front of each scanline.
    const std::uint8_t header[13] = {static_cast<std::uint8_t>(m_width >> 24),
                                     static_cast<std::uint8_t>(m_width >> 16),
                                     static_cast<std::uint8_t>(m_width >> 8),
                                     static_cast<std::uint8_t>(m_width),
                                     static_cast<std::uint8_t>(m_height >> 24),
                                     static_cast<std::uint8_t>(m_height >> 16),
                                     static_cast<std::uint8_t>(m_height >> 8),
                                     static_cast<std::uint8_t>(m_height),
                                     8,
                                     emuColorType(),
                                     0,
                                     0,
                                     0};
    writeChunk(IHDR, header, sizeof header);
}

bool PngEncoder::writeImageData() {
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * m_bytesPerPixel;
    // The row above the first one counts as zeros, so the Up filter leaves the first row
    // unchanged.
    m_priorRow.assign(rowBytes, 0);
    m_rawRow.assign(rowBytes, 0);
    compress::Deflater deflater(m_compressionLevel);
    std::vector<std::uint8_t> scanlines;
    for (jint row = 0; row < m_height;) {
        const jint rows = rowsPerBand(m_width, m_bytesPerPixel, m_height - row);
        scanlines.resize(static_cast<std::size_t>(rows) * (rowBytes + 1));
        std::uint8_t* line = scanlines.data();
        for (jint i = 0; i < rows; ++i, line += rowBytes + 1) {
            // Each scanline starts with its filter byte, which is not filtered itself; hence the +
            // 1 in the offsets.
            line[0] = static_cast<std::uint8_t>(m_filter);
            emuFetchRow(row + i, line + 1);
            filterRow(line + 1);
        }
        row += rows;
        // The band that reaches the last row also finishes the zlib stream.
        if (!deflater.add(scanlines, row == m_height)) {
            return deflateFailed(deflater);
        }
    }
    // With no rows the loop never runs, so the stream is finished here with empty input.
    if (m_height == 0 && !deflater.add({}, true)) {
        return deflateFailed(deflater);
    }
    const std::vector<std::uint8_t> compressed = deflater.takeOutput();
    writeChunk(IDAT, compressed.data(), compressed.size());
    return true;
}

// The PNG standard's Sub and Up filters; the raw row is kept as the next row's prior row.
void PngEncoder::filterRow(std::uint8_t* row) {
    if (m_filter == FILTER_NONE) {
        return;
    }
    const std::size_t count = m_rawRow.size();
    // The differences need unfiltered neighbours, but `row` is overwritten in place, so they are
    // taken from this copy.
    std::memcpy(m_rawRow.data(), row, count);
    if (m_filter == FILTER_SUB) {
        // The first pixel has no left neighbour and stays as it is. Differences wrap modulo 256: 5
        // after 10 is stored as 251, and the reader's 10 + 251 gives 5 again.
        for (std::size_t i = m_bytesPerPixel; i < count; ++i) {
            row[i] = static_cast<std::uint8_t>(m_rawRow[i] - m_rawRow[i - m_bytesPerPixel]);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            row[i] = static_cast<std::uint8_t>(m_rawRow[i] - m_priorRow[i]);
        }
    }
    m_priorRow.swap(m_rawRow);
}

} // namespace kxemu
