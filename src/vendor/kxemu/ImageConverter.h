// kxemu::ImageConverter: copies an Image into a new desktop raster, for host code that wants a
// picture's pixels as a plain ARGB surface.
#pragma once

#include "java/lang.h"
#include "platform/raster/Surface.h"

#include <memory>

namespace javax::microedition::lcdui {
class Image;
}

namespace kxemu {

class ImageConverter {
public:
    static constexpr jint IMAGE_OFFSET_TOP_LEFT_X = 0;
    static constexpr jint IMAGE_OFFSET_TOP_LEFT_Y = 0;
    static constexpr jint RGB_DATA_ARRAY_FIRST_PIXEL_INDEX = 0;

    ImageConverter() = delete;

    // A new width x height ARGB raster holding the image's pixels as Image::getRGB delivers
    // them. Throws NullPointerException for a null image.
    static std::shared_ptr<platform::Surface>
    convertImage(const std::shared_ptr<javax::microedition::lcdui::Image>& img);
};

} // namespace kxemu
