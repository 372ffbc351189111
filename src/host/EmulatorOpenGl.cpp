// OpenGL mode (-3d) of the emulator thread: starting GLMaster on the window's drawable, and
// showing the frames that drawing threads hand over, since only this thread may draw.
#include "host/Emulator.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "render2d/GLMaster.h"
#include "render2d/GlRenderer2D.h"
#include "render2d/GlThreadCalls.h"

namespace kxemu {

void Emulator::startOpenGl() {
    if (!GLMaster::enabled) {
        return;
    }
    GLMaster::display = m_window->glDisplay();
    resizeWindow();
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

platform::Surface Emulator::shownFramePicture() {
    if (drawsWithOpenGl() && GLMaster::emuIsGlThread()) {
        return GLMaster::emuReadFrame();
    }
    std::shared_ptr<javax::microedition::lcdui::Image> image = doubleBufferImg.get();
    const platform::Surface* raster = image ? image->emuRaster() : nullptr;
    return raster ? *raster : platform::Surface();
}

} // namespace kxemu
