// MIDP Graphics: the drawing context of the screen buffer and of mutable and RGB images. Every
// operation goes to a 2D renderer (`sg`): the software one on the target's raster, or the
// OpenGL one of the phone screen; the recorded clip, colour and translation are what the
// getters report.
#pragma once

#include "java/lang.h"
#include "platform/raster/Surface.h"
#include "render2d/Renderer2D.h"

#include <memory>

namespace javax::microedition::lcdui {

class Font;
class Image;

class Graphics {
public:
    static constexpr jint HCENTER = 1;
    static constexpr jint VCENTER = 2;
    static constexpr jint LEFT = 4;
    static constexpr jint RIGHT = 8;
    static constexpr jint TOP = 16;
    static constexpr jint BOTTOM = 32;
    static constexpr jint BASELINE = 64;
    static constexpr jint SOLID = 0;
    static constexpr jint DOTTED = 1;

    // A Graphics without a renderer: it records state and draws nothing until setGraphics
    // gives it one.
    Graphics();
    explicit Graphics(std::shared_ptr<kxemu::render2d::Renderer2D> renderer);
    // The Graphics of an image's raster: clip (0, 0, width, height), no translation.
    explicit Graphics(kxemu::platform::Surface* target);

    // Offset of the left edge of a w-wide object from the anchor point.
    static jint getHorizontalAnchor(jint width, jint anchor);
    // Offset of the top edge of an h-high object from the anchor point (BASELINE acts as TOP).
    static jint getVerticalAnchor(jint height, jint anchor);

    // ---- Colour, font, stroke ------------------------------------------------------------
    void setColor(jint rgb);
    // Throws IllegalArgumentException when a component is outside 0..255 (the recorded
    // colour has already changed by then).
    void setColor(jint red, jint green, jint blue);
    jint getColor() const { return emuColorRGB; }
#ifdef KX_COMPLETE_MIDP
    // Components of the current colour; the grey level is its luminance (a grey set with
    // setGrayScale reads back unchanged).
    jint getRedComponent() const;
    jint getGreenComponent() const;
    jint getBlueComponent() const;
    jint getGrayScale() const;
    jint getStrokeStyle() const {
        return m_strokeStyle;
    }
    // The screen shows 24-bit colour: the colour without its alpha byte.
    jint getDisplayColor(jint color) const;
    // setColor(value, value, value). Throws IllegalArgumentException outside 0..255.
    void setGrayScale(jint value);
    // DOTTED draws lines and rectangle outlines two pixels on, two off. Throws
    // IllegalArgumentException for a style other than SOLID or DOTTED.
    void setStrokeStyle(jint style);
#else
    jint getRedComponent() const {
        return 0;
    }
    jint getGreenComponent() const {
        return 0;
    }
    jint getBlueComponent() const {
        return 0;
    }
    jint getGrayScale() const {
        return 0;
    }
    jint getStrokeStyle() const {
        return 0;
    }
    jint getDisplayColor(jint) const {
        return 0;
    }
    void setGrayScale(jint) {}
    void setStrokeStyle(jint) {}
#endif
    // A null font selects the default font.
    void setFont(std::shared_ptr<Font> font) {
        currentFont = std::move(font);
    }
    std::shared_ptr<Font> getFont() const;

    // ---- Translation and clip -------------------------------------------------------------
    void translate(jint x, jint y);
    jint getTranslateX() const {
        return emuTranslateX;
    }
    jint getTranslateY() const {
        return emuTranslateY;
    }
    void setClip(jint x, jint y, jint width, jint height);
    // Narrows the drawing context's clip; the values the getters report stay as they were
    // (with KX_COMPLETE_MIDP they follow it).
    void clipRect(jint x, jint y, jint width, jint height);
    // The clip as last set; with KX_COMPLETE_MIDP the clip in effect, in the coordinates of
    // the current translation.
    jint getClipX() const;
    jint getClipY() const;
    jint getClipWidth() const {
        return clipWidth;
    }
    jint getClipHeight() const {
        return clipHeight;
    }

    // ---- Shapes -------------------------------------------------------------------------
    void fillRect(jint x, jint y, jint width, jint height);
    void drawLine(jint x1, jint y1, jint x2, jint y2);
    void drawRect(jint x, jint y, jint width, jint height);
    void drawArc(jint x, jint y, jint width, jint height, jint startAngle, jint arcAngle);
    void fillArc(jint x, jint y, jint width, jint height, jint startAngle, jint arcAngle);
    void drawRoundRect(jint x, jint y, jint width, jint height, jint arcWidth, jint arcHeight);
    void fillRoundRect(jint x, jint y, jint width, jint height, jint arcWidth, jint arcHeight);
    void fillTriangle(jint x1, jint y1, jint x2, jint y2, jint x3, jint y3);

    // ---- Pictures -----------------------------------------------------------------------
    // Throws NullPointerException for a null image.
    void drawImage(const std::shared_ptr<Image>& img, jint x, jint y, jint anchor);
    // The region (xSrc, ySrc, width, height) of img turned by `transform` (a Sprite TRANS_
    // value), anchored on the turned size. Throws NullPointerException for a null image.
    void drawRegion(const std::shared_ptr<Image>& img, jint xSrc, jint ySrc, jint width,
                    jint height, jint transform, jint xDest, jint yDest, jint anchor);
    // The width x height pixels rgb[offset + j * scanlength + i] at (x, y), anchors not
    // applied; alpha counts only when processAlpha. Throws NullPointerException for a null
    // array and ArrayIndexOutOfBoundsException when a row lies outside it.
    void drawRGB(const java::lang::Array<jint>& rgb, jint offset, jint scanlength, jint x, jint y,
                 jint width, jint height, bool processAlpha);
#ifdef KX_COMPLETE_MIDP
    // Copies the source rectangle so that it lands anchored at (xDest, yDest); the rectangles
    // may overlap. Throws IllegalArgumentException when the source leaves the target.
    void copyArea(jint xSrc, jint ySrc, jint width, jint height, jint xDest, jint yDest,
                  jint anchor);
#else
    void copyArea(jint, jint, jint, jint, jint, jint, jint) {}
#endif

    // ---- Text ---------------------------------------------------------------------------
    // Draws str in the current font and colour, anchored on its measured size; a null
    // string draws nothing.
    void drawString(const java::lang::String& str, jint x, jint y, jint anchor);
#ifdef KX_COMPLETE_MIDP
    // As drawString of the characters. Throw NullPointerException for null text and
    // StringIndexOutOfBoundsException for a range outside it.
    void drawSubstring(const java::lang::String& str, jint offset, jint length, jint x, jint y,
                       jint anchor);
    void drawChar(jchar character, jint x, jint y, jint anchor);
    void drawChars(const java::lang::Array<jchar>& data, jint offset, jint length, jint x, jint y,
                   jint anchor);
#else
    void drawSubstring(const java::lang::String&, jint, jint, jint, jint, jint) {}
    void drawChar(jchar, jint, jint, jint) {}
    void drawChars(const java::lang::Array<jchar>&, jint, jint, jint, jint, jint) {}
#endif

    // ---- Host access ----------------------------------------------------------------------
    std::shared_ptr<kxemu::render2d::Renderer2D> getGraphics() const {
        return sg;
    }
    void setGraphics(std::shared_ptr<kxemu::render2d::Renderer2D> renderer) {
        sg = std::move(renderer);
    }

private:
    jint clipX = 0;
    jint clipY = 0;
    jint clipWidth = 0;
    jint clipHeight = 0;
    jint emuColorRGB = 0;
    jint emuTranslateX = 0;
    jint emuTranslateY = 0;
    std::shared_ptr<kxemu::render2d::Renderer2D> sg;
    // Empty until setFont: the default font, looked up when used, so that a Graphics made
    // before the handset's fonts are loaded still draws with them.
    std::shared_ptr<Font> currentFont;
#ifdef KX_COMPLETE_MIDP
    jint m_strokeStyle = SOLID;

    void drawDottedLine(jint x1, jint y1, jint x2, jint y2);
#endif

    // Intersects the recorded clip with the untranslated rectangle.
    void narrowRecordedClip(jint x, jint y, jint width, jint height);
    void drawTransformed(const kxemu::platform::PixelView& pixels, jint xSrc, jint ySrc, jint width,
                         jint height, jint transform, jint xDest, jint yDest, jint anchor);
    void drawUnemulated(const kxemu::platform::PixelView& pixels, jint xSrc, jint ySrc, jint width,
                        jint height, jint transform, jint left, jint top, jint anchor);
};

} // namespace javax::microedition::lcdui
