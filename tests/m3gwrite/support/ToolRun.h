// Runs the kx-m3gwrite executable for the tool tests (through the end-to-end tests' process
// runner) and reads what it wrote: the written file loaded by the host's Loader.
#pragma once

#include "m3g/Object3D.h"
#include "support/Process.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kxemu::test {

kxtest::RunResult runTool(const std::vector<std::string>& arguments);

// The folder of the test models and pictures.
std::filesystem::path toolDataFolder();

std::filesystem::path writeText(const std::filesystem::path& file, const std::string& text);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);
// The roots the Loader returns for the file at `path`.
std::vector<std::shared_ptr<javax::microedition::m3g::Object3D>>
loadScene(const std::filesystem::path& path);

} // namespace kxemu::test
