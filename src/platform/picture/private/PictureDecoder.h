// The platform's picture decoder: PNG, JPEG, GIF (first frame) and BMP files into ARGB
// rasters. The host's own PNG decoder comes first; this one takes what it refuses (other
// formats, and PNG features such as interlacing, 16-bit or low-depth samples and split
// image data).
#pragma once

#include "platform/raster/Surface.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kxemu::platform {

class PictureDecoder {
public:
    // The decoded picture (non-premultiplied 0xAARRGGBB), or null with `error` (when given)
    // saying why. Pictures over `MAX_PIXELS` are refused before their pixels are allocated.
    static std::shared_ptr<Surface> decode(const std::uint8_t* bytes, std::size_t size,
                                           std::string* error = nullptr);

    static constexpr long long MAX_PIXELS = 64LL * 1024 * 1024;
};

} // namespace kxemu::platform
