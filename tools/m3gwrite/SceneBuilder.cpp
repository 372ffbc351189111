// Reads the scene description and builds its World, checking every key and value and naming
// the place in the description of anything wrong.
#include "SceneBuilder.h"

#include "AppearanceSettings.h"

#include <fstream>
#include <sstream>

namespace kxemu::m3gwrite {

namespace m3g = javax::microedition::m3g;
using java::lang::Array;

// Turns a JSON scene description into a World held in a BuiltScene. build() reads the top-level
// keys in a fixed order, because fog has to exist before models and sprites are built, and the
// nodes before an active camera can be looked up by name. Each entry under "nodes" goes through
// node(), which recurses for children and fills the shared m_named, m_firstCamera and m_warnings.
// None of these is reset, so a builder is meant for a single build() call. Problems surface as
// ToolError with a location string that grows on the way down.
SceneBuilder::SceneBuilder(std::string descriptionPath)
    : m_path(std::move(descriptionPath)), m_folder(std::filesystem::path(m_path).parent_path()) {}

// Relative names are taken from the description's folder, not the working directory: with
// "scenes/a.json", "tex.png" becomes "scenes/tex.png". A description given without a folder has an
// empty m_folder, and the name then stays as written.
std::string SceneBuilder::resolve(const std::string& file) const {
    const std::filesystem::path path(file);
    return path.is_absolute() || m_folder.empty() ? file : (m_folder / path).string();
}

nlohmann::json SceneBuilder::readDescription() const {
    std::ifstream in(m_path);
    if (!in) {
        throw ToolError(m_path + ": cannot be opened");
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        throw ToolError(m_path + ": is not valid JSON (" + error.what() + ")");
    }
}

BuiltScene SceneBuilder::build() {
    const nlohmann::json description = readDescription();
    JsonFields top(description, m_path);
    BuiltScene scene;
    // choice() yields a position in the list, so 0 is "stored"; without the key, position 1
    // selects zlib. A command-line flag can still override the result in run().
    scene.compression = top.choice("compression", {"stored", "zlib"}, 1) == 0
                            ? M3GWriter::Compression::Stored
                            : M3GWriter::Compression::Zlib;
    scene.author = top.text("author", "");
    // Has to come before the nodes: model() and sprite() pass m_fog on while they are being built.
    // Without this key it stays null.
    if (const nlohmann::json* value = top.member("fog")) {
        JsonFields fields(*value, m_path + ": fog");
        m_fog = fog(fields);
    }
    auto world = std::make_shared<m3g::World>();
    if (const nlohmann::json* value = top.member("background")) {
        JsonFields fields(*value, m_path + ": background");
        world->setBackground(background(fields));
    }
    if (const nlohmann::json* nodes = top.member("nodes")) {
        if (!nodes->is_array()) {
            throw ToolError(m_path + ": nodes: needs an array of nodes");
        }
        // The index becomes part of the location, so a problem in the second entry is reported
        // under "nodes[1]".
        for (std::size_t i = 0; i < nodes->size(); ++i) {
            world->addChild(node((*nodes)[i], m_path + ": nodes[" + std::to_string(i) + "]"));
        }
    }
    // Without "activeCamera", the first camera built is used. Nodes are built depth first, so a
    // camera among the children of nodes[0] comes before one at nodes[1]. This has to follow the
    // loop above, which fills both m_firstCamera and m_named.
    std::shared_ptr<m3g::Node> camera = m_firstCamera;
    if (const nlohmann::json* value = top.member("world")) {
        JsonFields fields(*value, m_path + ": world");
        world->setUserID(fields.integer("userID", 0));
        if (fields.has("activeCamera")) {
            const std::string name = fields.text("activeCamera", "");
            const auto found = m_named.find(name);
            // The cast also refuses a name that belongs to another kind of node, such as a light.
            // Only nodes given a "name" in the description can be found here, not the nodes inside
            // an imported model.
            if (found == m_named.end() || !std::dynamic_pointer_cast<m3g::Camera>(found->second)) {
                throw ToolError(fields.whereOf("activeCamera") + ": no camera node is named \"" +
                                name + "\"");
            }
            camera = found->second;
        }
        fields.finish();
    }
    top.finish();
    if (!camera) {
        throw ToolError(m_path + ": the scene needs a camera node (a World without an active "
                                 "camera cannot be loaded)");
    }
    world->setActiveCamera(camera);
    scene.roots.push_back(world);
    scene.warnings = m_warnings;
    return scene;
}

// Density and the near and far distances are all set whatever the mode is. The caller stores the
// result in m_fog, from where the models and sprites share one Fog object.
std::shared_ptr<m3g::Fog> SceneBuilder::fog(JsonFields& fields) {
    auto result = std::make_shared<m3g::Fog>();
    result->setUserID(fields.integer("userID", 0));
    // The list follows the order of the API constants, so the position is added to the first one:
    // "linear" is position 1, giving 80 + 1 = 81, LINEAR. Reordering the list would select the
    // wrong mode.
    result->setMode(m3g::Fog::EXPONENTIAL + fields.choice("mode", {"exponential", "linear"}, 1));
    result->setColor(fields.color("color", 0xFF000000u));
    // The upper limit of 1e30 lies well within float range, so the cast cannot overflow to
    // infinity.
    result->setDensity(static_cast<float>(fields.numberIn("density", 1, 0, 1e30)));
    result->setLinear(static_cast<float>(fields.number("near", 0)),
                      static_cast<float>(fields.number("far", 1)));
    fields.finish();
    return result;
}

// "crop" is read with or without an image but takes effect only with one, while the image mode is
// applied in both cases.
std::shared_ptr<m3g::Background> SceneBuilder::background(JsonFields& fields) {
    auto result = std::make_shared<m3g::Background>();
    result->setUserID(fields.integer("userID", 0));
    result->setColor(fields.color("color", 0x00000000u));
    result->setColorClearEnable(fields.flag("colorClear", true));
    result->setDepthClearEnable(fields.flag("depthClear", true));
    const std::string image = fields.text("image", "");
    const nlohmann::json* modes = fields.member("imageMode");
    const auto crop = fields.integers<4>("crop", {0, 0, -1, -1});
    if (!image.empty()) {
        result->setImage(m_images.fromFile(resolve(image)));
        const auto& picture = *result->getImage();
        // Any negative width or height, not only the default -1, stands for the image's own size.
        // For a 64 by 32 image without "crop", the call receives 0, 0, 64, 32.
        result->setCrop(crop[0], crop[1], crop[2] < 0 ? picture.getWidth() : crop[2],
                        crop[3] < 0 ? picture.getHeight() : crop[3]);
    }
    if (modes) {
        if (!modes->is_array() || modes->size() != 2) {
            throw ToolError(fields.whereOf("imageMode") + ": needs [x, y], each \"border\" or "
                                                          "\"repeat\"");
        }
        // The two array elements are wrapped in an object with keys x and y, because choice()
        // looks values up by key. ["repeat", "border"] then gives BORDER + 1, which is REPEAT, for
        // x and BORDER for y.
        const nlohmann::json named = {{"x", (*modes)[0]}, {"y", (*modes)[1]}};
        JsonFields pair(named, fields.whereOf("imageMode"));
        result->setImageMode(m3g::Background::BORDER + pair.choice("x", {"border", "repeat"}, 0),
                             m3g::Background::BORDER + pair.choice("y", {"border", "repeat"}, 0));
    }
    fields.finish();
    return result;
}

// Builds one node in three steps: typedNode() reads the keys of its type, applyNodeFields() those
// shared by all types, and finish() comes last, once both have read theirs. A new key must
// therefore be read before finish().
std::shared_ptr<m3g::Node> SceneBuilder::node(const nlohmann::json& value,
                                              const std::string& where) {
    JsonFields fields(value, where);
    if (!fields.has("type")) {
        throw fields.error("needs a \"type\": camera, light, model, sprite or group");
    }
    const std::string type = fields.text("type", "");
    // Exceptions from the 3D API carry no place in the description, so they are turned into a
    // ToolError that has one. Children are built inside this block by their own node() call, so
    // the innermost node is the one named. A ToolError passes through unchanged.
    try {
        std::shared_ptr<m3g::Node> result = typedNode(type, fields);
        applyNodeFields(fields, *result);
        fields.finish();
        return result;
    } catch (const java::lang::Throwable& apiError) {
        throw fields.error(std::string("the 3D API refuses a value: ") + apiError.what());
    }
}

// Reads just the keys that belong to the type. The helpers called here leave the shared keys and
// the final finish() to node().
std::shared_ptr<m3g::Node> SceneBuilder::typedNode(const std::string& type, JsonFields& fields) {
    if (type == "camera") {
        return camera(fields);
    }
    if (type == "light") {
        return light(fields);
    }
    if (type == "model") {
        return model(fields);
    }
    if (type == "sprite") {
        return sprite(fields);
    }
    if (type == "group") {
        auto group = std::make_shared<m3g::Group>();
        addChildren(fields, *group);
        return group;
    }
    throw ToolError(fields.whereOf("type") + ": \"" + type +
                    "\" is not one of camera, light, model, sprite, group");
}

// Runs after typedNode(), so children have registered their names before their parent does. For a
// model, the node received here is the wrapping group, not the imported root.
void SceneBuilder::applyNodeFields(JsonFields& fields, m3g::Node& node) {
    node.setUserID(fields.integer("userID", 0));
    const auto translation = fields.numbers<3>("translation", {0, 0, 0});
    node.setTranslation(translation[0], translation[1], translation[2]);
    const auto scale = fields.numbers<3>("scale", {1, 1, 1});
    node.setScale(scale[0], scale[1], scale[2]);
    if (fields.has("orientation")) {
        // The angle in degrees comes first, then the axis: [90, 0, 1, 0] is a quarter turn about
        // y.
        const auto orientation = fields.numbers<4>("orientation", {0, 0, 0, 1});
        node.setOrientation(orientation[0], orientation[1], orientation[2], orientation[3]);
    }
    node.setRenderingEnable(fields.flag("renderingEnabled", true));
    node.setPickingEnable(fields.flag("pickingEnabled", true));
    node.setAlphaFactor(static_cast<float>(fields.numberIn("alphaFactor", 1, 0, 1)));
    // -1 has all 32 bits set, so by default the node shares a scope bit with any non-zero scope.
    node.setScope(fields.integer("scope", -1));
    if (fields.has("name")) {
        const std::string name = fields.text("name", "");
        // Names are unique across the whole tree, not just among siblings. emplace() keeps the
        // first entry and reports false for a second one, which is refused. shared_from_this()
        // needs the node to be owned by a shared_ptr already, as those from typedNode() are.
        if (!m_named.emplace(name, std::static_pointer_cast<m3g::Node>(node.shared_from_this()))
                 .second) {
            throw ToolError(fields.whereOf("name") + ": \"" + name + "\" names another node too");
        }
    }
}

// Used for groups and for the group around a model. It calls node() for each entry, so nesting in
// the description becomes nesting in the scene; an absent key adds nothing.
void SceneBuilder::addChildren(JsonFields& fields, m3g::Group& group) {
    const nlohmann::json* children = fields.member("children");
    if (!children) {
        return;
    }
    if (!children->is_array()) {
        throw ToolError(fields.whereOf("children") + ": needs an array of nodes");
    }
    for (std::size_t i = 0; i < children->size(); ++i) {
        group.addChild(
            node((*children)[i], fields.whereOf("children") + "[" + std::to_string(i) + "]"));
    }
}

std::shared_ptr<m3g::Node> SceneBuilder::camera(JsonFields& fields) {
    auto result = std::make_shared<m3g::Camera>();
    // Each has() counts as 0 or 1, so a sum of 1 means exactly one projection; none at all and two
    // at once are both refused.
    const int kinds = fields.has("perspective") + fields.has("parallel") + fields.has("generic");
    if (kinds != 1) {
        throw fields.error("a camera needs exactly one of \"perspective\", \"parallel\" and "
                           "\"generic\"");
    }
    if (fields.has("generic")) {
        // The sixteen values go in row by row, the order Transform.set() expects, so nothing is
        // transposed. The translation part sits at indices 3, 7 and 11.
        const auto rowMajor = fields.numbers<16>("generic", {});
        auto matrix = std::make_shared<m3g::Transform>();
        matrix->set(Array<jfloat>(std::vector<float>(rowMajor.begin(), rowMajor.end())));
        result->setGeneric(matrix);
    } else {
        const bool perspective = fields.has("perspective");
        const std::string key = perspective ? "perspective" : "parallel";
        // The count above leaves exactly one key, and it is not "generic", so the key looked up
        // here is present.
        JsonFields projection(*fields.member(key), fields.whereOf(key));
        const auto near = static_cast<float>(projection.number("near", 0.1));
        const auto far = static_cast<float>(projection.number("far", 100));
        const auto aspect = static_cast<float>(projection.number("aspect", 1));
        // The two kinds differ in their first value: "fovy" is the vertical field of view in
        // degrees, "height" the height of the view volume in camera units.
        if (perspective) {
            result->setPerspective(static_cast<float>(projection.number("fovy", 60)), aspect, near,
                                   far);
        } else {
            result->setParallel(static_cast<float>(projection.number("height", 2)), aspect, near,
                                far);
        }
        projection.finish();
    }
    // Only the first camera is kept; build() falls back on it when no active camera is named.
    if (!m_firstCamera) {
        m_firstCamera = result;
    }
    return result;
}

// Attenuation and spot values are read and set for every mode. The default attenuation of 1, 0, 0
// is constant, so the light does not fade with distance.
std::shared_ptr<m3g::Node> SceneBuilder::light(JsonFields& fields) {
    auto result = std::make_shared<m3g::Light>();
    // The names are in the order of the API constants, starting at AMBIENT = 128: "spot" is
    // position 3 and gives 131. The default, position 1, is directional.
    result->setMode(m3g::Light::AMBIENT +
                    fields.choice("mode", {"ambient", "directional", "omni", "spot"}, 1));
    result->setColor(fields.color("color", 0xFFFFFFFFu));
    result->setIntensity(static_cast<float>(fields.number("intensity", 1)));
    const auto attenuation = fields.numbers<3>("attenuation", {1, 0, 0});
    result->setAttenuation(attenuation[0], attenuation[1], attenuation[2]);
    result->setSpotAngle(static_cast<float>(fields.numberIn("spotAngle", 45, 0, 90)));
    result->setSpotExponent(static_cast<float>(fields.numberIn("spotExponent", 0, 0, 128)));
    return result;
}

// The importer lasts for this one import, but m_images and m_fog belong to the builder and are
// used for all models of the scene.
std::shared_ptr<m3g::Node> SceneBuilder::model(JsonFields& fields) {
    if (!fields.has("file")) {
        throw fields.error("a model needs a \"file\"");
    }
    ImportedModel imported =
        ModelImporter(m_images, m_fog).import(resolve(fields.text("file", "")));
    m_warnings.insert(m_warnings.end(), imported.warnings.begin(), imported.warnings.end());
    applyModelSettings(fields, imported);
    // The imported root goes into a group of its own. applyNodeFields() then sets transform, name
    // and flags on that group, so the root keeps whatever transform the import gave it, and extra
    // children are placed beside it.
    auto group = std::make_shared<m3g::Group>();
    group->addChild(imported.root);
    addChildren(fields, *group);
    return group;
}

namespace {

// Calls apply(entries, name, object) for each member of the object under `key`, whose names
// must name objects of the model (`kind` says which, for the message).
template <class Objects, class Apply>
void forEachNamedEntry(JsonFields& fields, const std::string& key, Objects& objects,
                       const std::string& kind, Apply apply) {
    const nlohmann::json* settings = fields.member(key);
    if (!settings) {
        return;
    }
    JsonFields entries(*settings, fields.whereOf(key));
    // Each key is checked against the model's own names, so a misspelt one is refused here and no
    // finish() is needed for these entries. apply() gets the entries and the name rather than the
    // value, so it can read the value through JsonFields with its location.
    for (const auto& [name, value] : settings->items()) {
        const auto found = objects.find(name);
        if (found == objects.end()) {
            throw ToolError(entries.whereOf(name) + ": the model has no " + kind + " of that name");
        }
        apply(entries, name, found->second);
    }
}

} // namespace

// Applies three optional sections, each keyed by names from the model file: user IDs, appearance
// and animations. A section that is absent leaves the imported objects as they are.
void SceneBuilder::applyModelSettings(JsonFields& fields, ImportedModel& imported) {
    forEachNamedEntry(fields, "userIDs", imported.nodes, "node or mesh",
                      [](JsonFields& entries, const std::string& name, auto& node) {
                          node->setUserID(entries.integer(name, 0));
                      });
    // "*" applies to every material first, then each named material's own entry.
    auto named = imported.appearances;
    // A value that is not an object skips this block and goes on to forEachNamedEntry().
    if (const nlohmann::json* settings = fields.member("appearance");
        settings && settings->is_object() && settings->contains("*")) {
        for (const auto& [name, appearance] : imported.appearances) {
            JsonFields each((*settings)["*"], fields.whereOf("appearance") + ".*");
            applyAppearanceSettings(each, *appearance, m_fog);
        }
        // Without this entry, the lookup below would refuse "*" as an unknown material. The null
        // marks it as already handled, and the lambda skips it. It goes into the copy, which
        // shares the appearance objects, so imported.appearances gains no false material.
        named.emplace("*", nullptr);
    }
    forEachNamedEntry(fields, "appearance", named, "material",
                      [this](JsonFields& entries, const std::string& name, auto& appearance) {
                          if (appearance) {
                              JsonFields each(*entries.member(name), entries.whereOf(name));
                              applyAppearanceSettings(each, *appearance, m_fog);
                          }
                      });
    forEachNamedEntry(fields, "animations", imported.animations, "animation",
                      [](JsonFields& entries, const std::string& name, auto& animation) {
                          JsonFields each(*entries.member(name), entries.whereOf(name));
                          applyAnimationSettings(each, animation);
                      });
}

// The image is loaded first because the default crop depends on its size.
std::shared_ptr<m3g::Node> SceneBuilder::sprite(JsonFields& fields) {
    if (!fields.has("image")) {
        throw fields.error("a sprite needs an \"image\"");
    }
    auto image = m_images.fromFile(resolve(fields.text("image", "")));
    auto appearance = makeAppearance(m_fog);
    if (const nlohmann::json* settings = fields.member("appearance")) {
        JsonFields each(*settings, fields.whereOf("appearance"));
        applyAppearanceSettings(each, *appearance, m_fog);
    }
    auto result = std::make_shared<m3g::Sprite3D>(fields.flag("scaled", true), image, appearance);
    const auto crop = fields.integers<4>("crop", {0, 0, image->getWidth(), image->getHeight()});
    // Unlike in background(), negative sizes are passed on as they are: for a Sprite3D, a negative
    // width or height mirrors the image.
    result->setCrop(crop[0], crop[1], crop[2], crop[3]);
    return result;
}

// Sets the one controller of an imported animation and, for the repeat mode, all of its keyframe
// sequences.
void applyAnimationSettings(JsonFields& settings, ImportedAnimation& animation) {
    m3g::AnimationController& controller = *animation.controller;
    controller.setUserID(settings.integer("userID", 0));
    const auto interval = settings.integers<2>("activeInterval", {0, 0});
    // Equal ends are accepted, and the default [0, 0] relies on that: the API takes an empty
    // interval as always active. [500, 200] is refused.
    if (interval[1] < interval[0]) {
        throw ToolError(settings.whereOf("activeInterval") + ": the end comes before the start");
    }
    controller.setActiveInterval(interval[0], interval[1]);
    // Position and speed get the same world time, so setSpeed() keeps the reference point that
    // setPosition() has just set. With sequence time 100 at world time 1000 and speed 2, world
    // time 1500 gives 100 + 2 * 500 = 1100.
    const jint worldTime = settings.integer("referenceWorldTime", 0);
    controller.setPosition(static_cast<float>(settings.number("referenceSequenceTime", 0)),
                           worldTime);
    controller.setSpeed(static_cast<float>(settings.number("speed", 1)), worldTime);
    controller.setWeight(static_cast<float>(settings.numberIn("weight", 1, 0, 1e30)));
    const jint repeat = settings.choice("repeat", {"constant", "loop"}, 1) == 0
                            ? m3g::KeyframeSequence::CONSTANT
                            : m3g::KeyframeSequence::LOOP;
    // The repeat mode belongs to the sequence rather than the controller, so it is copied to each
    // one.
    for (const auto& sequence : animation.sequences) {
        sequence->setRepeatMode(repeat);
    }
    settings.finish();
}

} // namespace kxemu::m3gwrite
