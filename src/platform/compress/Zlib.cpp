// The whole-buffer helpers: libdeflate for sums and inflating to a known size, zlib (through
// Inflater and Deflater) for the rest.
#include "platform/compress/private/Zlib.h"

#include "platform/compress/private/Deflater.h"
#include "platform/compress/private/Inflater.h"

#include <algorithm>
#include <libdeflate.h>
#include <memory>
#include <zlib.h>

namespace kxemu::platform::compress {

namespace {

constexpr std::size_t ZLIB_HEADER_BYTES = 2;
constexpr std::size_t MIN_INFLATE_BUFFER = 4096;

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One decompressor per thread, made on first use: making one costs about as much as
// inflating a small icon.
libdeflate_decompressor* threadDecompressor() {
    thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

} // namespace

// libdeflate answers a null pointer with the initial value, forgetting the sum so far, so an
// empty span (whose data() may be null) leaves the sum as it is.
std::uint32_t crc32(ByteSpan bytes, std::uint32_t crc) {
    return bytes.empty() ? crc : libdeflate_crc32(crc, bytes.data(), bytes.size());
}

std::uint32_t adler32(ByteSpan bytes, std::uint32_t adler) {
    return bytes.empty() ? adler : libdeflate_adler32(adler, bytes.data(), bytes.size());
}

bool hasZlibHeader(ByteSpan stream) {
    if (stream.size() < ZLIB_HEADER_BYTES) {
        return false;
    }
    const std::uint8_t cmf = stream[0];
    const std::uint8_t flg = stream[1];
    const bool checksumOk = ((cmf << 8) | flg) % 31 == 0;
    const bool deflate = (cmf & 0x0F) == Z_DEFLATED;
    const bool windowOk = (cmf >> 4) + 8 <= MAX_WBITS;
    const bool noDictionary = (flg & 0x20) == 0;
    return checksumOk && deflate && windowOk && noDictionary;
}

Inflated inflate(ByteSpan stream, std::size_t maxBytes) {
    Inflater inflater(stream);
    std::vector<std::uint8_t> out;
    std::size_t produced = 0;
    // The buffer grows to one byte past the limit, so a stream that reaches that byte is
    // known to be too large without inflating the rest.
    const std::size_t capacity = maxBytes + 1;
    while (inflater.state() == Inflater::State::Running) {
        if (produced == capacity) {
            return {InflateStatus::TooLarge, {}};
        }
        if (produced == out.size()) {
            const std::size_t grown = std::max(out.size() * 2, MIN_INFLATE_BUFFER);
            out.resize(std::min(grown, capacity));
        }
        produced += inflater.inflateInto(std::span(out).subspan(produced));
    }
    if (inflater.state() == Inflater::State::Malformed) {
        return {InflateStatus::Malformed, {}};
    }
    if (produced > maxBytes) {
        return {InflateStatus::TooLarge, {}};
    }
    out.resize(produced);
    return {InflateStatus::Ok, std::move(out)};
}

bool inflateExact(ByteSpan stream, std::span<std::uint8_t> out) {
    libdeflate_decompressor* decompressor = threadDecompressor();
    if (!decompressor) {
        return false;
    }
    // Without an actual-size argument libdeflate succeeds only when the stream fills `out`.
    return libdeflate_zlib_decompress(decompressor, stream.data(), stream.size(), out.data(),
                                      out.size(), nullptr) == LIBDEFLATE_SUCCESS;
}

std::optional<std::vector<std::uint8_t>> deflate(ByteSpan bytes, int level) {
    Deflater deflater(level);
    if (!deflater.add(bytes, true)) {
        return std::nullopt;
    }
    return deflater.takeOutput();
}

} // namespace kxemu::platform::compress
