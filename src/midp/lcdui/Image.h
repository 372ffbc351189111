// MIDP Image: immutable decoded pictures, mutable pictures the game draws into, and pictures
// built from ARGB arrays.
#pragma once

#include "java/lang.h"
#include "platform/raster/Surface.h"

#include <memory>

namespace javax::microedition::lcdui {

class Graphics;

class Image : public std::enable_shared_from_this<Image> {
public:
    // A mutable image filled white.
    static std::shared_ptr<Image> createImage(jint width, jint height);
    // A mutable image filled with `argb`.
    static std::shared_ptr<Image> createImage(jint width, jint height, jint argb);

    jint getWidth() const;
    jint getHeight() const;
    bool isMutable() const { return m_isMutable; }
    std::shared_ptr<Graphics> getGraphics();

    // The ARGB raster the image draws into (mutable and RGB images), or null.
    kxemu::platform::Surface* emuRaster() { return m_buffImage.get(); }
    // The pixels to draw this image from: the decoded picture if there is one, else the
    // raster; null for an image without pixels.
    const kxemu::platform::Surface* emuPixels() const { return m_buffImage.get(); }

private:
    std::unique_ptr<kxemu::platform::Surface> m_buffImage;
    std::shared_ptr<Graphics> m_graphics;
    bool m_isMutable = false;
};

} // namespace javax::microedition::lcdui
