// TargetPixels' uploads and read-backs. Pixels go in with glDrawPixels at a zoom of (1, -1),
// so the target's top-down rows need no flipping, and come back with glReadPixels.
#include "m3g/private/TargetPixels.h"

#include "core/Log.h"
#include "m3g/Image2D.h"
#include "midp/lcdui/Graphics.h"
#include "platform/gl/private/GlApi.h"
#include "render2d/GLMaster.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;

namespace {

// Where pixels go: the rectangle's top-left corner (top-down y) in a frame buffer of that size.
struct Placement {
    // Distances in pixels. topY counts down from the frame buffer's top edge, while OpenGL counts
    // up from the bottom, so drawRows needs frameHeight to convert.
    int x, topY, width, height, frameWidth, frameHeight;
};

// Draws the rows of pixels (top row first, or bottom row first when !topDown) into the frame
// buffer with every per-fragment operation off; all state is put back afterwards.
void drawRows(const Placement& at, GLenum format, int rowLength, bool topDown, const void* pixels) {
    const gl::Api& g = gl::api();
    // The attribute groups cover what is changed below: enables, colour mask, pixel zoom,
    // viewport, matrix mode and raster position. The matrices are not part of them, hence the
    // separate glPushMatrix calls.
    g.glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT | GL_VIEWPORT_BIT |
                   GL_TRANSFORM_BIT | GL_CURRENT_BIT);
    g.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    for (GLenum cap : {GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_FOG,
                       GL_TEXTURE_2D, GL_LIGHTING, GL_DITHER}) {
        g.glDisable(cap);
    }
    g.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g.glViewport(0, 0, at.frameWidth, at.frameHeight);
    g.glMatrixMode(GL_PROJECTION);
    g.glPushMatrix();
    g.glLoadIdentity();
    g.gluOrtho2D(0, at.frameWidth, 0, at.frameHeight);
    g.glMatrixMode(GL_MODELVIEW);
    g.glPushMatrix();
    g.glLoadIdentity();
    g.glRasterPos2i(0, 0);
    // A raster position may not start outside the viewport, but it may be moved there.
    const int bottomUpY = at.frameHeight - at.topY - (topDown ? 0 : at.height);
    // An empty bitmap draws nothing and only shifts the raster position. For 10 rows at topY 20 in
    // a frame 100 high, top-down rows start at 100 - 20 = 80 and are drawn downwards, bottom-up
    // rows start at 70 and are drawn upwards.
    g.glBitmap(0, 0, 0, 0, static_cast<GLfloat>(at.x), static_cast<GLfloat>(bottomUpY), nullptr);
    g.glPixelZoom(1, topDown ? -1 : 1);
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    g.glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    g.glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    g.glDrawPixels(at.width, at.height, format, GL_UNSIGNED_BYTE, pixels);
    // The modelview matrix is still the current one, so it is popped first. glPopAttrib has to
    // come after both pops because it restores the caller's matrix mode.
    g.glPopMatrix();
    g.glMatrixMode(GL_PROJECTION);
    g.glPopMatrix();
    g.glPopClientAttrib();
    g.glPopAttrib();
}

// Reads the width × height rectangle at the frame buffer's top-left corner, bottom row first.
void readTopLeft(int width, int height, int frameHeight, GLenum format, void* pixels) {
    const gl::Api& g = gl::api();
    g.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    g.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    g.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // glReadPixels counts y from the bottom: the top 100 rows of a frame 320 high start at y =
    // 220.
    g.glReadPixels(0, frameHeight - height, width, height, format, GL_UNSIGNED_BYTE, pixels);
    g.glPopClientAttrib();
}

bool openGLMode() {
    return kxemu::GLMaster::enabled && kxemu::GLMaster::initialized;
}

} // namespace

// Chooses the window or the hidden context, and returns false only when the hidden context cannot
// begin. A failure is logged once, though each later lock tries again.
bool TargetPixels::beginDrawing(int frameWidth, int frameHeight) {
    m_ownContext = !openGLMode();
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    if (!m_ownContext) {
        return true;
    }
    if (m_context.begin(std::max(frameWidth, 1), std::max(frameHeight, 1))) {
        return true;
    }
    if (!m_contextFailed) {
        m_contextFailed = true;
        kxemu::Log::printErrorLine("3D drawing disabled: " + m_context.error());
    }
    // Keeps release from ending a context that never began.
    m_ownContext = false;
    return false;
}

// Leaves m_graphics null when drawing goes to the window or no context began, so release copies
// nothing. Otherwise the target's pixels are only gathered here, and beforeDrawing decides whether
// they are uploaded.
void TargetPixels::lock(lcdui::Graphics& target, int clipX, int clipY, int clipWidth,
                        int clipHeight, int frameWidth, int frameHeight) {
    m_image = nullptr;
    m_graphics = nullptr;
    if (!beginDrawing(frameWidth, frameHeight) || !m_ownContext) {
        return;
    }
    m_graphics = &target;
    m_clipX = target.getClipX();
    m_clipY = target.getClipY();
    m_width = clipWidth;
    m_height = clipHeight;
    const auto renderer = target.getGraphics();
    auto* raster = renderer ? renderer->raster() : nullptr;
    const auto* surface = raster ? raster->target() : nullptr;
    if (surface == nullptr) {
        return;
    }
    // The part of the clip rectangle inside the raster.
    const int x0 = std::max(clipX, 0);
    const int y0 = std::max(clipY, 0);
    // With clipX = -10 and a clip 100 wide on a raster 80 wide, x0 is 0 and x1 is min(90, 80) =
    // 80. The 80 columns then land at m_uploadX = 0 - (-10) = 10 in the frame buffer.
    const int x1 = std::min(clipX + clipWidth, surface->width());
    const int y1 = std::min(clipY + clipHeight, surface->height());
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    // Bottom row first: OpenGL draws pixels fastest without a pixel zoom.
    const int width = x1 - x0;
    const int height = y1 - y0;
    m_drawn.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        std::copy_n(surface->row(y1 - 1 - row) + x0, width,
                    m_drawn.data() + static_cast<std::ptrdiff_t>(row) * width);
    }
    m_uploadPending = true;
    m_uploadX = x0 - clipX;
    m_uploadY = y0 - clipY;
    m_uploadWidth = width;
    m_uploadHeight = height;
}

void TargetPixels::beforeDrawing(int x, int y, int width, int height) {
    // Clearing the flag on the first call limits the upload to one per lock, and tells
    // releaseGraphics that there is something to copy back.
    if (!std::exchange(m_uploadPending, false)) {
        return;
    }
    // For pixels at x = 10, 80 wide, a clear from 0 that is 100 wide reaches past 90 and covers
    // them across; one 50 wide does not. An empty rectangle never covers them, as a pending upload
    // is at least one pixel in size.
    const bool paintedOver = x <= m_uploadX && y <= m_uploadY &&
                             x + width >= m_uploadX + m_uploadWidth &&
                             y + height >= m_uploadY + m_uploadHeight;
    if (!paintedOver) {
        drawRows({m_uploadX, m_uploadY, m_uploadWidth, m_uploadHeight, m_frameWidth, m_frameHeight},
                 GL_BGRA, m_uploadWidth, false, m_drawn.data());
    }
}

// Unlike a Graphics target, an image is uploaded at once, with no wait for the first draw.
void TargetPixels::lock(Image2D& target, int frameWidth, int frameHeight) {
    m_image = nullptr;
    m_graphics = nullptr;
    if (!beginDrawing(frameWidth, frameHeight)) {
        return;
    }
    m_image = &target;
    m_width = target.getWidth();
    m_height = target.getHeight();
    const auto pixelCount = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    // Has to happen before drawRows below, which overwrites these window pixels.
    if (!m_ownContext) {
        // The window keeps what it showed under the image's rectangle.
        m_windowSaved.resize(pixelCount);
        readTopLeft(m_width, m_height, m_frameHeight, GL_BGRA, m_windowSaved.data());
    }
    drawRows({0, 0, m_width, m_height, frameWidth, frameHeight}, target.emuGLFormat(), m_width,
             true, target.getImage().data());
}

// The copies come before m_context.end() because they read the frame buffer of that context. Both
// pointers are then cleared, so a second call copies nothing.
void TargetPixels::release() {
    if (m_graphics != nullptr) {
        releaseGraphics();
    } else if (m_image != nullptr) {
        releaseImage();
    }
    m_graphics = nullptr;
    m_image = nullptr;
    m_uploadPending = false;
    if (m_ownContext) {
        m_context.end();
        m_ownContext = false;
    }
}

void TargetPixels::releaseGraphics() {
    const auto renderer = m_graphics->getGraphics();
    // An upload still pending means beforeDrawing was not called, so the frame buffer holds
    // nothing for the target.
    if (!renderer || m_width <= 0 || m_height <= 0 || m_uploadPending) {
        return;
    }
    m_drawn.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    // m_drawn can be reused here, since the pixels gathered by lock have been uploaded or painted
    // over by now.
    readTopLeft(m_width, m_height, m_frameHeight, GL_BGRA, m_drawn.data());
    // Read bottom row first: a negative pitch walks it top-down.
    const kxemu::platform::PixelView drawn{
        m_drawn.data() + static_cast<std::ptrdiff_t>(m_height - 1) * m_width, m_width, m_height,
        -static_cast<std::ptrdiff_t>(m_width)};
    // For a 4 × 3 rectangle the view starts at element 8 and steps by -4, giving rows 8, 4, 0.
    renderer->drawImage(drawn, m_clipX, m_clipY, kxemu::platform::AlphaMode::ForceOpaque);
}

void TargetPixels::releaseImage() {
    const auto rowBytes =
        static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_image->getNumComponents());
    auto& texels = m_image->emuDrawnPixels();
    m_imageBytes.resize(rowBytes * static_cast<std::size_t>(m_height));
    readTopLeft(m_width, m_height, m_frameHeight, m_image->emuGLFormat(), m_imageBytes.data());
    // Turns the rows over: with a height of 3, image row 0 comes from row 2 of m_imageBytes.
    for (int row = 0; row < m_height; ++row) {
        std::memcpy(texels.data() + static_cast<std::size_t>(row) * rowBytes,
                    m_imageBytes.data() + static_cast<std::size_t>(m_height - 1 - row) * rowBytes,
                    rowBytes);
    }
    // Only after the read-back, because the saved pixels go over the same rectangle the image was
    // drawn in.
    if (!m_ownContext) {
        drawRows({0, 0, m_width, m_height, m_frameWidth, m_frameHeight}, GL_BGRA, m_width, false,
                 m_windowSaved.data());
    }
}

} // namespace javax::microedition::m3g
