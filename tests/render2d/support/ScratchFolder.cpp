// A fresh working directory per test, so tests that write res/ and Textures/ never see each
// other's files.
#include "render2d/support/ScratchFolder.h"

#include <fstream>
#include <random>

namespace kxtest {

// The old directory is captured in the initialiser list, before the body changes it.
ScratchFolder::ScratchFolder()
    : m_previous(std::filesystem::current_path()),
      m_path(std::filesystem::temp_directory_path() /
             ("kx_render2d_tests_" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(m_path);
    std::filesystem::current_path(m_path);
}

ScratchFolder::~ScratchFolder() {
    // Step out first, so the folder being deleted is no longer the current one.
    std::filesystem::current_path(m_previous);
    std::error_code ignored;
    // With an error code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchFolder::write(const std::filesystem::path& relativePath,
                          const std::vector<unsigned char>& bytes) {
    // A bare file name has no folder to create.
    if (relativePath.has_parent_path()) {
        std::filesystem::create_directories(relativePath.parent_path());
    }
    // Binary mode keeps newline bytes unchanged.
    std::ofstream out(relativePath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace kxtest
