// Colour conversions shared by the appearance classes: packed 0xAARRGGBB to OpenGL floats,
// and animated float values back into packed colours (clamped, scaled by 255, rounded).
#pragma once

#include "java/lang/types.h"

#include <span>

namespace javax::microedition::m3g {

// R, G, B, A each divided by 255.
void colorToFloats(jint argb, float out[4]);
// argb with its alpha byte replaced by the animated value.
jint withAlpha(jint argb, float alpha);
// argb with red, green and blue replaced by the first three animated values.
jint withRgb(jint argb, std::span<const float> rgb);

} // namespace javax::microedition::m3g
