// MIDP Image: immutable decoded pictures, mutable pictures the game draws into, and pictures
// built from ARGB arrays. An image holds up to two software representations: the decoded
// picture (`image`) and an ARGB raster (`buffImage`) that mutable and RGB images draw into.
//
// Resource names: a leading "/" is removed, and every name is looked up from the root of the
// game's packaged resources, so "/img/a.png" and "img/a.png" find the same picture.
#pragma once

#include "java/io/InputStream.h"
#include "java/lang.h"
#include "platform/raster/Surface.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace javax::microedition::lcdui {

class Graphics;

class Image : public std::enable_shared_from_this<Image> {
public:
    // An image without any representation (width and height 0).
    Image() = default;

    // ---- Creation -------------------------------------------------------------------------
    // A mutable image filled white.
    static std::shared_ptr<Image> createImage(jint width, jint height);
    // A mutable image filled with `argb` through its Graphics (so as an opaque colour).
    static std::shared_ptr<Image> createImage(jint width, jint height, jint argb);
    // The picture in the game resource `name`. Throws IOException when the resource is
    // missing or cannot be decoded.
    static std::shared_ptr<Image> createImage(const java::lang::String& name);
    // The picture in data[offset .. offset + length). Throws IllegalArgumentException when it
    // cannot be decoded, ArrayIndexOutOfBoundsException for a range outside the array.
    static std::shared_ptr<Image> createImage(const java::lang::Array<jbyte>& data, jint offset,
                                              jint length);
    // The picture in the rest of `stream`. Throws IOException when it cannot be decoded.
    static std::shared_ptr<Image> createImage(const std::shared_ptr<java::io::InputStream>& stream);
    // An immutable copy of the source's pixels.
    static std::shared_ptr<Image> createImage(const std::shared_ptr<Image>& source);
    // Not supported by the host: always null. With KX_COMPLETE_MIDP: an immutable copy of the
    // region turned by `transform` (a Sprite TRANS_ value); throws NullPointerException for a
    // null source, IllegalArgumentException for an empty region, one that leaves the source or
    // an unknown transform.
    static std::shared_ptr<Image> createImage(const std::shared_ptr<Image>& source, jint x, jint y,
                                              jint width, jint height, jint transform);
    // An immutable image of the first width x height values of `rgb`; without processAlpha
    // every pixel is made opaque.
    static std::shared_ptr<Image> createRGBImage(const java::lang::Array<jint>& rgb, jint width,
                                                 jint height, bool processAlpha);

    // ---- Host side ------------------------------------------------------------------------
    // Wraps a picture the host decoded itself; a null picture gives an image without pixels.
    static std::shared_ptr<Image> createImage(std::shared_ptr<kxemu::platform::Surface> picture);
    // Like createImage(data, offset, length) without log or raster copy; null when the bytes
    // do not decode.
    static std::shared_ptr<Image> internalCreateImage(const java::lang::Array<jbyte>& data,
                                                      jint offset, jint length);
    // The decoding chain of every byte-based form: the host's PNG decoder, then the platform
    // picture decoder for whatever it refuses. Null when neither yields a picture.
    static std::shared_ptr<kxemu::platform::Surface> emuDecode(const std::uint8_t* bytes,
                                                               std::size_t size);
    // changePal, then emuDecode; null after "Error leyendo data Imagen" when nothing decodes
    // (the host's loadImage).
    static std::shared_ptr<kxemu::platform::Surface>
    emuLoadImage(const java::lang::Array<jbyte>& data, const java::lang::Array<jint>& from,
                 const java::lang::Array<jint>& to);

    // ---- Queries --------------------------------------------------------------------------
    jint getWidth() const;
    jint getHeight() const;
    bool isMutable() const { return m_isMutable; }
    // Mutable and RGB images: their own Graphics, given a fresh drawing context on the raster
    // (its recorded clip, colour and translation stay, but are not in effect until set
    // again). Every other image: the screen's Graphics.
    std::shared_ptr<Graphics> getGraphics();
    // Copies the rectangle (x, y, width, height) to rgb[offset + j * scanlength + i].
    // Throws IllegalArgumentException when the rectangle leaves the picture or |scanlength| <
    // width, ArrayIndexOutOfBoundsException when it does not fit into `rgb`.
    void getRGB(const java::lang::Array<jint>& rgb, jint offset, jint scanlength, jint x, jint y,
                jint width, jint height) const;

    // The ARGB raster the image draws into (mutable and RGB images), or null.
    kxemu::platform::Surface* emuRaster() { return m_buffImage.get(); }
    // The pixels to draw this image from: the decoded picture if there is one, else the
    // raster; null for an image without pixels.
    const kxemu::platform::Surface* emuPixels() const {
        return m_image ? m_image.get() : m_buffImage.get();
    }

private:
    std::shared_ptr<kxemu::platform::Surface> m_image;
    std::unique_ptr<kxemu::platform::Surface> m_buffImage;
    std::shared_ptr<Graphics> m_graphics;
    bool m_isMutable = false;

    static std::shared_ptr<Image> createMutable(jint width, jint height, jint argb);
    static std::shared_ptr<Image> fromBytes(const java::lang::Array<jbyte>& data, jint offset,
                                            jint length);
    void emuSetUpRaster(jint width, jint height);
};

} // namespace javax::microedition::lcdui
