// Graphics3D: the 3D rendering context. It binds a target (a Graphics or a mutable Image2D),
// maps the viewport onto the OpenGL frame buffer, holds the camera and the light table,
// clears, draws submeshes, subtrees and worlds, and gives the 2D renderer its state back.
#pragma once

#include "m3g/RenderQueue.h"
#include "m3g/Transform.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace javax::microedition::lcdui {
class Graphics;
}

namespace javax::microedition::m3g {

class Appearance;
class Background;
class Camera;
class Image2D;
class IndexBuffer;
class Light;
class Node;
class TargetPixels;
class VertexBuffer;
class World;

class Graphics3D {
public:
    static constexpr jint ANTIALIAS = 2;
    static constexpr jint DITHER = 4;
    static constexpr jint TRUE_COLOR = 8;
    static constexpr jint MAX_LIGHTS = 8;
    static constexpr jint MAX_TEXTURE_DIMENSION = 256;
    static constexpr jint MAX_VIEWPORT_DIMENSION = 1024;
    static constexpr jint NUM_TEXTURE_UNITS = 2;
    static constexpr jint MAX_TRANSFORMS_PER_VERTEX = 2;

    using Properties = std::map<std::string, std::variant<bool, jint>>;

    static std::shared_ptr<Graphics3D> getInstance();
    static jint getMaxLights() { return MAX_LIGHTS; }
    static jint getMaxTextureDimension() { return MAX_TEXTURE_DIMENSION; }
    static jint getNumTextureUnits() { return NUM_TEXTURE_UNITS; }
    // A new table on every call.
    static Properties getProperties();

    ~Graphics3D();
    Graphics3D(const Graphics3D&) = delete;
    Graphics3D& operator=(const Graphics3D&) = delete;

    void bindTarget(const std::shared_ptr<lcdui::Graphics>& target, bool depthBuffer = true,
                    jint hints = 0);
    void bindTarget(const std::shared_ptr<Image2D>& target, bool depthBuffer = true,
                    jint hints = 0);
    // A null target: NullPointerException (or IllegalStateException while one is bound).
    void bindTarget(std::nullptr_t, bool depthBuffer = true, jint hints = 0);
    void releaseTarget();

    void setViewport(jint x, jint y, jint width, jint height);
    jint getViewportX() const { return m_viewportX - m_dstOriginX + m_dstClipX; }
    jint getViewportY() const { return m_viewportY - m_dstOriginY + m_dstClipY; }
    jint getViewportWidth() const { return m_viewportWidth; }
    jint getViewportHeight() const { return m_viewportHeight; }
    void setDepthRange(jfloat nearPlane, jfloat farPlane);
    void clear(const std::shared_ptr<Background>& background);

    // transform: camera to world coordinates (null: identity).
    void setCamera(const std::shared_ptr<Camera>& camera,
                   const std::shared_ptr<Transform>& transform);
    const std::shared_ptr<Camera>& getCurrentCamera() const { return m_camera; }
    // Returns the slot the light went into.
    jint addLight(const std::shared_ptr<Light>& light, const std::shared_ptr<Transform>& transform);
    void setLight(jint index, const std::shared_ptr<Light>& light,
                  const std::shared_ptr<Transform>& transform);
    void resetLights();

    void render(const std::shared_ptr<World>& world);
    void render(const std::shared_ptr<Node>& node, const std::shared_ptr<Transform>& transform);
    void render(const std::shared_ptr<VertexBuffer>& vertices,
                const std::shared_ptr<IndexBuffer>& triangles,
                const std::shared_ptr<Appearance>& appearance,
                const std::shared_ptr<Transform>& transform, jint scope = -1);

    // Host side.
    // Draws one submesh: transform (column-major, may be null) maps it into world coordinates.
    void render(VertexBuffer& vertices, IndexBuffer& triangles, const Appearance& appearance,
                const float* transform, jint scope, jfloat alphaFactor);
    jint addLight(Light& light, const float* transform);
    // The viewport as OpenGL sees it: relative to the clip rectangle's top-left corner.
    jint emuViewportX() const { return m_viewportX; }
    jint emuViewportY() const { return m_viewportY; }
    jint emuMaxHeight() const { return m_glMaxHeight; }
    // Top-down y of a rectangle of height h into OpenGL's bottom-up y.
    jint screenToGL(jint y, jint h) const { return m_glMaxHeight - y - h; }
    bool isBound() const { return !std::holds_alternative<std::monostate>(m_target); }
    // The camera's view: world to camera coordinates, column-major.
    const float* emuViewTransform() const { return m_viewTransform.data(); }
    // A new context for tests that need one as the process starts it.
    static void emuResetInstance();

private:
    using Target =
        std::variant<std::monostate, std::shared_ptr<lcdui::Graphics>, std::shared_ptr<Image2D>>;
    struct LightSlot {
        std::shared_ptr<Light> light; // empty slot: null
        std::array<float, 16> transform{};
    };

    Graphics3D();

    Target m_target;
    jint m_targetFormat = 0;
    jint m_dstClipX = 0;
    jint m_dstClipY = 0;
    jint m_dstClipWidth = 0;
    jint m_dstClipHeight = 0;
    jint m_dstOriginX = 0;
    jint m_dstOriginY = 0;
    jint m_viewportX = 0;
    jint m_viewportY = 0;
    jint m_viewportWidth = 0;
    jint m_viewportHeight = 0;
    float m_depthNear = 0;
    float m_depthFar = 1;
    jint m_trueSrcX = 0;
    jint m_trueSrcY = 0;
    jint m_trueWidth = 0;
    jint m_trueHeight = 0;
    jint m_trueDstX = 0;
    jint m_trueDstY = 0;
    jint m_glMaxWidth = 0;
    jint m_glMaxHeight = 0;
    Transform m_viewTransform;
    std::shared_ptr<Camera> m_camera;
    std::vector<LightSlot> m_lights;
    mutable std::mutex m_lightsLock;
    RenderQueue m_renderQueue;
    bool m_depthBufferEnabled = true;
    bool m_antialiasingEnabled = false;
    bool m_ditheringEnabled = false;
    bool m_trueColorEnabled = false;
    std::unique_ptr<TargetPixels> m_pixels;

    void bind(Target target, bool depthBuffer, jint hints);
    void bindOnGlThread(Target target, bool depthBuffer, jint hints);
    // Runs `call` on the thread that owns the OpenGL context (at once when there is none, as
    // in software mode) while the calling thread waits, after the 2D drawing queued before
    // it for `target`. Every call that touches OpenGL goes through here.
    template <typename Call> static void onGlThread(const Target& target, Call&& call);
    // Queues the pictures the screen renderer of `target` still holds for the screen.
    static void sealScreenLayer(const Target& target);
    void clearOnGlThread(const std::shared_ptr<Background>& background);
    void readTargetClip(const Target& target);
    void setUpContext() const;
    void computePixelMapping();
    void checkDestination() const;
    void applyViewportAndDepthRange() const;
    void applyLights(jint scope) const;
    void checkCanRender() const;
    // Queues what the traversal from start finds (the queue's root is root) and draws it.
    void renderQueued(const Node& root, Node& start, const float* toStart, Graphics3D* lightTarget);
    static void restore2DState();
};

} // namespace javax::microedition::m3g
