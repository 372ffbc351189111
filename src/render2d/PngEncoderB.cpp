/*
 * Feeds the base encoder from a raster in one of four storage layouts instead of from its own
 * picture. pngEncode stores the alpha choice, takes the raster's size and lets
 * establishStorageInfo check the layout and set the bytes per pixel; only then does emuEncode run
 * and call back into the overrides for colour type, extra chunks and rows. One byte per pixel is
 * what marks indexed output throughout. The row reader does no bounds checks of its own and relies
 * on that earlier check.
 */
#include "render2d/PngEncoderB.h"

#include "core/Log.h"

#include <algorithm>

namespace kxemu {

using java::lang::Array;
using java::lang::String;

namespace {

constexpr std::size_t PALETTE_ENTRIES = 256;

// 5-6-5 samples widened to 8 bits with their high bits repeated below.
std::uint8_t widen5(unsigned v) {
    // 31 becomes 255 and 16 becomes 132, so full intensity stays full and 0 stays 0.
    return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}
std::uint8_t widen6(unsigned v) {
    // 63 becomes 255 and 32 becomes 130.
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

} // namespace

// Wraps a surface as a one-element TYPE_INT raster that shares the pixels rather than copying
// them; a null surface gives a null raster, which pngEncode reports.
std::shared_ptr<PngEncoderB::Raster>
PngEncoderB::Raster::of(std::shared_ptr<const platform::Surface> surface) {
    if (!surface) {
        return nullptr;
    }
    auto raster = std::make_shared<Raster>();
    raster->width = surface->width();
    raster->height = surface->height();
    raster->transferType = TYPE_INT;
    raster->numDataElements = 1;
    raster->ints = std::move(surface);
    return raster;
}

PngEncoderB::PngEncoderB(std::shared_ptr<const Raster> image, bool encodeAlpha, jint filter,
                         jint compLevel)
    : PngEncoder(nullptr, encodeAlpha, filter, compLevel), m_raster(std::move(image)) {}

PngEncoderB::PngEncoderB(std::shared_ptr<const platform::Surface> image, bool encodeAlpha,
                         jint filter, jint compLevel)
    : PngEncoderB(Raster::of(std::move(image)), encodeAlpha, filter, compLevel) {}

void PngEncoderB::setImage(std::shared_ptr<const Raster> image) {
    m_raster = std::move(image);
}

void PngEncoderB::setImage(std::shared_ptr<const platform::Surface> image) {
    setImage(Raster::of(std::move(image)));
}

Array<jbyte> PngEncoderB::pngEncode(bool encodeAlpha) {
    m_encodeAlpha = encodeAlpha;
    if (!m_raster) {
        kxemu::Log::printErrorLine("pngEncode: image is null; returning null");
        return nullptr;
    }
    emuPictureSize(m_width, m_height);
    // Needs m_encodeAlpha to be set already, and must come before emuEncode, whose header, bands
    // and rows depend on m_bytesPerPixel.
    if (!establishStorageInfo()) {
        kxemu::Log::printErrorLine("pngEncode: cannot establish storage info");
        return nullptr;
    }
    Array<jbyte> png = emuEncode();
    if (png.isNull()) {
        kxemu::Log::printErrorLine("pngEncode: writeImageData failed => null");
    }
    return png;
}

bool PngEncoderB::emuPictureSize(jint& width, jint& height) const {
    if (!m_raster) {
        return false;
    }
    width = m_raster->width;
    height = m_raster->height;
    return true;
}

// Picks the output bytes per pixel from the storage layout and returns whether the storage holds
// enough elements for the whole picture. A 10x10 raster of R, G, B, A bytes needs 400 bytes, an
// indexed one 100. An unknown layout or short storage is logged and gives false.
bool PngEncoderB::establishStorageInfo() {
    const Raster& r = *m_raster;
    // Negative sides count as 0, so they cannot turn into huge unsigned sizes.
    const auto pixels = static_cast<std::size_t>(std::max(r.width, 0)) *
                        static_cast<std::size_t>(std::max(r.height, 0));
    const bool byteType = r.transferType == TYPE_BYTE;
    bool stored = false;
    if (byteType && r.numDataElements == 4) {
        m_bytesPerPixel = m_encodeAlpha ? 4 : 3;
        stored = r.bytes.size() >= pixels * 4;
    } else if (byteType && r.numDataElements == 1) {
        m_bytesPerPixel = 1;
        stored = r.bytes.size() >= pixels;
    } else if (r.transferType == TYPE_INT && r.numDataElements == 1) {
        m_bytesPerPixel = m_encodeAlpha ? 4 : 3;
        // The surface must match the raster's size exactly, as its rows are read through the
        // surface itself.
        stored = r.ints && r.ints->width() == r.width && r.ints->height() == r.height;
    } else if (r.transferType == TYPE_USHORT && r.numDataElements == 1) {
        m_bytesPerPixel = m_encodeAlpha ? 4 : 3;
        stored = r.shorts.size() >= pixels;
    }
    if (!stored) {
        kxemu::Log::printErrorLine("PNG encoder cannot establish storage info:");
        kxemu::Log::printErrorLine("  TransferType == " + String::valueOf(r.transferType));
        kxemu::Log::printErrorLine("  NumDataElements == " + String::valueOf(r.numDataElements));
    }
    return stored;
}

std::uint8_t PngEncoderB::emuColorType() const {
    return indexed() ? 3 : PngEncoder::emuColorType();
}

void PngEncoderB::emuWriteChunksBeforeData() {
    if (!indexed()) {
        return;
    }
    // All 256 entries are written, the unused ones black, so every index byte refers to an
    // existing entry; entries past 256 are ignored.
    std::uint8_t palette[PALETTE_ENTRIES * 3] = {};
    const std::size_t entries = std::min(m_raster->palette.size(), PALETTE_ENTRIES);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint32_t rgb = m_raster->palette[i];
        palette[3 * i] = static_cast<std::uint8_t>(rgb >> 16);
        palette[3 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        palette[3 * i + 2] = static_cast<std::uint8_t>(rgb);
    }
    writeChunk(PLTE, palette, sizeof palette);
    // A tRNS chunk gives alpha by palette index, and entries it leaves out are opaque. Its single
    // 0 therefore makes index 0 fully transparent and nothing else. It has to follow PLTE and
    // precede the image data.
    if (m_encodeAlpha) {
        static constexpr std::uint8_t TRNS[4] = {'t', 'R', 'N', 'S'};
        const std::uint8_t firstEntryTransparent = 0;
        writeChunk(TRNS, &firstEntryTransparent, 1);
    }
}

void PngEncoderB::emuFetchRow(jint y, std::uint8_t* out) const {
    const Raster& r = *m_raster;
    // Index of the row's first pixel, multiplied as size_t so that large pictures do not overflow
    // a jint.
    const auto start = static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width);
    if (r.transferType == TYPE_INT) {
        PngEncoder::emuFetchRowFrom(*r.ints, y, out);
    } else if (indexed()) {
        std::copy_n(r.bytes.begin() + static_cast<std::ptrdiff_t>(start), r.width, out);
    } else if (r.transferType == TYPE_BYTE) {
        const std::uint8_t* samples = r.bytes.data() + start * 4;
        for (jint x = 0; x < r.width; ++x, samples += 4) {
            // Copies 3 or 4 of the four samples, so without alpha the A byte is skipped; copy_n
            // returns the advanced output position.
            out = std::copy_n(samples, m_bytesPerPixel, out);
        }
    } else {
        const std::uint16_t* samples = r.shorts.data() + start;
        for (jint x = 0; x < r.width; ++x) {
            // Red is in the top 5 bits, green in the middle 6, blue in the low 5: 0xF81F gives
            // 255, 0, 255. The format has no alpha, so an alpha byte is written as opaque.
            const unsigned v = samples[x];
            *out++ = widen5(v >> 11);
            *out++ = widen6((v >> 5) & 0x3F);
            *out++ = widen5(v & 0x1F);
            if (m_encodeAlpha) {
                *out++ = 0xFF;
            }
        }
    }
}

} // namespace kxemu
