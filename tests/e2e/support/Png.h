// Screenshots read back for the end-to-end tests: a PNG file as 0xRRGGBB pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kxtest {

struct Png {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint32_t> rgb;
};

// The picture of the file; width 0 when it cannot be read.
Png readPng(const std::filesystem::path& path);

} // namespace kxtest
