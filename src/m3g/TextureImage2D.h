// TextureImage2D: the bytes of one mipmap level of a texture, kept between uploads so the
// lower levels are only rebuilt when the image changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace javax::microedition::m3g {

class TextureImage2D {
public:
    // InternalError "null pixels!" without bytes.
    TextureImage2D(const std::uint8_t* pixels, std::size_t size) { setImage(pixels, size); }
    void setImage(const std::uint8_t* pixels, std::size_t size);
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    std::vector<std::uint8_t>& pixels() { return m_pixels; }

private:
    std::vector<std::uint8_t> m_pixels;
};

} // namespace javax::microedition::m3g
