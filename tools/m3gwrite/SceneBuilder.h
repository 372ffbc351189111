// Builds the World of a scene description (docs/m3g-writer.md): cameras, lights, models read
// through assimp, sprites, groups, background and fog, with appearance and animation settings
// and user IDs applied.
#pragma once

#include "ImageLibrary.h"
#include "JsonFields.h"
#include "M3GWriter.h"
#include "ModelImporter.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kxemu::m3gwrite {

struct BuiltScene {
    std::vector<std::shared_ptr<javax::microedition::m3g::Object3D>> roots;
    M3GWriter::Compression compression = M3GWriter::Compression::Zlib;
    std::string author;
    std::vector<std::string> warnings;
};

class SceneBuilder {
public:
    explicit SceneBuilder(std::string descriptionPath);

    // Throws ToolError naming the description (and the key) for anything wrong in it.
    BuiltScene build();

private:
    std::string m_path;
    std::filesystem::path m_folder;
    ImageLibrary m_images;
    std::shared_ptr<javax::microedition::m3g::Fog> m_fog;
    std::map<std::string, std::shared_ptr<javax::microedition::m3g::Node>> m_named;
    std::shared_ptr<javax::microedition::m3g::Camera> m_firstCamera;
    std::vector<std::string> m_warnings;

    std::string resolve(const std::string& file) const;
    nlohmann::json readDescription() const;
    std::shared_ptr<javax::microedition::m3g::Fog> fog(JsonFields& fields);
    std::shared_ptr<javax::microedition::m3g::Background> background(JsonFields& fields);
    std::shared_ptr<javax::microedition::m3g::Node> node(const nlohmann::json& value,
                                                         const std::string& where);
    std::shared_ptr<javax::microedition::m3g::Node> typedNode(const std::string& type,
                                                              JsonFields& fields);
    void addChildren(JsonFields& fields, javax::microedition::m3g::Group& group);
    std::shared_ptr<javax::microedition::m3g::Node> camera(JsonFields& fields);
    std::shared_ptr<javax::microedition::m3g::Node> light(JsonFields& fields);
    std::shared_ptr<javax::microedition::m3g::Node> model(JsonFields& fields);
    std::shared_ptr<javax::microedition::m3g::Node> sprite(JsonFields& fields);
    void applyModelSettings(JsonFields& fields, ImportedModel& imported);
    void applyNodeFields(JsonFields& fields, javax::microedition::m3g::Node& node);
};

// Applies controller settings (speed, weight, interval, reference point, repeat, user ID).
void applyAnimationSettings(JsonFields& settings, ImportedAnimation& animation);

} // namespace kxemu::m3gwrite
