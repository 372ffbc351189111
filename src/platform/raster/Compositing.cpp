#include "platform/raster/private/Compositing.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kxemu::platform::compositing {

namespace {

AlphaTables makeAlphaTables() {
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

// Built when the program loads: 128 KiB of tables is more than a compiler's constant
// evaluator will step through.
const AlphaTables kAlphaTables = makeAlphaTables();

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

namespace {

void blendPixels(std::uint32_t* dst, const std::uint32_t* src, std::ptrdiff_t srcStep, int count) {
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

#if defined(__SSE2__)

// a * b / 255 rounded, on eight 16-bit lanes (the products stay below 65536).
inline __m128i mul8x8(__m128i values, __m128i alphas) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(values, alphas), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels widened to 16-bit channels, over two opaque ones: s * a + d * (255 - a) per
// channel, the same sums blendPartial makes for an opaque destination (and for a = 255 or 0 the
// source or the destination unchanged).
inline __m128i blendTwoOverOpaque(__m128i s, __m128i d) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    return _mm_add_epi16(mul8x8(s, alpha), mul8x8(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}

// Four source pixels (in destination order) over four destination pixels.
inline void blendFour(std::uint32_t* dst, __m128i s) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    const __m128i srcAlpha = _mm_and_si128(s, alphaMask);
    const __m128i opaque = _mm_cmpeq_epi32(srcAlpha, alphaMask);
    const int opaqueBits = _mm_movemask_epi8(opaque);
    if (opaqueBits == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
        return;
    }
    const int transparentBits = _mm_movemask_epi8(_mm_cmpeq_epi32(srcAlpha, zero));
    if (transparentBits == 0xFFFF) {
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    if ((opaqueBits | transparentBits) == 0xFFFF) {
        // Only opaque and transparent pixels (sprite edges, glyphs): pick one or the other.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                         _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, d)));
        return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, alphaMask), alphaMask)) != 0xFFFF) {
        alignas(16) std::uint32_t pixels[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(pixels), s);
        blendPixels(dst, pixels, 1, 4);
        return;
    }
    const __m128i low = blendTwoOverOpaque(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = blendTwoOverOpaque(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                     _mm_or_si128(_mm_packus_epi16(low, high), alphaMask));
}

#endif

} // namespace

void blendRow(std::uint32_t* dst, const std::uint32_t* src, std::ptrdiff_t srcStep, int count) {
#if defined(__SSE2__)
    // Plain and mirrored rows (the common cases: tiles, sprites, flipped sprites) go four
    // pixels at a time; a group that is all opaque or all transparent costs one compare.
    if (srcStep == 1 || srcStep == -1) {
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            __m128i s;
            if (srcStep == 1) {
                s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            } else {
                s = _mm_shuffle_epi32(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(src - i - 3)), 0x1B);
            }
            blendFour(dst + i, s);
        }
        blendPixels(dst + i, src + i * srcStep, srcStep, count - i);
        return;
    }
#endif
    blendPixels(dst, src, srcStep, count);
}

void copyRowOpaque(std::uint32_t* dst, const std::uint32_t* src, std::ptrdiff_t srcStep,
                   int count) {
    for (int i = 0; i < count; ++i, src += srcStep) {
        dst[i] = *src | 0xFF000000u;
    }
}

} // namespace kxemu::platform::compositing
