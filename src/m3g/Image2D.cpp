// Image2D's constructors, rectangle updates and palette expansion.
// Luminance from an lcdui image is the integer mean of red, green and blue.
#include "m3g/Image2D.h"

#include "midp/lcdui/Image.h"
#include "platform/gl/private/GlApi.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::Array;
using java::lang::IllegalArgumentException;
using java::lang::String;

namespace {

// The result is also the number of bytes per pixel. Constructors reach this through their
// initialiser list, so an unknown format throws before the size is looked at.
jint componentsOf(jint format) {
    switch (format) {
    case Image2D::ALPHA:
    case Image2D::LUMINANCE:
        return 1;
    case Image2D::LUMINANCE_ALPHA:
        return 2;
    case Image2D::RGB:
        return 3;
    case Image2D::RGBA:
        return 4;
    default:
        throw IllegalArgumentException("image format " + String::valueOf(format));
    }
}

// The needed size is 64-bit so that a large image's byte count is compared without wrapping.
// Surplus bytes are accepted, and the callers do not read them.
void requireBytes(const Array<jbyte>& bytes, std::int64_t needed) {
    if (bytes.isNull()) {
        throw java::lang::NullPointerException("image bytes are null");
    }
    if (bytes.length() < needed) {
        throw IllegalArgumentException("image needs " +
                                       String::valueOf(static_cast<jlong>(needed)) +
                                       " bytes, got " + String::valueOf(bytes.length()));
    }
}

// The converting constructor reads the image's size in its initialiser list, before its body could
// test for null, so the test is done inside that expression.
const javax::microedition::lcdui::Image&
requireImage(const std::shared_ptr<javax::microedition::lcdui::Image>& image) {
    if (!image) {
        throw java::lang::NullPointerException("image is null");
    }
    return *image;
}

} // namespace

// The other constructors and createClone go through here for the format and size checks. It leaves
// the pixel store empty, and the caller must fill it.
Image2D::Image2D(jint format, jint width, jint height, bool isMutable)
    : m_format(format), m_width(width), m_height(height), m_components(componentsOf(format)),
      m_mutable(isMutable) {
    if (width <= 0 || height <= 0) {
        throw IllegalArgumentException("image size " + String::valueOf(width) + " x " +
                                       String::valueOf(height));
    }
}

Image2D::Image2D(jint format, jint width, jint height) : Image2D(format, width, height, true) {
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                        static_cast<std::size_t>(m_components),
                    0xFF);
}

Image2D::Image2D(jint format, jint width, jint height, const Array<jbyte>& image)
    : Image2D(format, width, height, false) {
    // Starting the product from a 64-bit value keeps all of it 64-bit: 30000 × 30000 × 4 is
    // 3,600,000,000, which does not fit a jint.
    const std::int64_t size = std::int64_t{width} * height * m_components;
    requireBytes(image, size);
    m_pixels.assign(image.data(), image.data() + size);
}

Image2D::Image2D(jint format, jint width, jint height, const Array<jbyte>& indices,
                 const Array<jbyte>& palette)
    : Image2D(format, width, height, false) {
    const std::int64_t size = std::int64_t{width} * height;
    requireBytes(indices, size);
    if (palette.isNull()) {
        throw java::lang::NullPointerException("palette is null");
    }
    // An index byte can name 256 entries, so an RGB palette is full at 768 bytes. A shorter one
    // must hold whole entries: 9 bytes make three, 10 bytes throw. A longer one is cut to 768
    // whatever its length.
    const jint fullPalette = 256 * m_components;
    if (palette.length() < fullPalette && palette.length() % m_components != 0) {
        throw IllegalArgumentException("palette length " + String::valueOf(palette.length()) +
                                       " is not a multiple of " + String::valueOf(m_components));
    }
    m_pixels.assign(indices.data(), indices.data() + size);
    m_palette.assign(palette.data(), palette.data() + std::min(palette.length(), fullPalette));
    // A flag is needed because a palette of length zero passes the checks, so an empty m_palette
    // does not prove that the pixels are plain.
    m_palettised = true;
}

Image2D::Image2D(jint format, const std::shared_ptr<javax::microedition::lcdui::Image>& image)
    : Image2D(format, requireImage(image).getWidth(), requireImage(image).getHeight(), false) {
    Array<jint> argb(m_width * m_height);
    // The row length passed is m_width, so the rows arrive without gaps and one loop can walk all
    // the pixels.
    image->getRGB(argb, 0, m_width, 0, 0, m_width, m_height);
    m_pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) *
                    static_cast<std::size_t>(m_components));
    std::uint8_t* out = m_pixels.data();
    for (jint pixel : argb) {
        const auto p = static_cast<std::uint32_t>(pixel);
        const auto r = static_cast<std::uint8_t>(p >> 16);
        const auto g = static_cast<std::uint8_t>(p >> 8);
        const auto b = static_cast<std::uint8_t>(p);
        const auto a = static_cast<std::uint8_t>(p >> 24);
        // The sum is computed as an int and cannot overflow a byte. For the pixel 0x80FF8000, red
        // 255, green 128 and blue 0 give 383 / 3 = 127, and LUMINANCE_ALPHA stores 127, 128.
        const auto luminance = static_cast<std::uint8_t>((r + g + b) / 3);
        // Each case must write exactly as many bytes as componentsOf returns for its format, since
        // the buffer was sized from that and the pointer is not checked.
        switch (m_format) {
        case RGBA:
            *out++ = r;
            *out++ = g;
            *out++ = b;
            *out++ = a;
            break;
        case RGB:
            *out++ = r;
            *out++ = g;
            *out++ = b;
            break;
        case LUMINANCE_ALPHA:
            *out++ = luminance;
            *out++ = a;
            break;
        default: // LUMINANCE, and ALPHA, which takes the luminance too
            *out++ = luminance;
            break;
        }
    }
}

// The checks all come before the first copy, so a refused call leaves the pixels as they were.
void Image2D::set(jint x, jint y, jint width, jint height, const Array<jbyte>& image) {
    if (!m_mutable) {
        throw java::lang::IllegalStateException("image is immutable");
    }
    if (image.isNull()) {
        throw java::lang::NullPointerException("image bytes are null");
    }
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > m_width ||
        y + height > m_height || image.length() < width * height * m_components) {
        throw IllegalArgumentException("rectangle outside the image or too few bytes");
    }
    const std::size_t row = static_cast<std::size_t>(width * m_components);
    for (jint r = 0; r < height; ++r) {
        // Source rows are packed at the rectangle's width, while destination rows are m_width
        // apart. In an RGB image 4 pixels wide, a rectangle at x = 1, y = 2 starts at byte (2 × 4
        // + 1) × 3 = 27.
        std::copy_n(image.data() + r * width * m_components, row,
                    m_pixels.data() + ((y + r) * m_width + x) * m_components);
    }
    m_dirty = true;
}

// The result is a reference to the image's own storage, not a copy, so later changes to the image
// show through it.
const std::vector<std::uint8_t>& Image2D::getImage() {
    if (!m_palettised) {
        m_dirty = false;
        return m_pixels;
    }
    // The expansion is kept between calls and rebuilt only when the image is dirty or has not been
    // expanded yet.
    if (m_dirty || m_cleanImage.empty()) {
        const auto components = static_cast<std::size_t>(m_components);
        m_cleanImage.assign(m_pixels.size() * components, 0);
        for (std::size_t i = 0; i < m_pixels.size(); ++i) {
            const std::size_t entry = m_pixels[i] * components;
            // With RGB, index 5 reads bytes 15 to 17 of the palette. An index past the end of a
            // short palette is skipped and its pixel keeps the zeros from assign: with three
            // entries, index 3 would need 12 bytes out of 9.
            if (entry + components <= m_palette.size()) {
                std::copy_n(m_palette.data() + entry, components,
                            m_cleanImage.data() + i * components);
            }
        }
    }
    m_dirty = false;
    return m_cleanImage;
}

std::shared_ptr<Object3D> Image2D::createClone() const {
    // The constructor is private, out of reach of make_shared, hence the plain new. The expanded
    // pixels are not copied, because the clone can build its own from the indices and palette.
    auto clone = std::shared_ptr<Image2D>(new Image2D(m_format, m_width, m_height, m_mutable));
    clone->copy(*this);
    clone->m_pixels = m_pixels;
    clone->m_palette = m_palette;
    clone->m_palettised = m_palettised;
    return clone;
}

std::uint32_t Image2D::emuGLFormat() const {
    switch (m_format) {
    case ALPHA:
        return GL_ALPHA;
    case LUMINANCE:
        return GL_LUMINANCE;
    case LUMINANCE_ALPHA:
        return GL_LUMINANCE_ALPHA;
    case RGBA:
        return GL_RGBA;
    // Only RGB arrives here, since the constructor refuses formats outside the five.
    default:
        return GL_RGB;
    }
}

} // namespace javax::microedition::m3g
