// Runs the kx-m3gwrite executable for the tool tests and reads what it wrote: its status and
// messages, a scratch folder per test, and the written file loaded by the host's Loader.
#pragma once

#include "m3g/Object3D.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kxemu::test {

struct ToolResult {
    int status = -1;
    std::string messages; // standard error and output together
};

// Runs the tool with `arguments` (each one word, quoted for the shell here).
ToolResult runTool(const std::vector<std::string>& arguments);

// The folder of the test models and pictures.
std::filesystem::path toolDataFolder();

// A fresh empty folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path m_path;
};

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);
// The roots the Loader returns for the file at `path`.
std::vector<std::shared_ptr<javax::microedition::m3g::Object3D>>
loadScene(const std::filesystem::path& path);

} // namespace kxemu::test
