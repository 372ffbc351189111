// kxemu::DirectGraphicsImpl: Nokia's DirectGraphics drawn in software through the drawing
// context of one MIDP Graphics, that is, into that Graphics' raster, or in OpenGL mode into the
// screen renderer's picture layer, so it shows in both modes. Raw pixel access is logged and
// not performed.
#pragma once

#include "platform/raster/DrawContext.h"
#include "render2d/Renderer2D.h"
#include "vendor/nokia/ui/DirectGraphics.h"

#include <functional>
#include <memory>

namespace javax::microedition::lcdui {
class Graphics;
}

namespace kxemu {

class DirectGraphicsImpl : public com::nokia::mid::ui::DirectGraphics {
public:
    // Draws with g's current drawing context, taken now. Throws NullPointerException for a
    // null g.
    explicit DirectGraphicsImpl(std::shared_ptr<javax::microedition::lcdui::Graphics> g);

    // The image's top-left corner goes to (x, y) whatever the anchor says. The manipulation's
    // flips are applied first, then its counter-clockwise rotation; a value that is not a
    // combination of the flips with 0, 90, 180 or 270 draws the image unchanged. Throws
    // NullPointerException for a null image.
    void drawImage(const std::shared_ptr<javax::microedition::lcdui::Image>& img, jint x, jint y,
                   jint anchor, jint manipulation) override;
    // The three pixel-array forms only log.
    void drawPixels(const java::lang::Array<jbyte>& pixels,
                    const java::lang::Array<jbyte>& transparencyMask, jint offset, jint scanlength,
                    jint x, jint y, jint width, jint height, jint manipulation,
                    jint format) override;
    void drawPixels(const java::lang::Array<jint>& pixels, bool transparency, jint offset,
                    jint scanlength, jint x, jint y, jint width, jint height, jint manipulation,
                    jint format) override;
    void drawPixels(const java::lang::Array<jshort>& pixels, bool transparency, jint offset,
                    jint scanlength, jint x, jint y, jint width, jint height, jint manipulation,
                    jint format) override;
    // Shapes in argbColor with its alpha; the context's colour is put back afterwards. The
    // polygon forms throw NullPointerException for a null array and
    // ArrayIndexOutOfBoundsException when nPoints values from an offset leave its array.
    void drawPolygon(const java::lang::Array<jint>& xPoints, jint xOffset,
                     const java::lang::Array<jint>& yPoints, jint yOffset, jint nPoints,
                     jint argbColor) override;
    void drawTriangle(jint x1, jint y1, jint x2, jint y2, jint x3, jint y3,
                      jint argbColor) override;
    void fillPolygon(const java::lang::Array<jint>& xPoints, jint xOffset,
                     const java::lang::Array<jint>& yPoints, jint yOffset, jint nPoints,
                     jint argbColor) override;
    void fillTriangle(jint x1, jint y1, jint x2, jint y2, jint x3, jint y3,
                      jint argbColor) override;
    // The alpha (0..255) of the drawing context's colour.
    jint getAlphaComponent() override;
    // Logs and returns 0.
    jint getNativePixelFormat() override;
    // The three forms only log; the array is left as it was.
    void getPixels(const java::lang::Array<jbyte>& pixels,
                   const java::lang::Array<jbyte>& transparencyMask, jint offset, jint scanlength,
                   jint x, jint y, jint width, jint height, jint format) override;
    void getPixels(const java::lang::Array<jint>& pixels, jint offset, jint scanlength, jint x,
                   jint y, jint width, jint height, jint format) override;
    void getPixels(const java::lang::Array<jshort>& pixels, jint offset, jint scanlength, jint x,
                   jint y, jint width, jint height, jint format) override;
    // The drawing context's colour with its alpha; the Graphics' recorded colour (getColor)
    // stays as it was.
    void setARGBColor(jint argbColor) override;

private:
    enum class Shape { Outline, Filled };

    std::shared_ptr<javax::microedition::lcdui::Graphics> gfx;
    // The renderer the Graphics drew with when this was made, and its raster context (null
    // when the Graphics draws with OpenGL).
    std::shared_ptr<render2d::Renderer2D> m_renderer;
    platform::DrawContext* sg = nullptr;

    void drawPolygonPoints(const java::lang::Array<jint>& xPoints, jint xOffset,
                           const java::lang::Array<jint>& yPoints, jint yOffset, jint nPoints,
                           jint argbColor, Shape shape);
    void drawPoints(const jint* xs, const jint* ys, jint count, jint argbColor, Shape shape);
    // Runs `draw` on the raster context, or without one on the renderer's own raster for the
    // rectangle (left, top)-(right, bottom) that the drawing stays inside.
    void drawOnTarget(long long left, long long top, long long right, long long bottom,
                      const std::function<void(platform::DrawContext&)>& draw);
};

} // namespace kxemu
