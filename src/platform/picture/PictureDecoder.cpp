#include "platform/picture/private/PictureDecoder.h"

#include <climits>

// stb_image, compiled here only, for the formats phone games ship. Its symbols stay private
// to this file so no other copy in the program can clash with them.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#include <stb_image.h>

namespace kxemu::platform {

namespace {

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

void setError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

} // namespace

// stb_image leaks a 16-bit picture's pixels when it cannot allocate their 8-bit copy (out of
// memory only); the analyser follows every path of this function into that code in stb_image.h.
// The suppression covers that one check for this function only.
// NOLINTBEGIN(clang-analyzer-unix.Malloc)
std::shared_ptr<Surface> PictureDecoder::decode(const std::uint8_t* bytes, std::size_t size,
                                                std::string* error) {
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        setError(error, "no picture data");
        return nullptr;
    }
    const int length = static_cast<int>(size);
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) {
        setError(error, stbi_failure_reason());
        return nullptr;
    }
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > MAX_PIXELS) {
        setError(error, "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                            " pixels is too large");
        return nullptr;
    }
    std::unique_ptr<stbi_uc, StbFree> rgba(
        stbi_load_from_memory(bytes, length, &width, &height, &channels, 4));
    if (!rgba) {
        setError(error, stbi_failure_reason());
        return nullptr;
    }
    auto picture = std::make_shared<Surface>(width, height);
    const stbi_uc* p = rgba.get();
    std::uint32_t* out = picture->pixels();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        out[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                 (std::uint32_t{p[1]} << 8) | p[2];
    }
    return picture;
}
// NOLINTEND(clang-analyzer-unix.Malloc)

} // namespace kxemu::platform
