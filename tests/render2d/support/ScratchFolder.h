// A fresh, empty working directory for one test (pictures under res/, saved textures), removed
// and the previous working directory restored afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kxtest {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes `bytes` to `relativePath`, creating its folders.
    static void write(const std::filesystem::path& relativePath,
                      const std::vector<unsigned char>& bytes);

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

} // namespace kxtest
