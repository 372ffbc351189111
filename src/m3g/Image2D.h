// Image2D: the pixels of a texture or background, as bytes of 1 to 4 components, optionally
// palettised, mutable or not; dirty until read so textures know when to upload again.
#pragma once

#include "m3g/Object3D.h"

#include <cstdint>

namespace javax::microedition::lcdui {
class Image;
}

namespace javax::microedition::m3g {

class Image2D : public Object3D {
public:
    static constexpr jint ALPHA = 96;
    static constexpr jint LUMINANCE = 97;
    static constexpr jint LUMINANCE_ALPHA = 98;
    static constexpr jint RGB = 99;
    static constexpr jint RGBA = 100;

    // Mutable, filled with 0xFF bytes.
    Image2D(jint format, jint width, jint height);
    // Immutable copy of width × height × components bytes.
    Image2D(jint format, jint width, jint height, const java::lang::Array<jbyte>& image);
    // Immutable, palettised: one index byte per pixel into the palette's entries.
    Image2D(jint format, jint width, jint height, const java::lang::Array<jbyte>& indices,
            const java::lang::Array<jbyte>& palette);
    // Immutable, converted from an lcdui image.
    Image2D(jint format, const std::shared_ptr<javax::microedition::lcdui::Image>& image);

    // Copies a rectangle of rows into a mutable image.
    void set(jint x, jint y, jint width, jint height, const java::lang::Array<jbyte>& image);
    jint getFormat() const { return m_format; }
    // The OpenGL pixel format of the stored texels (GL_ALPHA ... GL_RGBA).
    std::uint32_t emuGLFormat() const;
    jint getWidth() const { return m_width; }
    jint getHeight() const { return m_height; }
    bool isMutable() const { return m_mutable; }
    // The stored pixels as given: palette indices when the image has a palette, else the
    // pixels themselves; and the palette (empty without one).
    const std::vector<std::uint8_t>& getStoredPixels() const { return m_pixels; }
    const std::vector<std::uint8_t>& getPalette() const { return m_palette; }

    // Host side.
    jint getNumComponents() const { return m_components; }
    bool isDirty() const { return m_dirty; }
    void setDirty() { m_dirty = true; }
    // The bytes to upload, palette expanded; clears the dirty flag.
    const std::vector<std::uint8_t>& getImage();
    // The texels of a mutable image, top row first, for a renderer that draws into it; marks
    // the image changed.
    std::vector<std::uint8_t>& emuDrawnPixels() {
        m_dirty = true;
        return m_pixels;
    }

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    jint m_format;
    jint m_width;
    jint m_height;
    jint m_components;
    bool m_mutable = false;
    bool m_dirty = true;
    std::vector<std::uint8_t> m_pixels;
    std::vector<std::uint8_t> m_palette; // empty unless palettised
    bool m_palettised = false;
    std::vector<std::uint8_t> m_cleanImage;

    Image2D(jint format, jint width, jint height, bool isMutable);
};

} // namespace javax::microedition::m3g
