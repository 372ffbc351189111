// Test helpers for pictures: building PNG files chunk by chunk, reading corpus files, and
// decoding with libpng as the independent reference.
#pragma once

#include "java/lang.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pictures_test {

using Bytes = std::vector<std::uint8_t>;

// The whole file; empty when it cannot be read.
Bytes readFile(const std::string& path);
// The corpus folder `name` (e.g. "pngsuite"), or "" when the corpus is absent.
std::string corpusDir(const std::string& name);
std::vector<std::string> pngFilesIn(const std::string& dir);

java::lang::Array<jbyte> toArray(const Bytes& bytes);
Bytes toBytes(const java::lang::Array<jbyte>& array);

Bytes zlibCompress(const Bytes& raw, int level);
// Inflates a complete zlib stream; throws std::runtime_error when it is not one.
Bytes zlibInflate(const Bytes& compressed);

// Applies PNG filter `type` (0..4) to `row` given the unfiltered row above (`above`, all zero
// for the first row) and returns the filter byte followed by the filtered bytes.
Bytes filterRow(int type, const Bytes& row, const Bytes& above, int bytesPerPixel);

// Builds a PNG file: the signature, then chunks in the order they are added.
class PngBuilder {
public:
    PngBuilder();
    PngBuilder& chunk(const std::string& type, const Bytes& data);
    // A chunk whose CRC is deliberately wrong.
    PngBuilder& chunkWithBadCrc(const std::string& type, const Bytes& data);
    PngBuilder& ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                     std::uint8_t colorType, std::uint8_t interlace = 0);
    // One IDAT holding `rows` (filter byte + row bytes each) compressed at `level`.
    PngBuilder& idat(const Bytes& rows, int level = 6);
    PngBuilder& iend();
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// The chunks of a PNG file after its signature, with whether each one's CRC is right.
struct Chunk {
    std::string type;
    Bytes data;
    bool crcOk = false;
};
std::vector<Chunk> chunksOf(const Bytes& png);

// A picture decoded by libpng into 0xAARRGGBB pixels (CRC errors ignored, 16-bit samples
// reduced to their high byte), or ok == false with libpng's error text.
struct Reference {
    bool ok = false;
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};
Reference decodeWithLibpng(const Bytes& png);

// A file with all its IDAT chunks merged into one (the host's decoder takes one).
Bytes withSingleIdat(const Bytes& png);

} // namespace pictures_test
