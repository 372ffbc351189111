// PNG pictures as Image2D objects for the writer tool: decoded through the host's own image
// decoder, RGBA when any pixel is not opaque, else RGB, and each file made once so a picture
// that several materials use is written once.
#pragma once

#include "m3g/Image2D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace kxemu::m3gwrite {

class ImageLibrary {
public:
    // The image of the PNG file at `path`. Throws ToolError naming the file when it cannot
    // be read or decoded.
    std::shared_ptr<javax::microedition::m3g::Image2D> fromFile(const std::string& path);
    // The image of PNG bytes held elsewhere (a picture inside a model file); `key` names them
    // in messages and for sharing.
    std::shared_ptr<javax::microedition::m3g::Image2D> fromBytes(const std::string& key,
                                                                 std::span<const std::uint8_t> png);

private:
    std::map<std::string, std::shared_ptr<javax::microedition::m3g::Image2D>> m_images;
};

// Whether a texture image has sides the 3D API takes (powers of two).
bool isTextureSized(const javax::microedition::m3g::Image2D& image);

} // namespace kxemu::m3gwrite
