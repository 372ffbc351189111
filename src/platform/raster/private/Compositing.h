// Source-over compositing of non-premultiplied ARGB pixels, row by row. The arithmetic is the
// one the desktop Java 2D library uses for INT_ARGB pictures (8-bit products and quotients
// rounded the same way), so a frame composed here matches that library's frame to the bit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kxemu::platform::compositing {

// mul8[a][b] = a * b / 255 and div8[a][b] = b * 255 / a (clamped to 255), both rounded.
struct AlphaTables {
    std::array<std::array<std::uint8_t, 256>, 256> mul8{};
    std::array<std::array<std::uint8_t, 256>, 256> div8{};
};
extern const AlphaTables kAlphaTables;

// a * b / 255 rounded, on the two 8-bit lanes 0x00FF00FF of `lanes` at once.
inline std::uint32_t mulLanes(std::uint32_t lanes, std::uint32_t a) {
    std::uint32_t t = (lanes & 0x00FF00FFu) * a + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// `src` over a destination pixel whose alpha is neither known opaque nor known transparent;
// `srcAlpha` is strictly between 0 and 255.
inline std::uint32_t blendPartial(std::uint32_t src, std::uint32_t srcAlpha, std::uint32_t dst) {
    const std::uint32_t dstAlpha = dst >> 24;
    const std::uint32_t dstF = 255 - srcAlpha;
    if (dstAlpha == 255) {
        // Opaque destination: the result stays opaque and needs no division.
        const std::uint32_t rb = mulLanes(src, srcAlpha) + mulLanes(dst, dstF);
        const std::uint32_t g = mulLanes(src >> 8, srcAlpha) + mulLanes(dst >> 8, dstF);
        return 0xFF000000u | rb | (g << 8);
    }
    const auto& mul8 = kAlphaTables.mul8;
    const std::uint32_t dstWeight = mul8[dstF][dstAlpha];
    const std::uint32_t resA = srcAlpha + dstWeight;
    std::uint32_t r = mul8[srcAlpha][(src >> 16) & 0xFF] + mul8[dstWeight][(dst >> 16) & 0xFF];
    std::uint32_t g = mul8[srcAlpha][(src >> 8) & 0xFF] + mul8[dstWeight][(dst >> 8) & 0xFF];
    std::uint32_t b = mul8[srcAlpha][src & 0xFF] + mul8[dstWeight][dst & 0xFF];
    if (resA < 255) {
        const auto& div = kAlphaTables.div8[resA];
        r = div[r];
        g = div[g];
        b = div[b];
    }
    return (resA << 24) | (r << 16) | (g << 8) | b;
}

// One pixel of `src` over `dst`.
inline std::uint32_t sourceOver(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t srcAlpha = src >> 24;
    if (srcAlpha == 255) {
        return src;
    }
    if (srcAlpha == 0) {
        return dst;
    }
    return blendPartial(src, srcAlpha, dst);
}

// `count` pixels of one colour over a row.
void fillRow(std::uint32_t* dst, int count, std::uint32_t argb);
// `count` source pixels over a row; the source advances by `srcStep` pixels per destination
// pixel (1 for a plain copy, -1 for a mirrored one, a row pitch for a rotated one).
void blendRow(std::uint32_t* dst, const std::uint32_t* src, std::ptrdiff_t srcStep, int count);
// Like blendRow but every source pixel counts as opaque, whatever its alpha byte says.
void copyRowOpaque(std::uint32_t* dst, const std::uint32_t* src, std::ptrdiff_t srcStep, int count);

} // namespace kxemu::platform::compositing
