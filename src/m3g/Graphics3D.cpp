// Graphics3D's target binding and pixel mapping, the light table, clearing, submesh drawing,
// the subtree and world traversals and the hand-back of the OpenGL state to the 2D renderer.
#include "m3g/Graphics3D.h"

#include "java/lang/System.h"
#include "m3g/Appearance.h"
#include "m3g/Background.h"
#include "m3g/Camera.h"
#include "m3g/Image2D.h"
#include "m3g/IndexBuffer.h"
#include "m3g/Light.h"
#include "m3g/Mesh.h"
#include "m3g/PolygonMode.h"
#include "m3g/Sprite3D.h"
#include "m3g/Util.h"
#include "m3g/VertexBuffer.h"
#include "m3g/World.h"
#include "m3g/private/TargetPixels.h"
#include "midp/lcdui/Graphics.h"
#include "platform/gl/private/GlApi.h"
#include "render2d/GLMaster.h"
#include "render2d/GlRenderer2D.h"
#include "render2d/GlThreadCalls.h"

#include <algorithm>
#include <cstring>

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::IllegalArgumentException;
using java::lang::IllegalStateException;
using java::lang::String;

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The hint bits bindTarget() accepts; a value with any other bit set is refused.
constexpr jint kKnownHints = Graphics3D::ANTIALIAS | Graphics3D::DITHER | Graphics3D::TRUE_COLOR;

// Guards only the slot holding the instance, not the state inside Graphics3D.
std::mutex& instanceLock() {
    static std::mutex lock;
    return lock;
}

// Never destroyed: the context outlives every game thread, and its OpenGL context is not torn
// down at exit after SDL has already stopped.
std::shared_ptr<Graphics3D>& instanceSlot() {
    static auto* instance = new std::shared_ptr<Graphics3D>();
    return *instance;
}

void enableIf(GLenum cap, bool enable) {
    if (enable) {
        gl::api().glEnable(cap);
    } else {
        gl::api().glDisable(cap);
    }
}

// Formats a rectangle by two opposite corners: 2, 3, 10, 20 gives "(2, 3)->(12, 23)".
String corners(jint x, jint y, jint width, jint height) {
    return "(" + String::valueOf(x) + ", " + String::valueOf(y) + ")->(" +
           String::valueOf(x + width) + ", " + String::valueOf(y + height) + ")";
}

} // namespace

// Finishes the pending 2D drawing, then runs the call on the OpenGL thread. The lambdas passed in
// capture their caller's locals by reference, so the call must have ended before this returns.
template <typename Call> void Graphics3D::onGlThread(const Target& target, Call&& call) {
    sealScreenLayer(target);
    kxemu::render2d::GlThreadCalls::runAndWait(call);
}

void Graphics3D::sealScreenLayer(const Target& target) {
    // The screen renderer keeps pictures in a layer until its next primitive; they were drawn
    // before this call, so they go to the screen before it.
    const auto* graphics = std::get_if<std::shared_ptr<lcdui::Graphics>>(&target);
    // An Image2D or an empty target has no screen layer to finish.
    if (graphics == nullptr) {
        return;
    }
    // The cast yields null for a Graphics with another kind of renderer, which is then left alone.
    if (auto screen =
            std::dynamic_pointer_cast<kxemu::render2d::GlRenderer2D>((*graphics)->getGraphics())) {
        screen->finishFrame();
    }
}

Graphics3D::Graphics3D() : m_pixels(std::make_unique<TargetPixels>()) {}

// Defined here because deleting m_pixels needs the complete TargetPixels type.
Graphics3D::~Graphics3D() = default;

// Creation happens under the lock, so threads racing on the first call get the same object. The
// returned pointer shares ownership and stays valid after emuResetInstance().
std::shared_ptr<Graphics3D> Graphics3D::getInstance() {
    std::lock_guard lock(instanceLock());
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new Graphics3D());
    }
    return instance;
}

// Swaps in a new instance without releasing a target bound on the old one. Code still holding the
// old pointer keeps using the old object and its state.
void Graphics3D::emuResetInstance() {
    std::lock_guard lock(instanceLock());
    instanceSlot().reset(new Graphics3D());
}

// Limits come from the class constants, so a changed constant is reported here without further
// edits.
Graphics3D::Properties Graphics3D::getProperties() {
    return {
        {"supportAntialiasing", false},
        {"supportTrueColor", false},
        {"supportDithering", false},
        {"supportMipmapping", true},
        {"supportPerspectiveCorrection", true},
        {"supportLocalCameraLighting", true},
        {"maxLights", MAX_LIGHTS},
        {"maxViewportDimension", MAX_VIEWPORT_DIMENSION},
        {"maxTextureDimension", MAX_TEXTURE_DIMENSION},
        {"maxSpriteCropDimension", Sprite3D::maxCropDimension},
        {"numTextureUnits", NUM_TEXTURE_UNITS},
        {"maxTransformsPerVertex", MAX_TRANSFORMS_PER_VERTEX},
    };
}

// ---- Binding ----------------------------------------------------------------------------

void Graphics3D::bindTarget(const std::shared_ptr<lcdui::Graphics>& target, bool depthBuffer,
                            jint hints) {
    // A null pointer becomes the empty variant, which leaves the error to bindOnGlThread(). There
    // the check for an existing binding comes first, so a null target while bound reports the
    // binding.
    bind(target ? Target(target) : Target(), depthBuffer, hints);
}

void Graphics3D::bindTarget(const std::shared_ptr<Image2D>& target, bool depthBuffer, jint hints) {
    bind(target ? Target(target) : Target(), depthBuffer, hints);
}

void Graphics3D::bindTarget(std::nullptr_t, bool depthBuffer, jint hints) {
    bind(Target(), depthBuffer, hints);
}

void Graphics3D::bind(Target target, bool depthBuffer, jint hints) {
    // The target is captured by reference and moved from inside the lambda. This works because
    // onGlThread() has finished looking at it before the lambda runs.
    onGlThread(target, [&] { bindOnGlThread(std::move(target), depthBuffer, hints); });
}

// Binds in a fixed order: checks, clip, viewport, pixel lock, OpenGL state, pixel mapping. The
// checks precede the first field written, so a refused bind leaves the earlier settings as they
// were.
void Graphics3D::bindOnGlThread(Target target, bool depthBuffer, jint hints) {
    if (isBound()) {
        throw IllegalStateException("a target is already bound");
    }
    if (std::holds_alternative<std::monostate>(target)) {
        throw java::lang::NullPointerException("target is null");
    }
    if ((hints & ~kKnownHints) != 0) {
        throw IllegalArgumentException("unknown rendering hints " + String::valueOf(hints));
    }
    if (const auto* image = std::get_if<std::shared_ptr<Image2D>>(&target)) {
        const jint format = (*image)->getFormat();
        if (!(*image)->isMutable() || (format != Image2D::RGB && format != Image2D::RGBA)) {
            throw IllegalArgumentException("an Image2D target must be mutable RGB or RGBA");
        }
    }
    m_depthBufferEnabled = depthBuffer;
    m_antialiasingEnabled = (hints & ANTIALIAS) != 0;
    m_ditheringEnabled = (hints & DITHER) != 0;
    m_trueColorEnabled = (hints & TRUE_COLOR) != 0;
    // Must precede the lines below, which take the viewport size and the locked area from the
    // clip.
    readTargetClip(target);
    // Viewport positions are relative to the clip corner, so 0, 0 with the clip's size covers it
    // all. A clip larger than the viewport limit is only covered up to that limit.
    m_viewportX = 0;
    m_viewportY = 0;
    m_viewportWidth = std::min(m_dstClipWidth, MAX_VIEWPORT_DIMENSION);
    m_viewportHeight = std::min(m_dstClipHeight, MAX_VIEWPORT_DIMENSION);
    // The maxima only grow: binding a target 240 wide and then one 176 wide leaves 240.
    // computePixelMapping() checks its source rectangle against them.
    m_glMaxWidth = std::max(m_glMaxWidth, m_dstClipWidth);
    m_glMaxHeight = std::max(m_glMaxHeight, m_dstClipHeight);
    if (const auto* graphics = std::get_if<std::shared_ptr<lcdui::Graphics>>(&target)) {
        m_pixels->lock(**graphics, m_dstClipX, m_dstClipY, m_dstClipWidth, m_dstClipHeight,
                       m_glMaxWidth, m_glMaxHeight);
    } else {
        m_pixels->lock(*std::get<std::shared_ptr<Image2D>>(target), m_glMaxWidth, m_glMaxHeight);
    }
    setUpContext();
    // Moved only now, since the target is read up to this point; a throw from an earlier step
    // leaves m_target unset.
    m_target = std::move(target);
    computePixelMapping();
}

void Graphics3D::readTargetClip(const Target& target) {
    if (const auto* graphics = std::get_if<std::shared_ptr<lcdui::Graphics>>(&target)) {
        const lcdui::Graphics& g = **graphics;
        m_dstOriginX = g.getTranslateX();
        m_dstOriginY = g.getTranslateY();
        // A Graphics reports its clip relative to its translation. Adding the origin gives target
        // coordinates: clip x 5 with translation 10 starts at pixel 15.
        m_dstClipX = g.getClipX() + m_dstOriginX;
        m_dstClipY = g.getClipY() + m_dstOriginY;
        m_dstClipWidth = g.getClipWidth();
        m_dstClipHeight = g.getClipHeight();
        m_targetFormat = Image2D::RGB;
        return;
    }
    const Image2D& image = *std::get<std::shared_ptr<Image2D>>(target);
    // An image has neither translation nor clip, so its whole area is the target.
    m_dstOriginX = 0;
    m_dstOriginY = 0;
    m_dstClipX = 0;
    m_dstClipY = 0;
    m_dstClipWidth = image.getWidth();
    m_dstClipHeight = image.getHeight();
    m_targetFormat = image.getFormat();
}

// Sets the state that holds for the whole binding; what differs per submesh is written at each
// draw.
void Graphics3D::setUpContext() const {
    const gl::Api& g = gl::api();
    g.glEnable(GL_SCISSOR_TEST);
    // Scaling in the modelview matrix also changes the length of normals; without renormalising,
    // lighting would come out too bright or too dark.
    g.glEnable(GL_NORMALIZE);
    // Pixel rows are read without padding. A row of five 3-byte pixels is 15 bytes, which the
    // default alignment of 4 would read as 16, shearing the picture.
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Replaces OpenGL's own default global ambient light of 0.2, which would otherwise brighten
    // every lit surface.
    g.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, Light::ZERO);
    // applyLights() and render() load matrices without choosing a matrix mode, so they rely on
    // modelview being current.
    g.glMatrixMode(GL_MODELVIEW);
    enableIf(GL_DEPTH_TEST, m_depthBufferEnabled);
    enableIf(GL_DITHER, m_ditheringEnabled);
    enableIf(GL_MULTISAMPLE, m_antialiasingEnabled);
}

// Derives two rectangles of equal size, the visible part of the viewport as source and its place
// in the target as destination, and scissors drawing to the source. It must run again whenever the
// viewport or clip changes.
void Graphics3D::computePixelMapping() {
    m_trueSrcX = m_viewportX;
    m_trueSrcY = m_viewportY;
    m_trueWidth = m_viewportWidth;
    m_trueHeight = m_viewportHeight;
    m_trueDstX = m_viewportX + m_dstClipX;
    m_trueDstY = m_viewportY + m_dstClipY;
    // Cuts off what lies left of the clip. With the clip at 10 and a viewport at -20, 60 wide, the
    // destination starts at -10; 20 columns go, leaving 40 from source 0 to destination 10.
    if (m_trueDstX < m_dstClipX) {
        m_trueWidth -= m_dstClipX - m_trueDstX;
        m_trueSrcX = 0;
        m_trueDstX = m_dstClipX;
    }
    if (m_trueDstY < m_dstClipY) {
        m_trueHeight -= m_dstClipY - m_trueDstY;
        m_trueSrcY = 0;
        m_trueDstY = m_dstClipY;
    }
    // Uses the position already corrected above. For a clip from 10 to 110 and a destination at
    // 90, 60 wide, the width becomes 20. A viewport wholly outside the clip ends with a zero or
    // negative size.
    if (m_trueDstX + m_trueWidth > m_dstClipX + m_dstClipWidth) {
        m_trueWidth = m_dstClipX + m_dstClipWidth - m_trueDstX;
    }
    if (m_trueDstY + m_trueHeight > m_dstClipY + m_dstClipHeight) {
        m_trueHeight = m_dstClipY + m_dstClipHeight - m_trueDstY;
    }
    if (m_trueSrcX < 0 || m_trueSrcY < 0 || m_trueSrcX + m_trueWidth > m_glMaxWidth ||
        m_trueSrcY + m_trueHeight > m_glMaxHeight) {
        throw java::lang::InternalError("Internal error: source rectangle clipping");
    }
    checkDestination();
    // glScissor rejects negative sizes, so they are raised to 0 here. The fields keep the negative
    // value, which the render() calls read as nothing visible.
    gl::api().glScissor(m_trueSrcX, screenToGL(m_trueSrcY, m_trueHeight), std::max(m_trueWidth, 0),
                        std::max(m_trueHeight, 0));
}

void Graphics3D::checkDestination() const {
    if (m_trueDstX >= 0 && m_trueDstY >= 0 &&
        m_trueDstX + m_trueWidth <= m_dstClipX + m_dstClipWidth &&
        m_trueDstY + m_trueHeight <= m_dstClipY + m_dstClipHeight) {
        return;
    }
    // The clip and then the computed rectangle are printed before the throw, as the error text
    // carries no numbers.
    java::lang::System::printLine(
        false, corners(m_dstClipX, m_dstClipY, m_dstClipWidth, m_dstClipHeight).toStdString());
    java::lang::System::printLine(
        false, corners(m_trueDstX, m_trueDstY, m_trueWidth, m_trueHeight).toStdString());
    throw java::lang::InternalError("Internal error: destination rectangle clipping");
}

void Graphics3D::releaseTarget() {
    onGlThread(m_target, [this] {
        // restore2DState() ends in glFinish(), so all drawing is complete before the pixels are
        // released. The target is cleared last; onGlThread() still needed it to finish the screen
        // layer.
        restore2DState();
        m_pixels->release();
        m_target = std::monostate();
    });
}

// Undoes the 3D state first and then sets what 2D drawing expects. The order matters: blending and
// the alpha test are disabled in the first part and enabled again in the second, and the later
// call wins.
void Graphics3D::restore2DState() {
    const gl::Api& g = gl::api();
    g.glDepthFunc(GL_LEQUAL);
    g.glDepthMask(GL_TRUE);
    g.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g.glAlphaFunc(GL_GEQUAL, 0);
    g.glDisable(GL_ALPHA_TEST);
    g.glDisable(GL_BLEND);
    g.glDisable(GL_POLYGON_OFFSET_FILL);
    g.glDisable(GL_FOG);
    PolygonMode::applyDefaults();
    g.glDisable(GL_COLOR_MATERIAL);
    g.glDisable(GL_LIGHTING);
    // The texture switch and the texture matrix exist once per unit, so each unit is selected in
    // turn. Unit 0 is selected again afterwards, and the texture environment set below applies to
    // it.
    for (GLenum unit = 0; unit < NUM_TEXTURE_UNITS; ++unit) {
        g.glActiveTexture(GL_TEXTURE0 + unit);
        g.glDisable(GL_TEXTURE_2D);
        g.glMatrixMode(GL_TEXTURE);
        g.glLoadIdentity();
    }
    g.glActiveTexture(GL_TEXTURE0);
    const jint width = kxemu::GLMaster::mode.width;
    const jint height = kxemu::GLMaster::mode.height;
    g.glMatrixMode(GL_MODELVIEW);
    g.glLoadIdentity();
    g.glMatrixMode(GL_PROJECTION);
    g.glLoadIdentity();
    // One unit equals one pixel, with the origin at the bottom left of the screen. The matrix mode
    // is left at projection; setUpContext() selects modelview at the next bind.
    g.gluOrtho2D(0, width, 0, height);
    g.glViewport(0, 0, width, height);
    g.glClearColor(1, 1, 1, 1);
    g.glDisable(GL_DEPTH_TEST);
    g.glEnable(GL_BLEND);
    g.glEnable(GL_ALPHA_TEST);
    g.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    g.glAlphaFunc(GL_GREATER, 0);
    g.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    g.glShadeModel(GL_SMOOTH);
    g.glFinish();
}

// ---- Viewport, depth range, clearing ------------------------------------------------------

void Graphics3D::setViewport(jint x, jint y, jint width, jint height) {
    if (width < 1 || width > MAX_VIEWPORT_DIMENSION || height < 1 ||
        height > MAX_VIEWPORT_DIMENSION) {
        throw IllegalArgumentException("viewport size " + String::valueOf(width) + " x " +
                                       String::valueOf(height) + " outside 1..1024");
    }
    // The caller's position is relative to the translation, the stored one to the clip corner.
    // With x 0, translation 10 and the clip starting at 15 this gives -5, five columns hidden on
    // the left.
    m_viewportX = x + m_dstOriginX - m_dstClipX;
    m_viewportY = y + m_dstOriginY - m_dstClipY;
    m_viewportWidth = width;
    m_viewportHeight = height;
    // Without a target the values are merely stored, and the next bind replaces them with the full
    // clip.
    if (isBound()) {
        onGlThread(m_target, [this] { computePixelMapping(); });
    }
}

void Graphics3D::setDepthRange(jfloat nearPlane, jfloat farPlane) {
    // The negated form also refuses NaN. The near value may exceed the far one, which reverses the
    // depth mapping.
    if (!(nearPlane >= 0 && nearPlane <= 1 && farPlane >= 0 && farPlane <= 1)) {
        throw IllegalArgumentException("depth range outside [0, 1]");
    }
    m_depthNear = nearPlane;
    m_depthFar = farPlane;
}

// Runs before each clear and draw, so a changed depth range takes effect there. The full viewport
// is passed, even where it leaves the clip: the scissor trims the picture without altering its
// scale.
void Graphics3D::applyViewportAndDepthRange() const {
    const gl::Api& g = gl::api();
    g.glViewport(m_viewportX, screenToGL(m_viewportY, m_viewportHeight), m_viewportWidth,
                 m_viewportHeight);
    g.glDepthRange(m_depthNear, m_depthFar);
}

void Graphics3D::clear(const std::shared_ptr<Background>& background) {
    if (!isBound()) {
        throw IllegalStateException("no target bound");
    }
    onGlThread(m_target, [&] { clearOnGlThread(background); });
}

void Graphics3D::clearOnGlThread(const std::shared_ptr<Background>& background) {
    // The colour clear is scissored to the visible part of the viewport.
    if (!background || background->isColorClearEnabled()) {
        m_pixels->beforeDrawing(m_trueSrcX, m_trueSrcY, m_trueWidth, m_trueHeight);
    } else {
        m_pixels->beforeDrawing(0, 0, 0, 0);
    }
    applyViewportAndDepthRange();
    if (background) {
        background->apply(m_viewportWidth, m_viewportHeight, m_targetFormat);
    } else {
        Background::applyDefaults();
    }
}

// ---- Camera and lights ------------------------------------------------------------------

void Graphics3D::setCamera(const std::shared_ptr<Camera>& camera,
                           const std::shared_ptr<Transform>& transform) {
    float view[16];
    // The transform places the camera in the world, and drawing needs the opposite direction: a
    // camera moved by +10 in z shifts the world by -10. Inverting before any field is written
    // keeps the old camera if the matrix is singular.
    if (transform && !Transform::inverse(transform->data(), view)) {
        throw java::lang::ArithmeticException("the camera transform is singular");
    }
    m_viewTransform.setColumnMajor(transform ? view : kIdentity);
    // Null is accepted here and unsets the camera; checkCanRender() then refuses to draw.
    m_camera = camera;
}

jint Graphics3D::addLight(const std::shared_ptr<Light>& light,
                          const std::shared_ptr<Transform>& transform) {
    if (!light) {
        throw java::lang::NullPointerException("light is null");
    }
    return addLight(*light, transform ? transform->data() : nullptr);
}

// Fills the first empty slot before growing the table: if setLight() emptied slot 1 of three, the
// new light gets index 1. A null transform means identity.
jint Graphics3D::addLight(Light& light, const float* transform) {
    std::lock_guard lock(m_lightsLock);
    auto slot = std::find_if(m_lights.begin(), m_lights.end(),
                             [](const LightSlot& s) { return s.light == nullptr; });
    if (slot == m_lights.end()) {
        // Growing the vector can invalidate iterators, so the one returned by emplace replaces the
        // old.
        slot = m_lights.emplace(m_lights.end());
    }
    // The light must already be owned by a shared_ptr; otherwise shared_from_this() throws.
    slot->light = std::static_pointer_cast<Light>(light.shared_from_this());
    // The matrix is copied, so later changes to the caller's transform do not move the light.
    std::memcpy(slot->transform.data(), transform != nullptr ? transform : kIdentity,
                sizeof kIdentity);
    return static_cast<jint>(slot - m_lights.begin());
}

void Graphics3D::setLight(jint index, const std::shared_ptr<Light>& light,
                          const std::shared_ptr<Transform>& transform) {
    std::lock_guard lock(m_lightsLock);
    if (index < 0 || index >= static_cast<jint>(m_lights.size())) {
        throw java::lang::IndexOutOfBoundsException("light slot " + String::valueOf(index));
    }
    LightSlot& slot = m_lights[static_cast<std::size_t>(index)];
    // A null light empties the slot but keeps it in the table, so the indices of the other lights
    // stay valid.
    slot.light = light;
    std::memcpy(slot.transform.data(), transform ? transform->data() : kIdentity, sizeof kIdentity);
}

// Indices handed out earlier lose their meaning; the next light added gets index 0.
void Graphics3D::resetLights() {
    std::lock_guard lock(m_lightsLock);
    m_lights.clear();
}

// OpenGL lights are numbered by matches, not by slot: if only slots 0 and 2 share a scope bit,
// they become GL_LIGHT0 and GL_LIGHT1. Matches beyond MAX_LIGHTS are left out, so lower slots take
// precedence.
void Graphics3D::applyLights(jint scope) const {
    const gl::Api& g = gl::api();
    std::lock_guard lock(m_lightsLock);
    GLenum count = 0;
    for (const LightSlot& slot : m_lights) {
        if (count == MAX_LIGHTS) {
            break;
        }
        if (!slot.light || (slot.light->getScope() & scope) == 0) {
            continue;
        }
        // OpenGL transforms a light's position by the modelview matrix current when it is set, so
        // view and light transform must be loaded before apply().
        g.glLoadMatrixf(m_viewTransform.data());
        g.glMultMatrixf(slot.transform.data());
        slot.light->apply(GL_LIGHT0 + count);
        ++count;
    }
    // Switches off the remaining lights, which an earlier submesh with more matches may have left
    // on.
    for (; count < MAX_LIGHTS; ++count) {
        g.glDisable(GL_LIGHT0 + count);
    }
}

// ---- Drawing ------------------------------------------------------------------------------

void Graphics3D::render(VertexBuffer& vertices, IndexBuffer& triangles,
                        const Appearance& appearance, const float* transform, jint scope,
                        jfloat alphaFactor) {
    // The camera is used without a null check, so callers must have one set. A camera of scope 1
    // draws nothing of scope 2, since the bits do not overlap.
    if (!m_camera->isValid() || (m_camera->getScope() & scope) == 0) {
        return;
    }
    const gl::Api& g = gl::api();
    m_pixels->beforeDrawing(0, 0, 0, 0);
    applyViewportAndDepthRange();
    applyLights(scope);
    m_camera->applyProjection();
    // Reloads the view because applyLights() leaves the last light's matrix behind. Multiplying
    // the model transform afterwards makes it act on the vertices first.
    g.glLoadMatrixf(m_viewTransform.data());
    if (transform != nullptr) {
        g.glMultMatrixf(transform);
    }
    alphaFactor = Util::clamp(alphaFactor, 0.0f, 1.0f);
    appearance.apply(alphaFactor);
    vertices.load(appearance.getVertexMask(), alphaFactor);
    vertices.applyScaleBias();
    triangles.draw();
}

void Graphics3D::checkCanRender() const {
    if (!isBound() || !m_camera) {
        throw IllegalStateException("drawing needs a bound target and a camera");
    }
}

void Graphics3D::render(const std::shared_ptr<VertexBuffer>& vertices,
                        const std::shared_ptr<IndexBuffer>& triangles,
                        const std::shared_ptr<Appearance>& appearance,
                        const std::shared_ptr<Transform>& transform, jint scope) {
    checkCanRender();
    if (!vertices || !triangles || !appearance) {
        throw java::lang::NullPointerException("vertex buffer, index buffer or appearance is null");
    }
    // Indices count from 0, so one equal to the vertex count is already out of range: four
    // vertices allow at most index 3.
    if (triangles->getMaxIndex() >= vertices->getVertexCount()) {
        throw IllegalStateException("the index buffer refers past the vertex buffer's " +
                                    String::valueOf(vertices->getVertexCount()) + " vertices");
    }
    // Comes after the checks, so bad arguments throw even when the viewport lies wholly outside
    // the clip.
    if (m_trueWidth > 0 && m_trueHeight > 0) {
        onGlThread(m_target, [&] {
            render(*vertices, *triangles, *appearance, transform ? transform->data() : nullptr,
                   scope, 1.0f);
        });
    }
}

void Graphics3D::render(const std::shared_ptr<Node>& node,
                        const std::shared_ptr<Transform>& transform) {
    checkCanRender();
    if (!node) {
        throw java::lang::NullPointerException("node is null");
    }
    // Other node kinds, such as a Camera or a Light, are refused on their own.
    if (dynamic_cast<Mesh*>(node.get()) == nullptr &&
        dynamic_cast<Sprite3D*>(node.get()) == nullptr &&
        dynamic_cast<Group*>(node.get()) == nullptr) {
        throw IllegalArgumentException("only a Mesh, Sprite3D or Group can be rendered");
    }
    if (m_trueWidth > 0 && m_trueHeight > 0) {
        onGlThread(m_target, [&] {
            // The node is both root and starting point. No light target is passed, so the table
            // filled by addLight() stays in use.
            renderQueued(*node, *node, transform ? transform->data() : kIdentity, nullptr);
        });
    }
}

void Graphics3D::render(const std::shared_ptr<World>& world) {
    if (!world) {
        throw java::lang::NullPointerException("world is null");
    }
    auto camera = std::dynamic_pointer_cast<Camera>(world->getActiveCamera());
    if (!isBound() || !camera) {
        throw IllegalStateException("drawing a world needs a bound target and a camera");
    }
    // The traversal starts at the camera and must be able to reach the world from there.
    if (!camera->isChildOf(world.get())) {
        throw IllegalStateException("the world's camera is not in the world");
    }
    // The view is identity because the traversal starts at the camera, which makes its transforms
    // relative to it. The camera stays set after the call.
    setCamera(camera, nullptr);
    onGlThread(m_target, [&] {
        clearOnGlThread(world->getBackground());
        // Empties the table before the traversal, which is given this object as the target for the
        // world's own lights. Lights added earlier by the caller are lost.
        resetLights();
        renderQueued(*world, *camera, kIdentity, this);
    });
}

// Collects first and draws second: setupRender() walks the nodes from the start and fills the
// queue, and commit() draws it.
void Graphics3D::renderQueued(const Node& root, Node& start, const float* toStart,
                              Graphics3D* lightTarget) {
    m_pixels->beforeDrawing(0, 0, 0, 0); // sprites draw themselves, not through render()
    try {
        m_renderQueue.begin(&root, lightTarget);
        start.setupRender(toStart, nullptr, m_renderQueue);
        m_renderQueue.commit(*this);
    } catch (...) {
        // Entries left by a failed traversal or draw must not turn up in the next one, so the
        // queue is emptied before the exception goes on.
        m_renderQueue.clear();
        throw;
    }
    m_renderQueue.clear();
}

} // namespace javax::microedition::m3g
