// The OpenGL renderer of the phone screen: GLMaster's primitives, pictures rasterized in
// software and drawn with glDrawPixels, and the queue that carries calls to the OpenGL thread.
#include "render2d/GlRenderer2D.h"

#include "core/EmulatorState.h"
#include "core/Log.h"
#include "platform/gl/private/GlApi.h"
#include "render2d/GLMaster.h"
#include "render2d/GlThreadCalls.h"

#include <algorithm>

namespace kxemu::render2d {

namespace gl = platform::gl;

namespace {

// ORed onto a plain RGB colour to set its alpha byte: 0x123456 becomes 0xFF123456.
constexpr std::uint32_t kOpaque = 0xFF000000u;

} // namespace

// Commands go through a queue to the OpenGL thread, so what they capture has to stay valid until
// they run; here they hold values or a shared picture, never references to the caller's data.
void GlRenderer2D::submit(std::function<void()> command) {
    GlThreadCalls::post(std::move(command));
}

// Pending pixels are queued before the size change, because blit flips y against the display
// height in force when it runs.
void GlRenderer2D::resizeDisplay(int width, int height) {
    finishFrame();
    submit([width, height] { GLMaster::emuSetDisplaySize(width, height); });
}

// The colour is kept twice: m_rasterColor for shapes rasterized here, GLMaster's for fills and
// lines. The layer need not be sealed, as its pixels already carry their colour.
void GlRenderer2D::setColor(std::uint32_t argb) {
    m_rasterColor = argb;
    submit([argb] { GLMaster::setColor(static_cast<jint>(argb)); });
}

void GlRenderer2D::setGameColor(std::uint32_t rgb) {
    // GLMaster::setColor counts an alpha byte of 0 as opaque, so only the software colour needs
    // the alpha added.
    m_rasterColor = rgb | kOpaque;
    submit([rgb] { GLMaster::setColor(static_cast<jint>(rgb)); });
}

// Pixels already in the layer were clipped when drawn, so a new clip does not force a seal. The
// fields change under the mutex because drawRasterized reads them under it.
void GlRenderer2D::setClip(int x, int y, int width, int height) {
    {
        std::lock_guard lock(m_layerMutex);
        m_clipSet = true;
        m_clipX = x;
        m_clipY = y;
        m_clipWidth = width;
        m_clipHeight = height;
    }
    submit([=] { GLMaster::setClip(x, y, width, height); });
}

void GlRenderer2D::clipRect(int, int, int, int) {
    Log::printErrorLine("TODO: clipRect");
}

// Operations that GLMaster draws directly first queue the pending layer; without that, shapes
// rasterized earlier would arrive later and cover this one.
void GlRenderer2D::fillRect(int x, int y, int width, int height) {
    finishFrame();
    submit([=] { GLMaster::fillRect(x, y, width, height); });
}

void GlRenderer2D::drawRect(int x, int y, int width, int height) {
    finishFrame();
    submit([=] { GLMaster::drawRect(x, y, width, height); });
}

void GlRenderer2D::drawLine(int x1, int y1, int x2, int y2) {
    finishFrame();
    submit([=] { GLMaster::drawLine(x1, y1, x2, y2); });
}

void GlRenderer2D::fillArc(int x, int y, int width, int height, int startAngle, int arcAngle) {
    // The right and bottom bounds are exclusive and one pixel beyond the size, since an outline
    // reaches x + width: x 10 and width 20 give 31, so columns 10 to 30. Starting the sum with 1LL
    // keeps it from overflowing int.
    drawRasterized(x, y, 1LL + x + width, 1LL + y + height, [=](platform::DrawContext& context) {
        context.fillArc(x, y, width, height, startAngle, arcAngle);
    });
}

void GlRenderer2D::drawArc(int x, int y, int width, int height, int startAngle, int arcAngle) {
    drawRasterized(x, y, 1LL + x + width, 1LL + y + height, [=](platform::DrawContext& context) {
        context.drawArc(x, y, width, height, startAngle, arcAngle);
    });
}

void GlRenderer2D::fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
    drawRasterized(x, y, 1LL + x + width, 1LL + y + height, [=](platform::DrawContext& context) {
        context.fillRoundRect(x, y, width, height, arcWidth, arcHeight);
    });
}

void GlRenderer2D::drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
    drawRasterized(x, y, 1LL + x + width, 1LL + y + height, [=](platform::DrawContext& context) {
        context.drawRoundRect(x, y, width, height, arcWidth, arcHeight);
    });
}

void GlRenderer2D::fillPolygon(const int* xs, const int* ys, int count) {
    // With no points, minmax_element would return the end pointer, which must not be dereferenced
    // below.
    if (count <= 0) {
        return;
    }
    const auto [left, right] = std::minmax_element(xs, xs + count);
    const auto [top, bottom] = std::minmax_element(ys, ys + count);
    // Capturing the bare pointers is enough, because drawRasterized calls the function before it
    // returns.
    drawRasterized(*left, *top, 1LL + *right, 1LL + *bottom,
                   [=](platform::DrawContext& context) { context.fillPolygon(xs, ys, count); });
}

void GlRenderer2D::drawImage(const platform::PixelView& src, int x, int y,
                             platform::AlphaMode mode) {
    drawRasterized(x, y, static_cast<long long>(x) + src.width,
                   static_cast<long long>(y) + src.height,
                   [&](platform::DrawContext& context) { context.drawImage(src, x, y, mode); });
}

void GlRenderer2D::drawRegion(const platform::PixelView& src, int sx, int sy, int width, int height,
                              platform::Orientation orientation, int x, int y) {
    // A quarter turn exchanges the sides: a 30 × 10 region then covers 10 × 30 pixels on the
    // canvas.
    const int turnedWidth = orientation.swapAxes ? height : width;
    const int turnedHeight = orientation.swapAxes ? width : height;
    drawRasterized(x, y, static_cast<long long>(x) + turnedWidth,
                   static_cast<long long>(y) + turnedHeight, [&](platform::DrawContext& context) {
                       context.drawRegion(src, sx, sy, width, height, orientation, x, y);
                   });
}

void GlRenderer2D::drawImage(const platform::PixelView& src, int dx1, int dy1, int dx2, int dy2,
                             int sx1, int sy1, int sx2, int sy2) {
    // The destination corners may come in either order, so the bounds are sorted while the drawing
    // call receives them as given.
    drawRasterized(std::min(dx1, dx2), std::min(dy1, dy2), std::max(dx1, dx2), std::max(dy1, dy2),
                   [&](platform::DrawContext& context) {
                       context.drawImage(src, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2);
                   });
}

void GlRenderer2D::drawWithRaster(int left, int top, int right, int bottom,
                                  const std::function<void(platform::DrawContext&)>& draw) {
    drawRasterized(left, top, right, bottom, draw);
}

// Draws into the canvas-sized software layer and only widens the dirty box; nothing reaches OpenGL
// until sealLayer. Successive shapes thus share one upload. The callback runs with m_layerMutex
// held, and its bounds also act as its clip, so pixels outside them are lost.
void GlRenderer2D::drawRasterized(long long left, long long top, long long right, long long bottom,
                                  const std::function<void(platform::DrawContext&)>& draw) {
    const int width = EmulatorState::canvasWidth;
    const int height = EmulatorState::canvasHeight;
    std::lock_guard lock(m_layerMutex);
    const int clipX = m_clipSet ? m_clipX : 0;
    const int clipY = m_clipSet ? m_clipY : 0;
    const int clipWidth = m_clipSet ? m_clipWidth : width;
    const int clipHeight = m_clipSet ? m_clipHeight : height;
    // Nothing outside the canvas and the clip can show.
    const long long x0 = std::max({left, 0LL, static_cast<long long>(clipX)});
    const long long y0 = std::max({top, 0LL, static_cast<long long>(clipY)});
    // With a canvas 240 wide and a clip from 0 to 100, a shape spanning 90 to 130 keeps 90 to 100.
    // An empty or negative clip leaves x1 <= x0 and draws nothing.
    const long long x1 =
        std::min({right, static_cast<long long>(width), static_cast<long long>(clipX) + clipWidth});
    const long long y1 = std::min(
        {bottom, static_cast<long long>(height), static_cast<long long>(clipY) + clipHeight});
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    if (m_layer.width() != width || m_layer.height() != height) {
        // Pixels of the old size are queued before the layer holding them is replaced.
        sealLayer();
        m_layer = platform::Surface(width, height, 0u);
    }
    platform::DrawContext context(&m_layer);
    context.setClip(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                    static_cast<int>(y1 - y0));
    context.setColor(m_rasterColor);
    draw(context);
    // The dirty area is one box around everything drawn: columns 10 to 20 and 50 to 60 make 10 to
    // 60. The gap stays at alpha 0 and so does not show.
    m_dirty.x0 = std::min(m_dirty.x0, static_cast<int>(x0));
    m_dirty.y0 = std::min(m_dirty.y0, static_cast<int>(y0));
    m_dirty.x1 = std::max(m_dirty.x1, static_cast<int>(x1));
    m_dirty.y1 = std::max(m_dirty.y1, static_cast<int>(y1));
}

// Moves the dirty box into a picture of its own and queues it. The caller must hold m_layerMutex;
// an empty box queues nothing.
void GlRenderer2D::sealLayer() {
    if (m_dirty.x1 <= m_dirty.x0 || m_dirty.y1 <= m_dirty.y0) {
        return;
    }
    const int width = m_dirty.x1 - m_dirty.x0;
    const int height = m_dirty.y1 - m_dirty.y0;
    auto picture = std::make_shared<platform::Surface>(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = m_layer.row(m_dirty.y0 + y) + m_dirty.x0;
        std::copy(row, row + width, picture->row(y));
        // Clearing the copied pixels keeps them from being drawn again with the next picture.
        std::fill(row, row + width, 0u);
    }
    const int x = m_dirty.x0;
    const int y = m_dirty.y0;
    m_dirty = Bounds{};
    // The shared pointer keeps the picture alive until the OpenGL thread has drawn it.
    submit([picture, x, y] { blit(*picture, x, y); });
}

void GlRenderer2D::finishFrame() {
    std::lock_guard lock(m_layerMutex);
    sealLayer();
}

void GlRenderer2D::blit(const platform::Surface& picture, int x, int y) {
    // Checked when the command runs, on the OpenGL thread, rather than when it was queued.
    if (!GLMaster::initialized) {
        return;
    }
    const gl::Api& g = gl::api();
    // Texturing would otherwise also apply to the fragments of glDrawPixels.
    g.glDisable(GL_TEXTURE_2D);
    g.glEnable(GL_ALPHA_TEST);
    g.glEnable(GL_BLEND);
    // The picture was clipped as it was drawn, each part by the clip of its time.
    g.glDisable(GL_SCISSOR_TEST);
    // A raster position inside the viewport is valid; glBitmap then moves it anywhere, also
    // where glRasterPos would make it invalid and drop the whole picture.
    g.glRasterPos2i(0, 0);
    // A bitmap of size 0 draws nothing and only moves the raster position. At height 320, y 20
    // becomes 300, the top edge from which the rows descend.
    g.glBitmap(0, 0, 0, 0, static_cast<GLfloat>(x), static_cast<GLfloat>(GLMaster::mode.height - y),
               nullptr);
    // Rows go down from the top-left corner; the pixels are 0xAARRGGBB words, B G R A bytes.
    g.glPixelZoom(1, -1);
    g.glDrawPixels(picture.width(), picture.height(), GL_BGRA, GL_UNSIGNED_BYTE, picture.pixels());
    g.glPixelZoom(1, 1);
    // Passing the stored clip back restores the scissor rectangle switched off above and leaves
    // the stored values as they were.
    GLMaster::setClip(GLMaster::clipX, GLMaster::clipY, GLMaster::clipW, GLMaster::clipH);
}

} // namespace kxemu::render2d
