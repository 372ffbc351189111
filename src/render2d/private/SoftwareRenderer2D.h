// The software side of Renderer2D: every call goes to a raster drawing context on a Surface
// (an image's pixels or the screen buffer).
#pragma once

#include "platform/raster/DrawContext.h"
#include "render2d/Renderer2D.h"

namespace kxemu::render2d {

// Every drawing call is forwarded unchanged to one DrawContext, so colour, translation and clip
// set through one method apply to every later call, including drawing that others do through
// raster() or drawWithRaster().
class SoftwareRenderer2D final : public Renderer2D {
public:
    // A renderer that draws nothing (no target).
    SoftwareRenderer2D() = default;
    // Draws into `target` (not owned; it must outlive the renderer): clip = whole target.
    explicit SoftwareRenderer2D(platform::Surface* target) : m_context(target) {}

    void setColor(std::uint32_t argb) override { m_context.setColor(argb); }
    void translate(int dx, int dy) override { m_context.translate(dx, dy); }
    void setClip(int x, int y, int width, int height) override {
        m_context.setClip(x, y, width, height);
    }
    void clipRect(int x, int y, int width, int height) override {
        m_context.clipRect(x, y, width, height);
    }
    void fillRect(int x, int y, int width, int height) override {
        m_context.fillRect(x, y, width, height);
    }
    void drawRect(int x, int y, int width, int height) override {
        m_context.drawRect(x, y, width, height);
    }
    void drawLine(int x1, int y1, int x2, int y2) override { m_context.drawLine(x1, y1, x2, y2); }
    void fillArc(int x, int y, int width, int height, int startAngle, int arcAngle) override {
        m_context.fillArc(x, y, width, height, startAngle, arcAngle);
    }
    void drawArc(int x, int y, int width, int height, int startAngle, int arcAngle) override {
        m_context.drawArc(x, y, width, height, startAngle, arcAngle);
    }
    void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override {
        m_context.fillRoundRect(x, y, width, height, arcWidth, arcHeight);
    }
    void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override {
        m_context.drawRoundRect(x, y, width, height, arcWidth, arcHeight);
    }
    void fillPolygon(const int* xs, const int* ys, int count) override {
        m_context.fillPolygon(xs, ys, count);
    }
    void drawImage(const platform::PixelView& src, int x, int y,
                   platform::AlphaMode mode) override {
        m_context.drawImage(src, x, y, mode);
    }
    void drawRegion(const platform::PixelView& src, int sx, int sy, int width, int height,
                    platform::Orientation orientation, int x, int y) override {
        m_context.drawRegion(src, sx, sy, width, height, orientation, x, y);
    }
    // Unlike the two image calls above, this form carries no AlphaMode, so how source alpha is
    // treated is left to the context.
    void drawImage(const platform::PixelView& src, int dx1, int dy1, int dx2, int dy2, int sx1,
                   int sy1, int sx2, int sy2) override {
        m_context.drawImage(src, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2);
    }
    // The four bounds are ignored because the context already draws straight on the target. The
    // callback runs once, before this returns, on the shared context itself: a colour or clip it
    // changes stays changed unless it puts it back.
    void drawWithRaster(int, int, int, int,
                        const std::function<void(platform::DrawContext&)>& draw) override {
        draw(m_context);
    }
    // Never null, even for a renderer made without a target, so a caller that tests for null, as
    // DirectGraphicsImpl does, takes its direct path here. The pointer leads into this object and
    // must not be used after the renderer is gone.
    platform::DrawContext* raster() override { return &m_context; }

private:
    // Held by value, so its drawing state lives exactly as long as the renderer.
    platform::DrawContext m_context;
};

} // namespace kxemu::render2d
