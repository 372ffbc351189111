// Background's checks, animation targets, clear and image drawing. The image goes through
// glDrawPixels with a pixel zoom, each tile placed from the viewport centre with glBitmap.
#include "m3g/Background.h"

#include "m3g/AnimationTrack.h"
#include "m3g/AppearanceColors.h"
#include "m3g/CompositingMode.h"
#include "m3g/Defs.h"
#include "m3g/Fog.h"
#include "m3g/Image2D.h"
#include "m3g/Util.h"
#include "platform/gl/private/GlApi.h"

#include <cmath>

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::IllegalArgumentException;
using java::lang::String;

namespace {

// Placement of the image along one axis; drawImage builds one for each axis and steps through
// both.
struct Tiles {
    float first = 0; // offset of the first tile from the viewport centre, in pixels
    float step = 0;  // scaled image extent
    int count = 1;
};

// BORDER: one tile at the offset. REPEAT: enough tiles to cover the viewport, the first one
// moved back so that they straddle it.
Tiles tilesAlong(bool repeat, float offset, float viewport, float scaledImage) {
    // The result for BORDER, and also for a scaled image of no extent, which must not reach the
    // fmod and the division below.
    Tiles tiles{offset, scaledImage, 1};
    if (repeat && scaledImage > 0) {
        // fmod keeps the sign of offset, so a positive remainder is moved back by one tile and
        // start ends up above -scaledImage and at most 0. With offset 130 and a 100 pixel tile the
        // remainder 30 becomes -70.
        float start = std::fmod(offset, scaledImage);
        if (start > 0) {
            start -= scaledImage;
        }
        // For a 240 pixel viewport and 100 pixel tiles this is 2.4 + 2.5 = 4.9, cut to 4; with a
        // start of -70 the first tile then lies at -70 - 200 = -270.
        tiles.count = static_cast<int>(viewport / scaledImage + 2.5f);
        tiles.first = start - static_cast<float>(tiles.count / 2) * scaledImage;
    }
    return tiles;
}

} // namespace

// The format is checked before anything changes. A new image discards the previous crop; null
// removes the image but leaves the crop as it was.
void Background::setImage(const std::shared_ptr<Image2D>& image) {
    if (image && image->getFormat() != Image2D::RGB && image->getFormat() != Image2D::RGBA) {
        throw IllegalArgumentException("background image must be RGB or RGBA");
    }
    m_image = image;
    if (image) {
        setCrop(0, 0, image->getWidth(), image->getHeight());
    }
}

// Both modes are checked before either is stored, so a bad modeY does not leave modeX changed.
void Background::setImageMode(jint modeX, jint modeY) {
    const auto valid = [](jint mode) { return mode == BORDER || mode == REPEAT; };
    if (!valid(modeX) || !valid(modeY)) {
        throw IllegalArgumentException("image modes " + String::valueOf(modeX) + ", " +
                                       String::valueOf(modeY));
    }
    m_modeX = modeX;
    m_modeY = modeY;
}

// The corner may be negative or lie outside the image. A size of zero is accepted and makes apply
// skip the image.
void Background::setCrop(jint x, jint y, jint width, jint height) {
    if (width < 0 || height < 0) {
        throw IllegalArgumentException("negative crop size");
    }
    m_cropX = x;
    m_cropY = y;
    m_cropWidth = width;
    m_cropHeight = height;
}

void Background::apply(jint viewportWidth, jint viewportHeight, jint targetFormat) {
    const gl::Api& g = gl::api();
    // glClear obeys the write masks, so masks left closed by an earlier draw would keep old colour
    // or depth in the buffers.
    g.glDepthMask(GL_TRUE);
    g.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    float color[4];
    colorToFloats(m_color, color);
    g.glClearColor(color[0], color[1], color[2], color[3]);
    g.glClear((m_colorClear ? GL_COLOR_BUFFER_BIT : 0u) |
              (m_depthClear ? GL_DEPTH_BUFFER_BIT : 0u));
    // Also guards drawImage, which divides by both crop sizes.
    if (!m_image || m_cropWidth <= 0 || m_cropHeight <= 0) {
        return;
    }
    // Checked after the clear: when this throws, the buffers have already been cleared.
    if (m_image->getFormat() != targetFormat) {
        throw IllegalArgumentException(
            "background image format " + String::valueOf(m_image->getFormat()) +
            " differs from the target's " + String::valueOf(targetFormat));
    }
    drawImage(viewportWidth, viewportHeight);
}

void Background::drawImage(jint viewportWidth, jint viewportHeight) {
    const gl::Api& g = gl::api();
    // With both matrices at identity the origin is the viewport centre, which the raster position
    // below depends on. The old matrices are overwritten, not saved, so a projection and view must
    // be loaded after the background is drawn.
    g.glMatrixMode(GL_PROJECTION);
    g.glLoadIdentity();
    g.glMatrixMode(GL_MODELVIEW);
    g.glLoadIdentity();
    // The crop is stretched to fill the viewport, each axis on its own, so the aspect ratio may
    // change.
    const float zoomX = static_cast<float>(viewportWidth) / static_cast<float>(m_cropWidth);
    const float zoomY = static_cast<float>(viewportHeight) / static_cast<float>(m_cropHeight);
    // Places the whole image so that the crop's left edge meets the viewport's. For a viewport 240
    // wide and a crop at x 16, width 128: -240 * 16 / 128 - 120 = -150, and image column 16, 16 *
    // 1.875 = 30 pixels further, lands on -120, the left edge.
    const jint offsetX = -viewportWidth * m_cropX / m_cropWidth - viewportWidth / 2;
    // The sign is opposite to offsetX because rows are drawn downwards from the image's top edge:
    // a larger m_cropY lifts that edge above the top of the viewport.
    const jint offsetY = viewportHeight * m_cropY / m_cropHeight + viewportHeight / 2;
    const Tiles across = tilesAlong(m_modeX == REPEAT, static_cast<float>(offsetX),
                                    static_cast<float>(viewportWidth),
                                    static_cast<float>(m_image->getWidth()) * zoomX);
    const Tiles down = tilesAlong(m_modeY == REPEAT, static_cast<float>(offsetY),
                                  static_cast<float>(viewportHeight),
                                  static_cast<float>(m_image->getHeight()) * zoomY);

    g.glPixelStorei(GL_UNPACK_ROW_LENGTH, m_image->getWidth());
    g.glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    g.glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    Fog::applyDefaults();
    CompositingMode::applyDefaults(true, true);
    for (int unit = 0; unit < Defs::NUM_TEXTURE_UNITS; ++unit) {
        g.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        g.glDisable(GL_TEXTURE_2D);
    }
    // Set after the compositing defaults so that it has the last word on depth: the image passes
    // everywhere and leaves the cleared depth untouched for the scene.
    g.glDepthFunc(GL_ALWAYS);
    g.glDepthMask(GL_FALSE);
    // OpenGL draws pixel rows upwards; the negative vertical zoom turns this round for an image
    // stored top row first.
    g.glPixelZoom(zoomX, -zoomY);
    if (m_image->getFormat() == Image2D::RGBA) {
        g.glEnable(GL_ALPHA_TEST);
    }
    const std::vector<std::uint8_t>& pixels = m_image->getImage();
    const GLenum format = m_image->emuGLFormat();
    for (int row = 0; row < down.count; ++row) {
        for (int column = 0; column < across.count; ++column) {
            // The centre is always inside the clip volume, so the raster position is valid. An
            // empty glBitmap then moves it without clipping, whereas a glRasterPos outside the
            // viewport would make it invalid and drop the whole tile.
            g.glRasterPos4f(0, 0, 0, 1);
            g.glBitmap(0, 0, 0, 0, across.first + static_cast<float>(column) * across.step,
                       down.first + static_cast<float>(row) * down.step, nullptr);
            g.glDrawPixels(m_image->getWidth(), m_image->getHeight(), format, GL_UNSIGNED_BYTE,
                           pixels.data());
        }
    }
    // Pixel store state is global; a leftover row length would skew later uploads of images with
    // another width.
    g.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void Background::applyDefaults() {
    const gl::Api& g = gl::api();
    g.glDepthMask(GL_TRUE);
    g.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g.glClearColor(0, 0, 0, 0);
    g.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool Background::isCompatible(const AnimationTrack& track) const {
    const jint property = track.getTargetProperty();
    return property == AnimationTrack::ALPHA || property == AnimationTrack::COLOR ||
           property == AnimationTrack::CROP;
}

// Alpha and colour can be driven by separate tracks, since each replaces only its own bytes of
// m_color. A crop track of two values moves the rectangle and keeps its size; with four it also
// resizes it, and negative sizes become 0 where setCrop would throw.
void Background::updateProperty(jint property, std::span<const float> value) {
    switch (property) {
    case AnimationTrack::ALPHA:
        m_color = withAlpha(m_color, value[0]);
        break;
    case AnimationTrack::COLOR:
        m_color = withRgb(m_color, value);
        break;
    case AnimationTrack::CROP:
        m_cropX = Util::roundToInt(value[0]);
        m_cropY = Util::roundToInt(value[1]);
        if (value.size() == 4) {
            m_cropWidth = std::max(0, Util::roundToInt(value[2]));
            m_cropHeight = std::max(0, Util::roundToInt(value[3]));
        }
        break;
    default:
        Object3D::updateProperty(property, value);
    }
}

void Background::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Object3D::collectReferences(out);
    if (m_image) {
        out.push_back(m_image);
    }
}

// The image is shared with the original, not duplicated.
std::shared_ptr<Object3D> Background::createClone() const {
    auto clone = std::make_shared<Background>();
    clone->copy(*this);
    clone->m_color = m_color;
    clone->m_image = m_image;
    clone->m_modeX = m_modeX;
    clone->m_modeY = m_modeY;
    clone->m_cropX = m_cropX;
    clone->m_cropY = m_cropY;
    clone->m_cropWidth = m_cropWidth;
    clone->m_cropHeight = m_cropHeight;
    clone->m_colorClear = m_colorClear;
    clone->m_depthClear = m_depthClear;
    return clone;
}

} // namespace javax::microedition::m3g
