// TextureImage2D: one level's bytes, copied in.
// A level without bytes is a fault of the texture code, hence an internal error.
#include "m3g/TextureImage2D.h"

#include "java/lang/Exceptions.h"

namespace javax::microedition::m3g {

void TextureImage2D::setImage(const std::uint8_t* pixels, std::size_t size) {
    if (pixels == nullptr) {
        throw java::lang::InternalError("null pixels!");
    }
    m_pixels.assign(pixels, pixels + size);
}

} // namespace javax::microedition::m3g
