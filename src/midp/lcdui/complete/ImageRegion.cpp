// Image.createImage(image, x, y, width, height, transform) of the complete MIDP 2.0 toolkit:
// an immutable copy of a turned region. Built only with KX_COMPLETE_MIDP.
#include "midp/lcdui/Image.h"

#include "core/Log.h"
#include "midp/lcdui/game/complete/FrameGeometry.h"

namespace javax::microedition::lcdui {

using java::lang::String;

// Builds the turned copy by walking the destination and asking FrameGeometry which source pixel
// belongs at each place. The source, region and transform are checked before a raster is
// allocated, so a refused call creates no image. The source is only read, and the result has its
// own pixels.
std::shared_ptr<Image> Image::createImage(const std::shared_ptr<Image>& source, jint x, jint y,
                                          jint width, jint height, jint transform) {
    kxemu::Log::println("Image.createImage(Image,i,i,i,i,i)");
    if (!source) {
        throw java::lang::NullPointerException("Image.createImage: source image is null");
    }
    const kxemu::platform::Surface* pixels = source->emuPixels();
    const jint sourceWidth = source->getWidth();
    const jint sourceHeight = source->getHeight();
    // Comparing with sourceWidth - width avoids overflow in x + width. In a source 10 wide, a
    // region 4 wide may start at x = 6 but not at 7.
    if (!pixels || width <= 0 || height <= 0 || x < 0 || y < 0 || x > sourceWidth - width ||
        y > sourceHeight - height) {
        throw java::lang::IllegalArgumentException(
            "Image.createImage: region (" + String::valueOf(x) + ", " + String::valueOf(y) + ", " +
            String::valueOf(width) + "x" + String::valueOf(height) + ") of a " +
            String::valueOf(sourceWidth) + "x" + String::valueOf(sourceHeight) + " image");
    }
    if (!game::FrameGeometry::isValidTransform(transform)) {
        throw java::lang::IllegalArgumentException(
            "Image.createImage: " + String::valueOf(transform) + " is not a transform");
    }
    const game::FrameGeometry geometry(width, height, transform);
    auto image = std::make_shared<Image>();
    // Sized from the transformed dimensions, which can differ from width and height when the
    // transform swaps the sides.
    image->emuSetUpRaster(geometry.transformedWidth(), geometry.transformedHeight());
    const kxemu::platform::PixelView from = pixels->view();
    std::uint32_t* to = image->m_buffImage->pixels();
    // Rows must be the outer loop, because `to` advances one pixel at a time through the raster.
    for (jint v = 0; v < geometry.transformedHeight(); ++v) {
        for (jint u = 0; u < geometry.transformedWidth(); ++u) {
            long long i = 0;
            long long j = 0;
            geometry.toFrame(u, v, i, j);
            *to++ = from.row(static_cast<int>(y + j))[x + i];
        }
    }
    return image;
}

} // namespace javax::microedition::lcdui
