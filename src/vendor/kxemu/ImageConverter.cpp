// Image to desktop raster: the pixels are read through Image::getRGB, so the raster holds
// exactly what the game would read back from the image.
#include "vendor/kxemu/ImageConverter.h"

#include "midp/lcdui/Image.h"

#include <algorithm>

namespace kxemu {

std::shared_ptr<platform::Surface>
ImageConverter::convertImage(const std::shared_ptr<javax::microedition::lcdui::Image>& img) {
    if (!img) {
        throw java::lang::NullPointerException("ImageConverter.convertImage: image is null");
    }
    const jint width = img->getWidth();
    const jint height = img->getHeight();
    auto raster = std::make_shared<platform::Surface>(width, height);
    if (width <= 0 || height <= 0) {
        return raster;
    }
    java::lang::Array<jint> pixels(width * height);
    img->getRGB(pixels, RGB_DATA_ARRAY_FIRST_PIXEL_INDEX, width, IMAGE_OFFSET_TOP_LEFT_X,
                IMAGE_OFFSET_TOP_LEFT_Y, width, height);
    std::copy_n(reinterpret_cast<const std::uint32_t*>(pixels.data()), pixels.length(),
                raster->pixels());
    return raster;
}

} // namespace kxemu
