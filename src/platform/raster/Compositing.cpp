#include "platform/raster/Compositing.h"

#include <algorithm>

namespace kxemu::platform::compositing {

namespace {

constexpr AlphaTables makeAlphaTables() {
    AlphaTables tables;
    for (std::uint32_t a = 1; a < 256; ++a) {
        // Fixed point with 24 fraction bits: a * 0x010101 is a / 255 scaled by 2^24.
        const std::uint32_t inc = a * 0x010101u;
        std::uint32_t value = inc + (1u << 23);
        for (std::uint32_t b = 1; b < 256; ++b) {
            tables.mul8[a][b] = static_cast<std::uint8_t>(value >> 24);
            value += inc;
        }
    }
    for (std::uint32_t a = 1; a < 256; ++a) {
        const std::uint32_t inc = ((0xFFu << 24) + a / 2) / a;
        std::uint32_t value = 1u << 23;
        for (std::uint32_t b = 0; b < 256; ++b) {
            tables.div8[a][b] = b < a ? static_cast<std::uint8_t>(value >> 24) : 255;
            value += inc;
        }
    }
    return tables;
}

} // namespace

constinit const AlphaTables kAlphaTables = makeAlphaTables();

void fillRow(std::uint32_t* dst, int count, std::uint32_t argb) {
    const std::uint32_t srcAlpha = argb >> 24;
    if (srcAlpha == 255) {
        std::fill_n(dst, count, argb);
        return;
    }
    if (srcAlpha == 0) {
        return;
    }
    // Over opaque pixels (the usual case on a screen) the colour's share is the same for
    // every pixel: work it out once.
    const std::uint32_t dstF = 255 - srcAlpha;
    const std::uint32_t srcRB = mulLanes(argb, srcAlpha);
    const std::uint32_t srcG = mulLanes(argb >> 8, srcAlpha);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t d = dst[i];
        if ((d >> 24) == 255) {
            dst[i] =
                0xFF000000u | (srcRB + mulLanes(d, dstF)) | ((srcG + mulLanes(d >> 8, dstF)) << 8);
        } else {
            dst[i] = blendPartial(argb, srcAlpha, d);
        }
    }
}

void blendRow(std::uint32_t* dst, const std::uint32_t* src, std::ptrdiff_t srcStep, int count) {
    for (int i = 0; i < count; ++i, src += srcStep) {
        const std::uint32_t s = *src;
        const std::uint32_t srcAlpha = s >> 24;
        if (srcAlpha == 255) {
            dst[i] = s;
        } else if (srcAlpha != 0) {
            dst[i] = blendPartial(s, srcAlpha, dst[i]);
        }
    }
}

void copyRowOpaque(std::uint32_t* dst, const std::uint32_t* src, std::ptrdiff_t srcStep,
                   int count) {
    for (int i = 0; i < count; ++i, src += srcStep) {
        dst[i] = *src | 0xFF000000u;
    }
}

} // namespace kxemu::platform::compositing
