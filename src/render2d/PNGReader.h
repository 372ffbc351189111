// PNGReader: the host's own PNG decoder. It reads the subset of PNG that phone games use
// (non-interlaced, 8 bits per sample in every colour type, plus 4-bit palette images) from a
// ByteArray into a packed ARGB raster.
#pragma once

#include "java/lang.h"
#include "platform/raster/Surface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kxemu {

class ByteArray;

class PNGReader {
public:
    static constexpr jlong PNG_SIGNATURE = static_cast<jlong>(0x89504E470D0A1A0AULL);
    static constexpr jint CHUNK_IHDR = 0x49484452;
    static constexpr jint CHUNK_PLTE = 0x504C5445;
    static constexpr jint CHUNK_TRNS = 0x74524E53;
    static constexpr jint CHUNK_IDAT = 0x49444154;
    static constexpr jint CHUNK_IEND = 0x49454E44;
    // Private chunks some phone tools write; skipped like any other ancillary chunk.
    static constexpr jint CHUNK_FONT = 0x666F4E74;
    static constexpr jint CHUNK_HOTS = 0x686F5473;
    static constexpr jint CHUNK_ANIM = 0x616E496D;
    static constexpr jint COLOR_TYPE_GRAYSCALE = 0;
    static constexpr jint COLOR_TYPE_RGB = 2;
    static constexpr jint COLOR_TYPE_PALETTE = 3;
    static constexpr jint COLOR_TYPE_GRAYSCALE_WITH_ALPHA = 4;
    static constexpr jint COLOR_TYPE_RGB_WITH_ALPHA = 6;
    static constexpr std::array<jint, 7> SAMPLES_PER_PIXEL = {1, 0, 3, 1, 2, 0, 4};
    // Larger pictures are refused before anything is allocated: 64 megapixels already need
    // 256 MiB of ARGB pixels, far beyond any phone picture, and a forged header must not be
    // able to exhaust memory.
    static constexpr jlong MAX_PIXELS = 64LL * 1024 * 1024;

    // Decodes the PNG file starting at the buffer's position. Throws IOException with a
    // message naming the problem for malformed or unsupported files, and the buffer's
    // EOFException when the data ends early. Each reader decodes one picture.
    std::shared_ptr<platform::Surface> read(ByteArray& buffer);

    // False once the picture has alpha (colour types 4 and 6, or a non-opaque tRNS entry).
    bool imgIsOpaque() const { return m_imgIsOpaque; }

    // The four letters of a chunk type, highest byte first.
    static java::lang::String chunkTypeToString(jint type);

private:
    jint m_bitDepth = 0;
    jint m_colorType = 0;
    std::vector<std::uint32_t> m_palette;
    bool m_hasPalette = false;
    jint m_imgWidth = 0;
    jint m_imgHeight = 0;
    bool m_imgIsOpaque = true;
    std::shared_ptr<platform::Surface> m_image;

    void readSignature(ByteArray& buffer);
    void readHeader(ByteArray& buffer);
    void readPalette(ByteArray& buffer, jint length);
    void readTransparency(ByteArray& buffer, jint length);
    void readImageData(ByteArray& buffer, jint length);
    platform::Surface& imageForRows();
};

} // namespace kxemu
