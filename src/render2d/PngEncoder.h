// PngEncoder: turns an ARGB picture into the bytes of an 8-bit RGB or RGBA PNG file (one IDAT
// chunk, zlib at a chosen level). The host saves textures with it; PngEncoderB extends it for
// raster storages and indexed output. Writing the bytes to a file is the caller's business.
#pragma once

#include "java/lang.h"
#include "platform/raster/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kxemu {

class PngEncoder {
public:
    static constexpr bool ENCODE_ALPHA = true;
    static constexpr bool NO_ALPHA = false;
    static constexpr jint FILTER_NONE = 0;
    static constexpr jint FILTER_SUB = 1;
    static constexpr jint FILTER_UP = 2;
    static constexpr jint FILTER_LAST = 2;
    static constexpr std::uint8_t IHDR[4] = {'I', 'H', 'D', 'R'};
    static constexpr std::uint8_t IDAT[4] = {'I', 'D', 'A', 'T'};
    static constexpr std::uint8_t IEND[4] = {'I', 'E', 'N', 'D'};

    PngEncoder() = default;
    explicit PngEncoder(std::shared_ptr<const platform::Surface> image, bool encodeAlpha = NO_ALPHA,
                        jint filter = FILTER_NONE, jint compLevel = 0);
    virtual ~PngEncoder() = default;
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    void setImage(std::shared_ptr<const platform::Surface> image);
    void setEncodeAlpha(bool encodeAlpha) { m_encodeAlpha = encodeAlpha; }
    bool getEncodeAlpha() const { return m_encodeAlpha; }
    // Filters outside FILTER_NONE..FILTER_LAST select FILTER_NONE.
    void setFilter(jint filter);
    jint getFilter() const { return m_filter; }
    // Levels outside 0..9 are ignored.
    void setCompressionLevel(jint level);
    jint getCompressionLevel() const { return m_compressionLevel; }

    // The PNG file, or null when there is no picture or encoding fails.
    java::lang::Array<jbyte> pngEncode() { return pngEncode(m_encodeAlpha); }
    // Encodes with `encodeAlpha` (which is also stored, as the setter would).
    virtual java::lang::Array<jbyte> pngEncode(bool encodeAlpha);

protected:
    jint m_width = 0;
    jint m_height = 0;
    bool m_encodeAlpha = NO_ALPHA;
    jint m_filter = FILTER_NONE;
    jint m_compressionLevel = 0;
    jint m_bytesPerPixel = 3;

    // The size of the picture to encode, or false when there is none.
    virtual bool emuPictureSize(jint& width, jint& height) const;
    // Writes the chunks that come between IHDR and IDAT (none here).
    virtual void emuWriteChunksBeforeData() {}
    // Writes the m_width * m_bytesPerPixel sample bytes of row `y` to `out`.
    virtual void emuFetchRow(jint y, std::uint8_t* out) const;
    // Row `y` of packed ARGB pixels as R, G, B (and A with alpha) bytes.
    void emuFetchRowFrom(const platform::Surface& image, jint y, std::uint8_t* out) const;
    virtual std::uint8_t emuColorType() const { return m_encodeAlpha ? 6 : 2; }

    // Encodes the picture once m_width, m_height and m_bytesPerPixel are set: null when the
    // image data cannot be written.
    java::lang::Array<jbyte> emuEncode();
    // Rows per compression band: the scanlines of a band stay under 32 KiB.
    static jint rowsPerBand(jint width, jint bytesPerPixel, jint rowsLeft);

    // ---- Output primitives --------------------------------------------------------------
    void writeBytes(const std::uint8_t* data, std::size_t count);
    void writeInt4(std::uint32_t value);
    void writeChunk(const std::uint8_t type[4], const std::uint8_t* data, std::size_t count);

private:
    std::shared_ptr<const platform::Surface> m_image;
    std::vector<std::uint8_t> m_pngBytes;
    std::size_t m_bytePos = 0;
    std::size_t m_maxPos = 0;
    std::vector<std::uint8_t> m_priorRow;
    std::vector<std::uint8_t> m_rawRow;

    void writeHeader();
    bool writeImageData();
    void filterRow(std::uint8_t* row);
};

} // namespace kxemu
