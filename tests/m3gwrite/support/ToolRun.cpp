// Runs the tool as a child process and reads the files around it.
#include "m3gwrite/support/ToolRun.h"

#include "m3g/Loader.h"

#include <fstream>
#include <iterator>

namespace kxemu::test {

kxtest::RunResult runTool(const std::vector<std::string>& arguments) {
    return kxtest::runProcess(KX_M3GWRITE_TOOL, arguments);
}

std::filesystem::path toolDataFolder() {
    return std::filesystem::path(KX_SOURCE_DIR) / "tests" / "m3gwrite" / "data";
}

std::filesystem::path writeText(const std::filesystem::path& file, const std::string& text) {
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
