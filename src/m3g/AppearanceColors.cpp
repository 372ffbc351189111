// Colour conversions of the appearance classes. Animated values are clamped to [0, 1] and
// rounded to the nearest byte.
#include "m3g/AppearanceColors.h"

#include "m3g/Defs.h"
#include "m3g/Util.h"

#include <cstdint>

namespace javax::microedition::m3g {

namespace {

// Clamping first keeps the result within 0 to 255, so the shifts below cannot spill into a
// neighbouring channel: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
std::uint32_t toByte(float value) {
    return static_cast<std::uint32_t>(
        truncateToInt(Util::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f));
}

} // namespace

void colorToFloats(jint argb, float out[4]) {
    // Unsigned, so that the shift by 24 brings in zeros and not the sign of a colour with alpha of
    // 0x80 or more.
    const auto color = static_cast<std::uint32_t>(argb);
    out[0] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(color & 0xFF) / 255.0f;
    out[3] = static_cast<float>(color >> 24) / 255.0f;
}

jint withAlpha(jint argb, float alpha) {
    return static_cast<jint>((static_cast<std::uint32_t>(argb) & 0x00FFFFFFu) |
                             (toByte(alpha) << 24));
}

// rgb must hold at least three values; the alpha byte is kept.
jint withRgb(jint argb, std::span<const float> rgb) {
    return static_cast<jint>((static_cast<std::uint32_t>(argb) & 0xFF000000u) |
                             (toByte(rgb[0]) << 16) | (toByte(rgb[1]) << 8) | toByte(rgb[2]));
}

} // namespace javax::microedition::m3g
