// com.nokia.mid.ui.DirectGraphics: Nokia's drawing extensions to a MIDP Graphics (manipulated
// images, polygons and triangles in an ARGB colour, raw pixel access). Obtained from
// DirectUtils::getDirectGraphics; the constants are Nokia's published values.
#pragma once

#include "java/lang.h"

#include <memory>

namespace javax::microedition::lcdui {
class Image;
}

namespace com::nokia::mid::ui {

// An interface with no state of its own: DirectUtils::getDirectGraphics builds the host's
// implementation and hands it out through this type. A pure virtual added here must also be
// implemented in kxemu::DirectGraphicsImpl, or the make_shared there no longer compiles.
class DirectGraphics {
public:
    // Image manipulations: a flip, a counter-clockwise rotation, or flips ORed with one.
    static constexpr jint FLIP_HORIZONTAL = 8192;
    // The flips are single bits (1 << 13 and 1 << 14) above any rotation value, so they combine
    // without overlap: FLIP_VERTICAL | ROTATE_90 is 16474 and splits back into 16384 and 90.
    // Rotations are plain degrees, not bits: ROTATE_90 | ROTATE_180 gives 254, which is no
    // rotation, so at most one may be ORed in.
    static constexpr jint FLIP_VERTICAL = 16384;
    static constexpr jint ROTATE_90 = 90;
    static constexpr jint ROTATE_180 = 180;
    static constexpr jint ROTATE_270 = 270;

    // Pixel formats of drawPixels and getPixels.
    static constexpr jint TYPE_BYTE_1_GRAY = 1;
    // Differs from TYPE_BYTE_1_GRAY by the sign alone, so a format must be compared as a signed
    // value.
    static constexpr jint TYPE_BYTE_1_GRAY_VERTICAL = -1;
    static constexpr jint TYPE_BYTE_2_GRAY = 2;
    static constexpr jint TYPE_BYTE_4_GRAY = 4;
    static constexpr jint TYPE_BYTE_8_GRAY = 8;
    static constexpr jint TYPE_BYTE_332_RGB = 332;
    // The digits are bits per component and the prefix names the array element: 4444 fills 16 bits
    // of a jshort, 444 only 12. Since jshort is signed, a pixel such as 0xF800 widens to
    // 0xFFFFF800 and needs masking with 0xFFFF before its components are shifted out.
    static constexpr jint TYPE_USHORT_4444_ARGB = 4444;
    static constexpr jint TYPE_USHORT_444_RGB = 444;
    static constexpr jint TYPE_USHORT_555_RGB = 555;
    static constexpr jint TYPE_USHORT_1555_ARGB = 1555;
    static constexpr jint TYPE_USHORT_565_RGB = 565;
    static constexpr jint TYPE_INT_888_RGB = 888;
    static constexpr jint TYPE_INT_8888_ARGB = 8888;

    virtual ~DirectGraphics() = default;

    virtual void drawImage(const std::shared_ptr<javax::microedition::lcdui::Image>& img, jint x,
                           jint y, jint anchor, jint manipulation) = 0;
    // The byte formats carry no alpha bits, hence a separate mask array; the jint and jshort
    // overloads take a flag instead.
    virtual void drawPixels(const java::lang::Array<jbyte>& pixels,
                            const java::lang::Array<jbyte>& transparencyMask, jint offset,
                            jint scanlength, jint x, jint y, jint width, jint height,
                            jint manipulation, jint format) = 0;
    virtual void drawPixels(const java::lang::Array<jint>& pixels, bool transparency, jint offset,
                            jint scanlength, jint x, jint y, jint width, jint height,
                            jint manipulation, jint format) = 0;
    virtual void drawPixels(const java::lang::Array<jshort>& pixels, bool transparency, jint offset,
                            jint scanlength, jint x, jint y, jint width, jint height,
                            jint manipulation, jint format) = 0;
    // Each array has its own start, so one array can serve for both: with four x values followed
    // by four y values, pass it twice with offsets 0 and 4 and nPoints 4.
    virtual void drawPolygon(const java::lang::Array<jint>& xPoints, jint xOffset,
                             const java::lang::Array<jint>& yPoints, jint yOffset, jint nPoints,
                             jint argbColor) = 0;
    virtual void drawTriangle(jint x1, jint y1, jint x2, jint y2, jint x3, jint y3,
                              jint argbColor) = 0;
    virtual void fillPolygon(const java::lang::Array<jint>& xPoints, jint xOffset,
                             const java::lang::Array<jint>& yPoints, jint yOffset, jint nPoints,
                             jint argbColor) = 0;
    virtual void fillTriangle(jint x1, jint y1, jint x2, jint y2, jint x3, jint y3,
                              jint argbColor) = 0;
    virtual jint getAlphaComponent() = 0;
    virtual jint getNativePixelFormat() = 0;
    // The arrays are the output despite the const reference, which covers the array handle and not
    // its elements.
    virtual void getPixels(const java::lang::Array<jbyte>& pixels,
                           const java::lang::Array<jbyte>& transparencyMask, jint offset,
                           jint scanlength, jint x, jint y, jint width, jint height,
                           jint format) = 0;
    virtual void getPixels(const java::lang::Array<jint>& pixels, jint offset, jint scanlength,
                           jint x, jint y, jint width, jint height, jint format) = 0;
    virtual void getPixels(const java::lang::Array<jshort>& pixels, jint offset, jint scanlength,
                           jint x, jint y, jint width, jint height, jint format) = 0;
    // Alpha is the top byte: 0x80FF0000 is half-transparent red, while a plain 0xFF0000 has alpha
    // 0.
    virtual void setARGBColor(jint argbColor) = 0;
};

} // namespace com::nokia::mid::ui
