// PNG reading for the end-to-end tests, with stb_image (the host under test is not linked).
#include "support/Png.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace kxtest {

Png readPng(const std::filesystem::path& path) {
    Png png;
    unsigned char* pixels =
        stbi_load(path.string().c_str(), &png.width, &png.height, &png.channels, 3);
    if (!pixels) {
        return png;
    }
    for (int i = 0; i < png.width * png.height; ++i) {
        png.rgb.push_back((pixels[3 * i] << 16) | (pixels[3 * i + 1] << 8) | pixels[3 * i + 2]);
    }
    stbi_image_free(pixels);
    return png;
}

} // namespace kxtest
