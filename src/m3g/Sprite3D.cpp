// Sprite3D's image and crop bookkeeping, its crop animation, references, duplication and
// its drawing as a screen-aligned picture.
#include "m3g/Sprite3D.h"

#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/Camera.h"
#include "m3g/Defs.h"
#include "m3g/Graphics3D.h"
#include "m3g/Image2D.h"
#include "m3g/RenderQueue.h"
#include "m3g/Util.h"
#include "m3g/Vec4f.h"
#include "platform/gl/private/GlApi.h"

#include <algorithm>
#include <cstdlib>

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::String;

namespace {

// m · v for a column-major matrix.
Vec4f transformed(const float* m, const Vec4f& v) {
    return Vec4f(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                 m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                 m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                 m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w);
}

void divideByW(Vec4f& v) {
    v.x /= v.w;
    v.y /= v.w;
    v.z /= v.w;
    v.w = 1;
}

float length4(const Vec4f& v) {
    return sqrtf64(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
}

GLenum pixelFormat(jint format) {
    switch (format) {
    case Image2D::ALPHA:
        return GL_ALPHA;
    case Image2D::LUMINANCE:
        return GL_LUMINANCE;
    case Image2D::LUMINANCE_ALPHA:
        return GL_LUMINANCE_ALPHA;
    case Image2D::RGB:
        return GL_RGB;
    default:
        return GL_RGBA;
    }
}

} // namespace

Sprite3D::Sprite3D(bool scaled, const std::shared_ptr<Image2D>& image,
                   const std::shared_ptr<Appearance>& appearance)
    : m_scaled(scaled), m_appearance(appearance) {
    setImage(image);
}

void Sprite3D::setImage(const std::shared_ptr<Image2D>& image) {
    if (!image) {
        throw java::lang::NullPointerException("sprite image is null");
    }
    m_image = image;
    m_cropX = 0;
    m_cropY = 0;
    m_cropWidth = std::min(image->getWidth(), maxCropDimension);
    m_cropHeight = std::min(image->getHeight(), maxCropDimension);
}

void Sprite3D::setCrop(jint cropX, jint cropY, jint width, jint height) {
    // Compared as 64-bit values: the magnitude of the smallest int does not fit an int.
    if (std::llabs(width) > maxCropDimension || std::llabs(height) > maxCropDimension) {
        throw java::lang::IllegalArgumentException("crop size " + String::valueOf(width) + " x " +
                                                   String::valueOf(height) + " beyond 256");
    }
    storeCrop(cropX, cropY, width, height);
}

void Sprite3D::storeCrop(jint cropX, jint cropY, jint width, jint height) {
    m_cropX = cropX;
    m_cropY = cropY;
    m_cropWidth = std::abs(width);
    m_cropHeight = std::abs(height);
    m_flipX = width < 0;
    m_flipY = height < 0;
}

jint Sprite3D::applyAnimation(jint worldTime) {
    jint validity = Node::applyAnimation(worldTime);
    if (m_appearance) {
        validity = std::min(validity, m_appearance->applyAnimation(worldTime));
    }
    return validity;
}

bool Sprite3D::isCompatible(const AnimationTrack& track) const {
    return track.getTargetProperty() == AnimationTrack::CROP || Node::isCompatible(track);
}

void Sprite3D::updateProperty(jint property, std::span<const float> value) {
    if (property != AnimationTrack::CROP) {
        Node::updateProperty(property, value);
        return;
    }
    const jint cropX = Util::roundToInt(value[0]);
    const jint cropY = Util::roundToInt(value[1]);
    if (value.size() < 4) {
        m_cropX = cropX;
        m_cropY = cropY;
        return;
    }
    const auto side = [](float v) {
        return Util::clamp(Util::roundToInt(v), -maxCropDimension, maxCropDimension);
    };
    storeCrop(cropX, cropY, side(value[2]), side(value[3]));
}

void Sprite3D::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Node::collectReferences(out);
    out.push_back(m_image);
    if (m_appearance) {
        out.push_back(m_appearance);
    }
}

void Sprite3D::setupRender(const float* toStart, const Node*, RenderQueue& queue) {
    if (m_image && m_appearance && isVisible(queue.getRoot())) {
        m_transformToCamera.setColumnMajor(toStart);
        queue.insert(this, 0, m_appearance->getSortKey() + 0x800000);
    }
}

// The sprite is drawn with glDrawPixels at a raster position at its origin: the size on
// screen comes from the pixel zoom, the corner from a glBitmap move of half the size.
void Sprite3D::doRender(Graphics3D& g, jint) {
    const Camera& camera = *g.getCurrentCamera();
    if (!camera.isValid() || (camera.getScope() & getScope()) == 0) {
        return;
    }
    // The sprite's origin and unit axes in camera space. The camera's own placement counts
    // too, for a subtree drawn with a camera that is not at the world's origin.
    float toCamera[16];
    Transform::mul(toCamera, g.emuViewTransform(), m_transformToCamera.data());
    Vec4f o = transformed(toCamera, Vec4f(0, 0, 0, 1));
    Vec4f ax = transformed(toCamera, Vec4f(1, 0, 0, 1));
    Vec4f ay = transformed(toCamera, Vec4f(0, 1, 0, 1));
    Vec4f oc = o;
    divideByW(o);
    divideByW(ax);
    divideByW(ay);
    ax = Vec4f(ax.x - o.x, ax.y - o.y, ax.z - o.z, 0);
    ay = Vec4f(ay.x - o.x, ay.y - o.y, ay.z - o.z, 0);
    // The projected size of the axes, kept parallel to the screen.
    const float* projection = camera.getProjectionMatrix();
    Vec4f px = transformed(projection, Vec4f(oc.x + length4(ax), oc.y, oc.z, oc.w));
    Vec4f py = transformed(projection, Vec4f(oc.x, oc.y + length4(ay), oc.z, oc.w));
    oc = transformed(projection, oc);
    if (!(oc.w > 0 && -oc.w < oc.z && oc.z <= oc.w)) {
        return; // behind the camera or outside the depth range
    }
    divideByW(oc);
    divideByW(px);
    divideByW(py);
    px = Vec4f(px.x - oc.x, px.y - oc.y, px.z - oc.z, 0);
    py = Vec4f(py.x - oc.x, py.y - oc.y, py.z - oc.z, 0);

    int visible[4];
    if (!Util::intersectRectangle(m_cropX, m_cropY, m_cropWidth, m_cropHeight, 0, 0,
                                  m_image->getWidth(), m_image->getHeight(), visible) ||
        visible[2] == 0 || visible[3] == 0) {
        return; // the crop misses the image
    }
    const auto vx = static_cast<float>(g.emuViewportX());
    const auto vy = static_cast<float>(g.emuViewportY());
    const auto vw = static_cast<float>(g.getViewportWidth());
    const auto vh = static_cast<float>(g.getViewportHeight());
    const auto cw = static_cast<float>(m_cropWidth);
    const auto ch = static_cast<float>(m_cropHeight);
    float sw = cw;
    float sh = ch;
    float hx = static_cast<float>((m_flipX ? m_cropWidth : -m_cropWidth) / 2);
    float hy = static_cast<float>((m_flipY ? -m_cropHeight : m_cropHeight) / 2);
    float zoomX = m_flipX ? -1.0f : 1.0f;
    float zoomY = m_flipY ? -1.0f : 1.0f;
    if (m_scaled) {
        sw = length4(px) * vw * 0.5f;
        sh = length4(py) * vh * 0.5f;
        hx = -sw / 2 + (m_flipX ? sw : 0);
        hy = sh / 2 - (m_flipY ? sh : 0);
        zoomX = sw / (m_flipX ? -cw : cw);
        zoomY = sh / (m_flipY ? -ch : ch);
    }
    // A crop reaching outside the image starts drawing where the image does: the skipped
    // columns and rows move the corner along the drawing direction, mirrored or not.
    hx += static_cast<float>(visible[0] - m_cropX) * zoomX;
    hy += static_cast<float>(m_cropY - visible[1]) * zoomY;

    // The viewport grows by half the sprite on every side and the projection shrinks to
    // match, so the mapping to the screen stays but a raster position up to half a sprite
    // outside the old viewport is still valid: sprites at the edges are drawn in part.
    float enlarged[16];
    std::copy_n(projection, 16, enlarged);
    const float scaleX = vw / (vw + sw);
    const float scaleY = vh / (vh + sh);
    for (int row = 0; row < 4; ++row) {
        enlarged[row] *= scaleX;
        enlarged[4 + row] *= scaleY;
    }
    const gl::Api& gla = gl::api();
    gla.glViewport(static_cast<GLint>(vx - sw / 2),
                   g.emuMaxHeight() - static_cast<GLint>(vy - sh / 2) - static_cast<GLint>(vh + sh),
                   static_cast<GLsizei>(vw + sw), static_cast<GLsizei>(vh + sh));
    gla.glMatrixMode(GL_PROJECTION);
    gla.glLoadMatrixf(enlarged);
    gla.glMatrixMode(GL_MODELVIEW);
    gla.glLoadMatrixf(toCamera);
    gla.glRasterPos4f(0, 0, 0, 1);
    gla.glPixelStorei(GL_UNPACK_ROW_LENGTH, m_image->getWidth());
    gla.glPixelStorei(GL_UNPACK_SKIP_PIXELS, visible[0]);
    gla.glPixelStorei(GL_UNPACK_SKIP_ROWS, visible[1]);
    gla.glBitmap(0, 0, 0, 0, hx, hy, nullptr);
    gla.glPixelZoom(zoomX, -zoomY); // image rows go down the screen
    const GLenum format = pixelFormat(m_image->getFormat());
    const void* pixels = m_image->getImage().data();
    if (format != GL_ALPHA) {
        m_appearance->applySprite(true, true);
        gla.glDrawPixels(visible[2], visible[3], format, GL_UNSIGNED_BYTE, pixels);
    } else {
        // Colour and alpha are written in two passes.
        m_appearance->applySprite(true, false);
        gla.glDrawPixels(visible[2], visible[3], format, GL_UNSIGNED_BYTE, pixels);
        m_appearance->applySprite(false, true);
        gla.glDrawPixels(visible[2], visible[3], format, GL_UNSIGNED_BYTE, pixels);
    }
    gla.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gla.glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    gla.glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

std::shared_ptr<Object3D> Sprite3D::createClone() const {
    auto duplicate = std::make_shared<Sprite3D>(m_scaled, m_image, m_appearance);
    copyNodeInto(duplicate);
    duplicate->m_cropX = m_cropX;
    duplicate->m_cropY = m_cropY;
    duplicate->m_cropWidth = m_cropWidth;
    duplicate->m_cropHeight = m_cropHeight;
    duplicate->m_flipX = m_flipX;
    duplicate->m_flipY = m_flipY;
    duplicate->m_depthTest = m_depthTest;
    return duplicate;
}

} // namespace javax::microedition::m3g
