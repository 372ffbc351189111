// The load of one file: the game's file or one named by an external reference. Identifies
// scene files and PNG images, reads sections and object records, and opens external files.
#pragma once

#include "java/lang.h"
#include "m3g/loader/private/ObjectTable.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace javax::microedition::m3g::loader {

class FieldReader;
class SectionBuffer;

class FileLoader {
public:
    // The names opened during one call of Loader::load, by all of its file loaders.
    using History = std::vector<java::lang::String>;

    // `referringPath` is the resolved resource path of the file whose external reference
    // leads here; empty for the game's own file.
    FileLoader(History& history, std::string referringPath)
        : m_history(history), m_referringPath(std::move(referringPath)), m_objects(m_name) {}
    FileLoader(const FileLoader&) = delete;
    FileLoader& operator=(const FileLoader&) = delete;

    // Opens the resource `name` (recorded in the history; a name opened before in the same
    // call is a reference loop) and loads it as a scene file or a PNG image.
    java::lang::Array<std::shared_ptr<Object3D>> loadNamed(const java::lang::String& name);
    // The unreferenced objects of the scene file `file`, identifier included.
    java::lang::Array<std::shared_ptr<Object3D>> loadScene(std::span<const std::uint8_t> file);
    // The PNG image `file` as the one RGB Image2D of the result.
    static java::lang::Array<std::shared_ptr<Object3D>>
    loadImage(std::span<const std::uint8_t> file);

private:
    History& m_history;
    std::string m_referringPath;
    java::lang::String m_name; // as given (null for a byte array): quoted in messages
    std::string m_path;        // the resolved resource path: relative names start from here
    ObjectTable m_objects;
    jint m_section = 0;
    bool m_declaresExternal = false;
    bool m_readExternal = false;

    java::lang::String inFile(const char* message) const;
    // The resource path `name` stands for; empty when it names no packaged resource.
    std::string resolve(const java::lang::String& name) const;
    // Reads the section at `position` and moves past it; false at the end of the file.
    bool loadSection(std::span<const std::uint8_t> file, std::int64_t& position);
    // The section's `size` bytes inflated.
    std::unique_ptr<SectionBuffer> inflateSection(std::span<const std::uint8_t> stored,
                                                  std::int64_t size, std::int64_t storedChecksum,
                                                  std::uint32_t checksum) const;
    void loadObjects(FieldReader& records, std::int64_t size);
    void loadObject(FieldReader& records);
    void readHeader(FieldReader& records);
    std::shared_ptr<Object3D> readExternalReference(FieldReader& records);
};

} // namespace javax::microedition::m3g::loader
