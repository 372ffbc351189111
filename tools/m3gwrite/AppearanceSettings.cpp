// Reads appearance settings into the compositing mode, polygon mode, material and textures of
// an appearance, keeping every value a setting leaves out.
#include "AppearanceSettings.h"

#include "m3g/CompositingMode.h"
#include "m3g/Material.h"
#include "m3g/PolygonMode.h"
#include "m3g/Texture2D.h"

namespace kxemu::m3gwrite {

namespace m3g = javax::microedition::m3g;

namespace {

// Position in each of these lists is data. choice() returns the index of the matching name and the
// callers add it to the first constant of the group, so "modulate" at index 2 becomes ALPHA + 2.
// Reordering a list or inserting a name in the middle makes existing scenes select other constants
// without any error.
constexpr std::initializer_list<const char*> BLENDINGS = {"alpha", "alphaAdd", "modulate",
                                                          "modulateX2", "replace"};
constexpr std::initializer_list<const char*> TEXTURE_BLENDINGS = {"add", "blend", "decal",
                                                                  "modulate", "replace"};
constexpr std::initializer_list<const char*> CULLINGS = {"back", "front", "none"};
constexpr std::initializer_list<const char*> WRAPPINGS = {"clamp", "repeat"};
constexpr std::initializer_list<const char*> LEVEL_FILTERS = {"base", "linear", "nearest"};

// A pair of names, each one of `names`, as constants counted from `first`.
std::array<int, 2> choicePair(JsonFields& fields, const std::string& key,
                              std::initializer_list<const char*> names, int first,
                              std::array<int, 2> current) {
    // Going through member() marks the key as read even when it is absent, which finish() relies
    // on.
    const nlohmann::json* value = fields.member(key);
    if (!value) {
        return current;
    }
    if (!value->is_array() || value->size() != 2) {
        throw ToolError(fields.whereOf(key) + ": needs an array of two names");
    }
    std::array<int, 2> result{};
    for (std::size_t i = 0; i < 2; ++i) {
        // choice() looks names up by key, so the bare array element is wrapped as {"value":
        // element} to reuse its string and name checks. A bad second wrapping name is then
        // reported at "wrapping[1].value".
        const nlohmann::json wrapped = {{"value", (*value)[i]}};
        JsonFields item(wrapped, fields.whereOf(key) + "[" + std::to_string(i) + "]");
        result[i] = first + item.choice("value", names, current[i] - first);
    }
    return result;
}

void applyCompositing(JsonFields& settings, m3g::CompositingMode& mode) {
    // The current constant is turned into a list position for the fallback and back again by the
    // addition, so an absent key sets the value the mode already had. That is why the setters here
    // can run unconditionally.
    mode.setBlending(
        m3g::CompositingMode::ALPHA +
        settings.choice("blending", BLENDINGS, mode.getBlending() - m3g::CompositingMode::ALPHA));
    mode.setAlphaThreshold(
        static_cast<float>(settings.numberIn("alphaThreshold", mode.getAlphaThreshold(), 0, 1)));
    mode.setDepthTestEnable(settings.flag("depthTest", mode.isDepthTestEnabled()));
    mode.setDepthWriteEnable(settings.flag("depthWrite", mode.isDepthWriteEnabled()));
    mode.setColorWriteEnable(settings.flag("colorWrite", mode.isColorWriteEnabled()));
    mode.setAlphaWriteEnable(settings.flag("alphaWrite", mode.isAlphaWriteEnabled()));
    // One key carries both values, factor first and units second, so neither can be given alone.
    const auto offset = settings.numbers<2>(
        "depthOffset", {mode.getDepthOffsetFactor(), mode.getDepthOffsetUnits()});
    mode.setDepthOffset(offset[0], offset[1]);
}

void applyPolygon(JsonFields& settings, m3g::PolygonMode& mode) {
    // The lists follow the constants here too: "front" at index 1 gives CULL_BACK + 1, and
    // "smooth" below gives SHADE_FLAT + 1.
    mode.setCulling(
        m3g::PolygonMode::CULL_BACK +
        settings.choice("culling", CULLINGS, mode.getCulling() - m3g::PolygonMode::CULL_BACK));
    mode.setShading(m3g::PolygonMode::SHADE_FLAT +
                    settings.choice("shading", {"flat", "smooth"},
                                    mode.getShading() - m3g::PolygonMode::SHADE_FLAT));
    mode.setWinding(m3g::PolygonMode::WINDING_CCW +
                    settings.choice("winding", {"ccw", "cw"},
                                    mode.getWinding() - m3g::PolygonMode::WINDING_CCW));
    mode.setTwoSidedLightingEnable(
        settings.flag("twoSidedLighting", mode.isTwoSidedLightingEnabled()));
    mode.setLocalCameraLightingEnable(
        settings.flag("localCameraLighting", mode.isLocalCameraLightingEnabled()));
    mode.setPerspectiveCorrectionEnable(
        settings.flag("perspectiveCorrection", mode.isPerspectiveCorrectionEnabled()));
}

void applyTexture(JsonFields& settings, m3g::Texture2D* texture) {
    // Read even without a texture, so that the keys are checked either way.
    const int blending =
        settings.choice("textureBlending", TEXTURE_BLENDINGS,
                        texture ? texture->getBlending() - m3g::Texture2D::FUNC_ADD : 3);
    const auto wrapping =
        choicePair(settings, "wrapping", WRAPPINGS, m3g::Texture2D::WRAP_CLAMP,
                   texture ? std::array{texture->getWrappingS(), texture->getWrappingT()}
                           : std::array{m3g::Texture2D::WRAP_REPEAT, m3g::Texture2D::WRAP_REPEAT});
    // Element 0 is the level filter and element 1 the image filter. Both are read with the same
    // three names, so "base" gets through for either one.
    const auto levelFilter = choicePair(
        settings, "filtering", LEVEL_FILTERS, m3g::Texture2D::FILTER_BASE_LEVEL,
        texture ? std::array{texture->getLevelFilter(), texture->getImageFilter()}
                : std::array{m3g::Texture2D::FILTER_BASE_LEVEL, m3g::Texture2D::FILTER_NEAREST});
    if (!texture) {
        return;
    }
    // "base" only makes sense for the level filter. The test comes before the setters, so a
    // refused pair leaves the texture's blending and wrapping untouched.
    if (levelFilter[1] == m3g::Texture2D::FILTER_BASE_LEVEL) {
        throw ToolError(settings.whereOf("filtering") + ": the image filter is \"nearest\" or "
                                                        "\"linear\"");
    }
    // `blending` is still a list position and needs its first constant added, while choicePair()
    // has already done that for the two pairs.
    texture->setBlending(m3g::Texture2D::FUNC_ADD + blending);
    texture->setWrapping(wrapping[0], wrapping[1]);
    texture->setFiltering(levelFilter[0], levelFilter[1]);
}

} // namespace

// Both modes are created here because applyAppearanceSettings() dereferences them without a null
// test. The fog object is shared with the caller, not copied, and a null one leaves the appearance
// without fog.
std::shared_ptr<m3g::Appearance> makeAppearance(const std::shared_ptr<m3g::Fog>& sceneFog) {
    auto appearance = std::make_shared<m3g::Appearance>();
    appearance->setCompositingMode(std::make_shared<m3g::CompositingMode>());
    appearance->setPolygonMode(std::make_shared<m3g::PolygonMode>());
    appearance->setFog(sceneFog);
    return appearance;
}

// Values are set as they are read, so an error part way leaves the earlier ones applied: a bad
// "culling" throws after the layer and the compositing mode have changed.
void applyAppearanceSettings(JsonFields& settings, m3g::Appearance& appearance,
                             const std::shared_ptr<m3g::Fog>& sceneFog) {
    appearance.setUserID(settings.integer("userID", appearance.getUserID()));
    const int layer = settings.integer("layer", appearance.getLayer());
    if (layer < 0 || layer > 63) {
        throw ToolError(settings.whereOf("layer") + ": needs a layer 0..63");
    }
    appearance.setLayer(layer);
    applyCompositing(settings, *appearance.getCompositingMode());
    applyPolygon(settings, *appearance.getPolygonMode());
    applyTexture(settings, appearance.getTexture(0).get());
    // Lighting is expressed by the presence of a material: false removes it, true leaves things as
    // they are. This runs before the shininess step, which therefore finds no material once
    // lighting is off.
    if (!settings.flag("lighting", appearance.getMaterial() != nullptr)) {
        appearance.setMaterial(nullptr);
    }
    // The value is read and range checked even when no material can take it, so the key still
    // counts as known and a bad number is still reported.
    if (settings.has("shininess")) {
        const double shininess = settings.numberIn("shininess", 0, 0, 128);
        if (appearance.getMaterial()) {
            appearance.getMaterial()->setShininess(static_cast<float>(shininess));
        }
    }
    // The has() test separates an absent key, which keeps the current fog, from false, which
    // removes it.
    if (settings.has("fog")) {
        appearance.setFog(settings.flag("fog", true) ? sceneFog : nullptr);
    }
    // This has to stay last, since a key that nothing has read by now is reported as unknown. A
    // new setting must be read above, even on paths where it has no effect.
    settings.finish();
}

} // namespace kxemu::m3gwrite
