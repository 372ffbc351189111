#include "midp/lcdui/Image.h"

#include "midp/lcdui/Graphics.h"

namespace javax::microedition::lcdui {

std::shared_ptr<Image> Image::createImage(jint width, jint height) {
    return createImage(width, height, static_cast<jint>(0xFFFFFFFF));
}

std::shared_ptr<Image> Image::createImage(jint width, jint height, jint argb) {
    if (width <= 0 || height <= 0) {
        throw java::lang::IllegalArgumentException("image size " +
                                                   java::lang::String::valueOf(width) + "x" +
                                                   java::lang::String::valueOf(height));
    }
    auto image = std::make_shared<Image>();
    image->m_buffImage =
        std::make_unique<kxemu::platform::Surface>(width, height, static_cast<std::uint32_t>(argb));
    image->m_isMutable = true;
    image->m_graphics = std::make_shared<Graphics>(image->m_buffImage.get());
    return image;
}

jint Image::getWidth() const {
    return m_buffImage ? m_buffImage->width() : 0;
}
jint Image::getHeight() const {
    return m_buffImage ? m_buffImage->height() : 0;
}

std::shared_ptr<Graphics> Image::getGraphics() {
    return m_graphics;
}

} // namespace javax::microedition::lcdui
