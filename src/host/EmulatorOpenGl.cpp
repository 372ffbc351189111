// OpenGL mode (-3d) of the emulator thread: starting GLMaster on the window's drawable, and
// showing the frames that drawing threads hand over, since only this thread may draw.
#include "host/Emulator.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/media/Manager.h"
#include "render2d/GLMaster.h"
#include "render2d/GlRenderer2D.h"
#include "render2d/GlThreadCalls.h"

#include <thread>

namespace kxemu {

// The emulator thread shows every frame in OpenGL mode, so the work a game's first
// callSerially task gives it delays the first frame, and the slowest is the sound's start (the
// audio device and the synthesizer's sound font). Started on a thread of its own while the
// window loads the OpenGL driver, the two share the machine's cores; a game that asks for
// sound sooner waits for it.
void Emulator::startSoundBesideOpenGl() {
    std::thread([] {
        try {
            javax::microedition::media::Manager::emuAudioSystem();
        } catch (const std::exception&) {
            // Nothing is kept: the game's own first use of sound tries again and reports it.
        }
    }).detach();
}

void Emulator::startOpenGl() {
    if (!GLMaster::enabled) {
        return;
    }
    GLMaster::display = m_window->glDisplay();
    // Sized and shown without a frame: the game's first frame is frame 1 in both modes, so
    // input scripts and screenshots by frame number meet the same moments.
    m_window->invokeAndWait([this] { fitWindowToCanvas(); });
    GLMaster::initialize();
    if (!GLMaster::initialized) {
        return; // said why; the screen stays in software
    }
    m_glScreen = std::make_shared<render2d::GlRenderer2D>();
    if (std::shared_ptr<javax::microedition::lcdui::Graphics> graphics = doubleBufferGfx.get()) {
        graphics->setGraphics(m_glScreen);
        graphics->setClip(0, 0, canvasWidth, canvasHeight);
    }
    m_drawingWithOpenGl = true;
}

void Emulator::openGlStep() {
    if (!GLMaster::initialized) {
        return;
    }
    if (m_glFrameReady) {
        presentGlFrame();
    } else if (GLMaster::display && GLMaster::display->isCloseRequested()) {
        GLMaster::destroy();
    }
}

void Emulator::presentGlFrame() {
    m_glPresenting = true;
    render2d::GlThreadCalls::runQueued();
    if (emuPauseEventRunning) {
        greyGlScreen();
    }
    const jint frame = ++m_framesPresented;
    // Before the frame is shown: a screenshot reads it back from the drawable.
    emuFramePresented(frame);
    if (m_glScreenShotRequested.exchange(false)) {
        saveScreenShot(GLMaster::emuReadFrame());
    }
    GLMaster::mainLoopTick();
    m_glPresenting = false;
    m_glFrameReady = false;
    emuMakePaint = false;
    wakeFrameWaiters();
    countPresentedFrame(frame);
}

void Emulator::greyGlScreen() {
    // The game's clip, colour and pending effect carry over to its next frame: keep them.
    const auto colour = GLMaster::currentColor;
    const jint effect = GLMaster::graphicsEffect;
    const jint clipX = GLMaster::clipX;
    const jint clipY = GLMaster::clipY;
    const jint clipWidth = GLMaster::clipW;
    const jint clipHeight = GLMaster::clipH;
    GLMaster::graphicsEffect = GLMaster::GL_EFFECT_NONE;
    GLMaster::setClip(0, 0, GLMaster::mode.width, GLMaster::mode.height);
    GLMaster::setColor(INCOMING_CALL_GREY);
    GLMaster::fillRect(0, 0, GLMaster::mode.width, GLMaster::mode.height);
    GLMaster::setClip(clipX, clipY, clipWidth, clipHeight);
    GLMaster::currentColor = colour;
    GLMaster::graphicsEffect = effect;
}

platform::Surface Emulator::shownFramePicture() {
    if (drawsWithOpenGl() && GLMaster::emuIsGlThread()) {
        return GLMaster::emuReadFrame();
    }
    std::shared_ptr<javax::microedition::lcdui::Image> image = doubleBufferImg.get();
    const platform::Surface* raster = image ? image->emuRaster() : nullptr;
    return raster ? *raster : platform::Surface();
}

} // namespace kxemu
