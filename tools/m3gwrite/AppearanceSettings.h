// The appearance settings of the scene description (layer, blending, culling, shading,
// lighting, texture modes, fog) applied on top of what an appearance already has.
#pragma once

#include "JsonFields.h"

#include "m3g/Appearance.h"
#include "m3g/Fog.h"

#include <memory>

namespace kxemu::m3gwrite {

// A new appearance with its own compositing and polygon modes and, when given, the scene fog.
std::shared_ptr<javax::microedition::m3g::Appearance>
makeAppearance(const std::shared_ptr<javax::microedition::m3g::Fog>& sceneFog);

// Applies the keys of `settings` to `appearance`; keys left out keep the current values.
// `sceneFog` is what "fog": true sets. Finishes `settings` (unknown keys are errors).
void applyAppearanceSettings(JsonFields& settings, javax::microedition::m3g::Appearance& appearance,
                             const std::shared_ptr<javax::microedition::m3g::Fog>& sceneFog);

} // namespace kxemu::m3gwrite
