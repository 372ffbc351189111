// Palette PNG files built in memory for the font tests: hand-made glyph sheets whose every
// pixel the tests know.
#pragma once

#include "java/lang.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kxemu::test {

// An 8-bit palette PNG (IHDR, PLTE, tRNS, one IDAT, IEND) of width x height palette indices,
// row by row; `palette` holds 0xAARRGGBB entries (the alpha goes to tRNS).
std::vector<std::uint8_t> makePalettePng(int width, int height,
                                         const std::vector<std::uint32_t>& palette,
                                         const std::vector<std::uint8_t>& indices);
// An 8-bit RGBA PNG (no palette) of 0xAARRGGBB pixels.
std::vector<std::uint8_t> makeRgbaPng(int width, int height,
                                      const std::vector<std::uint32_t>& pixels);

// A palette PNG as the font sheets are stored: 8-bit indices, no interlace, every row with
// filter 0 (what the font generator writes). Empty `indices` when the file is not of that kind.
struct PaletteImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette; // 0xAARRGGBB, alpha from tRNS
    std::vector<std::uint8_t> indices;
};
PaletteImage readPalettePng(const std::vector<std::uint8_t>& png);

java::lang::Array<jbyte> toJavaBytes(const std::vector<std::uint8_t>& bytes);

} // namespace kxemu::test
