// GLMaster: the OpenGL renderer of the phone screen, process-wide static state only. One
// OpenGL unit is one phone pixel; callers pass phone coordinates (origin top-left, y down) and
// every vertex and scissor rectangle is flipped against the drawable's height.
//
// Every OpenGL call goes through the dispatch table, and like the context all of this runs on
// the thread that owns the context: the one that called initialize (the emulator thread). The
// drawable itself (creating it, presenting, full screen, message boxes) is the display layer
// behind `display`, which the host sets before initialize. Other renderers that draw into the
// same context (the 3D API) do so on that thread while `initialized` holds; emuIsGlThread()
// tells whether the calling thread is it.
#pragma once

#include "java/lang.h"
#include "platform/raster/Surface.h"
#include "platform/window/GlDisplay.h"
#include "render2d/Texture.h"
#include "render2d/TextureLoader.h"

#include <array>
#include <atomic>
#include <memory>
#include <thread>

namespace kxemu {

// The size of the OpenGL drawable, one unit per phone pixel.
struct GlDisplayMode {
    jint width = 0;
    jint height = 0;
};

class GLMaster {
public:
    // Blend effects for the next fillRect or drawImage only. 2 has its own behaviour without a
    // name; values above 6 share one.
    static constexpr jint GL_EFFECT_NONE = 0;
    static constexpr jint GL_EFFECT_COLOR_ADDITIVE = 1;
    static constexpr jint GL_EFFECT_ALPHA_ADDITIVE = 3;
    static constexpr jint GL_EFFECT_COLOR_SUBSTRACT = 4;
    static constexpr jint GL_EFFECT_TRANSLUCENCY = 5;
    static constexpr jint GL_EFFECT_COLOR_MODULATION = 6;

    // OpenGL rendering requested (-3d); cleared when the start fails. Read by drawing threads.
    static inline std::atomic<bool> enabled{false};
    // The context exists and the start sequence completed; drawing does nothing until then.
    static inline std::atomic<bool> initialized{false};

    // The drawable on the window's drawing area; null until the host sets it (a start without
    // one fails and the run goes on in software).
    static inline std::shared_ptr<platform::GlDisplay> display;

    // The rest belongs to the OpenGL thread.
    static inline GlDisplayMode mode;
    static inline std::unique_ptr<TextureLoader> textureLoader;
    // R, G, B, A in 0 .. 1, for fills, lines and the texture environment.
    static inline std::array<jfloat, 4> currentColor{0.0f, 0.0f, 0.0f, 0.0f};
    static inline jint clipX = 0;
    static inline jint clipY = 0;
    static inline jint clipW = 0;
    static inline jint clipH = 0;
    static inline jint graphicsEffect = GL_EFFECT_NONE;
    static inline jfloat zoomLevel = 1.0f;
    static inline jfloat zoomLevelX = 1.0f;
    static inline jfloat zoomLevelY = 1.0f;
    static inline bool fullScreenEnabled = false;
    static inline jint nextTextID = 1000;

    // Creates the drawable of the canvas size on `display`, makes its context current on the
    // calling thread and runs the start sequence. On any failure: "Warning" message box,
    // "OGL Error" and the stack trace, `enabled` and `initialized` cleared (software from then
    // on). Does nothing when already initialized.
    static void initialize();
    // Releases the drawable, clears `initialized` and ends the run (emuForceExit).
    static void destroy();
    // Once per frame: ends the run on a close request, repaints a hidden but dirty window and
    // waits, then shows the frame and starts the next one white and unclipped.
    static void mainLoopTick();
    static void toggleFullScreen(bool full);
    // A native message box; a grabbed mouse is released meanwhile. Null texts show as "".
    static void alert(const java::lang::String& title, const java::lang::String& message);

    // The start sequence without a display layer, on a context of width × height the caller
    // has made current (tests, benchmarks): glInit, the texture loader, the screen cleared
    // white; then `initialized`.
    static void emuStartOnCurrentContext(jint width, jint height);
    // Whether the calling thread owns the context (the one that started the renderer).
    static bool emuIsGlThread() { return std::this_thread::get_id() == glThread; }
    // The frame drawn so far, read back from the drawable: opaque ARGB, top row first.
    static platform::Surface emuReadFrame();
    // A new drawable size (the canvas was rotated): projection, viewport and clip follow.
    static void emuSetDisplaySize(jint width, jint height);
    // The fixed state every operation returns to: one unit per pixel, source-alpha blending,
    // texels of alpha 0 discarded, textures drawn in their own colours.
    static void glInit();

    // Stores the clip and makes it the scissor rectangle (y flipped, nothing clamped).
    static void setClip(jint x, jint y, jint width, jint height);
    static jint getClipX() { return clipX; }
    static jint getClipY() { return clipY; }
    static jint getClipWidth() { return clipW; }
    static jint getClipHeight() { return clipH; }

    // Components are divided by 256, so 0xFF gives 0.99609375; an alpha byte of 0 (a plain
    // 0xRRGGBB colour) counts as opaque.
    static void setColor(jint argb);
    // A translucent colour applies to one fill only: the alpha is opaque again afterwards.
    static void fillRect(jint x, jint y, jint width, jint height);
    // Always opaque; leaves a pending effect pending.
    static void drawLine(jint x1, jint y1, jint x2, jint y2);
    // The outline covers (width + 1) × (height + 1) pixels.
    static void drawRect(jint x, jint y, jint width, jint height);
    static void drawImage(const std::shared_ptr<Texture>& tex, jint x, jint y);
    // The source rectangle (sx, sy, w, h) of the texture's picture with its top-left corner at
    // (x, y); the part beyond the texture's extent is cut off, the size scaled by the zoom.
    static void drawImageRect(const std::shared_ptr<Texture>& tex, jint sx, jint sy, jint w, jint h,
                              jint x, jint y);
    // The whole drawable unclipped and filled white.
    static void cls();

    // Textures, or null before the start or after an error ("*** OGL ERROR: ..." printed).
    static std::shared_ptr<Texture> createTexture(jint width, jint height);
    static std::shared_ptr<Texture>
    createTexture(const std::shared_ptr<const platform::Surface>& image);
    static std::shared_ptr<Texture> createTexture(const java::lang::String& name);
    // Not drawn: binds the source and prints the target's texture name.
    static void drawImageToTexture(const std::shared_ptr<Texture>& target,
                                   const std::shared_ptr<Texture>& source, jint x, jint y);
    // Writes the picture as Textures/texture_<n>.png (the first free n from nextTextID on),
    // uncompressed RGBA, and returns that name, also when writing failed.
    static java::lang::String saveTexture(const std::shared_ptr<const platform::Surface>& image);

    static void setGraphicsEffect(jint effect) { graphicsEffect = effect; }
    static jint getGraphicsEffect() { return graphicsEffect; }
    static void setZoomLevel(jfloat zoom);
    static jfloat getZoomLevel() { return zoomLevel; }

    // Every field back to its value at process start (tests that start one renderer after
    // another in one process).
    static void emuResetState();

private:
    static inline std::thread::id glThread;

    // Steps 3 to 10 of the start: the screen cleared white on both buffers, the fixed state,
    // the texture loader; `initialized` from then on.
    static void runStartSequence();
    // Shows the frame through the display layer, when there is one.
    static void updateDisplay();
    static void applyEffect(jint effect);
    // Back to the default texture environment and blending after an effect; clears it.
    static void endEffect();
    static void clipToDisplay();
};

} // namespace kxemu
