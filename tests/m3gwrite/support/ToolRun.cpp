// Runs the tool through the shell with single-quoted arguments and collects its output.
#include "m3gwrite/support/ToolRun.h"

#include "m3g/Loader.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/wait.h>

namespace kxemu::test {

namespace {

std::string quoted(const std::string& word) {
    std::string result = "'";
    for (char c : word) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

} // namespace

ToolResult runTool(const std::vector<std::string>& arguments) {
    std::string command = quoted(KX_M3GWRITE_TOOL);
    for (const auto& argument : arguments) {
        command += " " + quoted(argument);
    }
    command += " 2>&1";
    ToolResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        result.messages += buffer;
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::filesystem::path toolDataFolder() {
    return std::filesystem::path(KX_SOURCE_DIR) / "tests" / "m3gwrite" / "data";
}

ScratchFolder::ScratchFolder() {
    std::random_device random;
    m_path = std::filesystem::temp_directory_path() /
             ("kx_m3gwrite_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path ScratchFolder::write(const std::string& name, const std::string& text) const {
    const auto file = m_path / name;
    std::ofstream(file) << text;
    return file;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

std::vector<std::shared_ptr<javax::microedition::m3g::Object3D>>
loadScene(const std::filesystem::path& path) {
    const auto bytes = readBytes(path);
    java::lang::Array<jbyte> array(static_cast<jint>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t*>(array.data()));
    const auto roots = javax::microedition::m3g::Loader::load(array, 0);
    return {roots.begin(), roots.end()};
}

} // namespace kxemu::test
