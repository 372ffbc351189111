// Whole-buffer zlib work for the host: inflating and deflating zlib streams (RFC 1950),
// CRC-32 and Adler-32. Only this folder includes zlib's and libdeflate's headers.
//
// Decision: libdeflate inflates when the output size is known (inflateExact) and sums CRC-32
// and Adler-32, because it does that whole-buffer work faster than zlib (see
// bench/compress_bench.cpp); zlib inflates streams of unknown length and deflates, because its
// output is byte for byte what java.util.zip.Deflater writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kxemu::platform::compress {

using ByteSpan = std::span<const std::uint8_t>;

// The CRC-32 of PNG chunks and zip files; pass the previous result to continue a sum.
std::uint32_t crc32(ByteSpan bytes, std::uint32_t crc = 0);
// The Adler-32 of zlib streams; pass the previous result to continue a sum.
std::uint32_t adler32(ByteSpan bytes, std::uint32_t adler = 1);

// Whether `stream` opens with a two-byte zlib header zlib can inflate: deflate, a window of at
// most 32 KiB, a correct header check and no preset dictionary.
bool hasZlibHeader(ByteSpan stream);

enum class InflateStatus {
    Ok,
    Malformed, // not a zlib stream, corrupt, cut short, wrong Adler-32 or needs a dictionary
    TooLarge,  // would inflate to more than the limit
};

struct Inflated {
    InflateStatus status = InflateStatus::Malformed;
    std::vector<std::uint8_t> bytes; // empty unless Ok
};

// Inflates the zlib stream at the start of `stream` (bytes after its end are ignored) into at
// most `maxBytes` bytes.
Inflated inflate(ByteSpan stream, std::size_t maxBytes);

// Inflates the zlib stream at the start of `stream` into `out`, which it must fill exactly,
// with a correct Adler-32 (bytes after its end are ignored). False for anything else; `out`
// then holds no meaningful data.
bool inflateExact(ByteSpan stream, std::span<std::uint8_t> out);

// The zlib stream (header, deflate data, Adler-32) of `bytes` at `level` (-1 for zlib's
// default, 0 to 9); nullopt when zlib fails (an invalid level, no memory).
std::optional<std::vector<std::uint8_t>> deflate(ByteSpan bytes, int level);

} // namespace kxemu::platform::compress
