// Sprite3D's image and crop bookkeeping, its crop animation, references, duplication, its
// drawing as a screen-aligned picture and the hit test of picks through a camera.
#include "m3g/Sprite3D.h"

#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/Camera.h"
#include "m3g/CompositingMode.h"
#include "m3g/Defs.h"
#include "m3g/Graphics3D.h"
#include "m3g/Image2D.h"
#include "m3g/RayIntersection.h"
#include "m3g/RenderQueue.h"
#include "m3g/Transform.h"
#include "m3g/Util.h"
#include "m3g/Vec4f.h"
#include "platform/gl/private/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::String;

namespace {

Vec4f transformed(const float* m, Vec4f v) {
    Transform::transform(m, v);
    return v;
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

// The image coordinate at fraction `along` of the visible span start..start + size.
float imagePosition(int start, int size, float along) {
    return static_cast<float>(start) + along * static_cast<float>(size);
}

// The alpha byte of pixel (x, y) of an image, 255 for formats without alpha.
int alphaAt(Image2D& image, int x, int y) {
    int bytesPerPixel = 1;
    int alphaByte = 0;
    switch (image.getFormat()) {
    case Image2D::ALPHA:
        break;
    case Image2D::LUMINANCE_ALPHA:
        bytesPerPixel = 2;
        alphaByte = 1;
        break;
    case Image2D::RGBA:
        bytesPerPixel = 4;
        alphaByte = 3;
        break;
    default:
        return 255;
    }
    const std::size_t pixel = static_cast<std::size_t>(y) * image.getWidth() + x;
    return image.getImage()[pixel * bytesPerPixel + alphaByte];
}

} // namespace

std::optional<Sprite3D::ProjectedSprite> Sprite3D::project(const float* toCamera,
                                                           const float* projection) {
    // The origin and unit axes in camera space; the axes' lengths give the size, kept
    // parallel to the screen.
    Vec4f o = transformed(toCamera, Vec4f(0, 0, 0, 1));
    Vec4f ax = transformed(toCamera, Vec4f(1, 0, 0, 1));
    Vec4f ay = transformed(toCamera, Vec4f(0, 1, 0, 1));
    ProjectedSprite result;
    result.inCamera = o;
    divideByW(o);
    divideByW(ax);
    divideByW(ay);
    ax = Vec4f(ax.x - o.x, ax.y - o.y, ax.z - o.z, 0);
    ay = Vec4f(ay.x - o.x, ay.y - o.y, ay.z - o.z, 0);
    const Vec4f& oc = result.inCamera;
    Vec4f px = transformed(projection, Vec4f(oc.x + length4(ax), oc.y, oc.z, oc.w));
    Vec4f py = transformed(projection, Vec4f(oc.x, oc.y + length4(ay), oc.z, oc.w));
    Vec4f centre = transformed(projection, oc);
    if (!(centre.w > 0 && -centre.w < centre.z && centre.z <= centre.w)) {
        return std::nullopt;
    }
    divideByW(centre);
    divideByW(px);
    divideByW(py);
    result.centre = centre;
    result.xAxis = Vec4f(px.x - centre.x, px.y - centre.y, px.z - centre.z, 0);
    result.yAxis = Vec4f(py.x - centre.x, py.y - centre.y, py.z - centre.z, 0);
    return result;
}

bool Sprite3D::visibleCrop(int* visible) const {
    return Util::intersectRectangle(m_cropX, m_cropY, m_cropWidth, m_cropHeight, 0, 0,
                                    m_image->getWidth(), m_image->getHeight(), visible) &&
           visible[2] > 0 && visible[3] > 0;
}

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

void Sprite3D::visitAnimated(const std::function<void(Object3D&)>& visit) {
    Node::visitAnimated(visit);
    if (m_appearance) {
        m_appearance->visitAnimated(visit);
    }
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
    // The camera's own placement counts too, for a subtree drawn with a camera that is not at
    // the world's origin.
    float toCamera[16];
    Transform::mul(toCamera, g.emuViewTransform(), m_transformToCamera.data());
    const auto projected = project(toCamera, camera.getProjectionMatrix());
    if (!projected) {
        return; // behind the camera or outside the depth range
    }
    const Vec4f& px = projected->xAxis;
    const Vec4f& py = projected->yAxis;
    int visible[4];
    if (!visibleCrop(visible)) {
        return;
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
    std::copy_n(camera.getProjectionMatrix(), 16, enlarged);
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

// Only a scaled sprite seen through the pick's camera can be hit: where the picked point falls
// on its drawn rectangle and the image there is opaque enough.
bool Sprite3D::rayIntersect(jint, const float*, RayIntersection& ri, const float*) {
    const auto& camera = ri.getCamera();
    if (!m_scaled || !m_appearance || !camera || !camera->isValid()) {
        return false;
    }
    int visible[4];
    auto toCamera = std::make_shared<Transform>();
    if (!visibleCrop(visible) || !getTransformTo(camera, toCamera)) {
        return false;
    }
    const auto projected = project(toCamera->data(), camera->getProjectionMatrix());
    if (!projected) {
        return false;
    }
    const auto point = imagePointAt(footprint(*projected, visible), 2 * ri.getPickX() - 1,
                                    2 * ri.getPickY() - 1, visible);
    const float distance = distanceAlongRay(*camera, ri, projected->inCamera);
    if (!point || !ri.test(distance) || !isOpaqueAt(*point, visible)) {
        return false;
    }
    const float textureS = point->x / static_cast<float>(m_image->getWidth());
    const float textureT = point->y / static_cast<float>(m_image->getHeight());
    return ri.fill(distance, {&textureS, 1}, {&textureT, 1}, 0, *this, distance, nullptr);
}

// The image position under a point in normalized device coordinates, mirrored as drawn, or
// none outside the drawn rectangle (its edges belong to it).
std::optional<Vec4f> Sprite3D::imagePointAt(const Footprint& area, float x, float y,
                                            const int* visible) const {
    // Written so that a point that is not a number lies outside.
    if (!(std::abs(x - area.centreX) <= area.halfWidth &&
          std::abs(y - area.centreY) <= area.halfHeight)) {
        return std::nullopt;
    }
    const float fromLeft = (x - area.centreX + area.halfWidth) / (2 * area.halfWidth);
    const float fromTop = (area.centreY + area.halfHeight - y) / (2 * area.halfHeight);
    return Vec4f(imagePosition(visible[0], visible[2], m_flipX ? 1 - fromLeft : fromLeft),
                 imagePosition(visible[1], visible[3], m_flipY ? 1 - fromTop : fromTop), 0, 1);
}

// A pixel covers its share of the drawn rectangle, so the alpha tested is that of the pixel
// drawn at the point. The threshold is the compositing mode's, or one half without one.
bool Sprite3D::isOpaqueAt(const Vec4f& point, const int* visible) const {
    const auto pixel = [](float position, int start, int size) {
        return std::clamp(static_cast<int>(std::floor(position)), start, start + size - 1);
    };
    const auto& compositing = m_appearance->getCompositingMode();
    const int threshold =
        compositing ? static_cast<int>(compositing->getAlphaThreshold() * 256) : 128;
    return alphaAt(*m_image, pixel(point.x, visible[0], visible[2]),
                   pixel(point.y, visible[1], visible[3])) >= threshold;
}

// The drawn rectangle in normalized device coordinates: a crop pixel spans twice the
// projected half-size divided by the crop's size, and a crop reaching outside the image moves
// the drawn part as the drawing does, mirrored with the sprite.
Sprite3D::Footprint Sprite3D::footprint(const ProjectedSprite& projected,
                                        const int* visible) const {
    const float pixelX = length4(projected.xAxis) / 2 / static_cast<float>(m_cropWidth);
    const float pixelY = length4(projected.yAxis) / 2 / static_cast<float>(m_cropHeight);
    const float shiftX =
        static_cast<float>((m_cropWidth - visible[2]) + 2 * (m_cropX - visible[0])) * pixelX;
    const float shiftY =
        static_cast<float>((m_cropHeight - visible[3]) + 2 * (m_cropY - visible[1])) * pixelY;
    Footprint area;
    area.centreX = projected.centre.x + (m_flipX ? shiftX : -shiftX);
    area.centreY = projected.centre.y + (m_flipY ? -shiftY : shiftY);
    area.halfWidth = static_cast<float>(visible[2]) * pixelX;
    area.halfHeight = static_cast<float>(visible[3]) * pixelY;
    return area;
}

// A sprite stands parallel to the screen, so the pick ray meets it where the ray reaches the
// sprite origin's depth; measured like mesh hits, 0 at the near plane and 1 at the far one, so
// that the nearest-hit rule compares sprites and meshes alike.
float Sprite3D::distanceAlongRay(const Camera& camera, const RayIntersection& ri,
                                 const Vec4f& inCamera) {
    Vec4f nearPoint;
    Vec4f farPoint;
    camera.unproject(ri.getPickX(), ri.getPickY(), nearPoint, farPoint);
    return (inCamera.z / inCamera.w - nearPoint.z) / (farPoint.z - nearPoint.z);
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
