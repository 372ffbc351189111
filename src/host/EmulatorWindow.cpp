// The host's window side: the screen buffer, building and laying out the window (windowed or
// full screen), titles and icons, showing frames, window events and the end of the run.
#include "host/Config.h"
#include "host/Emulator.h"
#include "midp/lcdui/Canvas.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/midlet/MIDlet.h"
#include "render2d/GLMaster.h"
#include "render2d/GlRenderer2D.h"

#include <cstdio>
#include <thread>

namespace kxemu {

using java::lang::String;
using java::lang::Thread;
using javax::microedition::lcdui::Image;

namespace {

// How long a window rebuild waits for the drawing thread to reach a frame boundary.
constexpr std::chrono::milliseconds kHoldWait{250};
// How long a closed window waits for the main loop to end the run by itself.
constexpr std::chrono::milliseconds kCloseGrace{1000};

bool isInterruption(int id) {
    return id >= 203 && id <= 208;
}

bool isGoingAway(int id) {
    return id == 203 || id == 206 || id == 208;
}

} // namespace

Emulator::Emulator() : Emulator(platform::createDesktopWindow()) {}

Emulator::Emulator(std::unique_ptr<platform::Window> window) : m_window(std::move(window)) {
    emuUsePCKeyboard = true;
    emuShowDebugInfo = false;
    emuHasPointerEvents = true;
    emuKeyMap = "Generic";
    emuMaxFPS = -1;
    fillMenusStr();
    emuInstance = this;
    emuSetCurrent(this);
}

Emulator::~Emulator() {
    Emulator* self = this;
    emuInstance.compare_exchange_strong(self, nullptr);
    emuClearCurrent(this);
}

// ---- Screen buffer -------------------------------------------------------------------------

void Emulator::emuInit() {
    const jint width = canvasWidth;
    const jint height = canvasHeight;
    doubleBufferImg.set(nullptr);
    doubleBufferGfx.set(nullptr);
    std::shared_ptr<Image> image = Image::createImage(width, height);
    std::shared_ptr<javax::microedition::lcdui::Graphics> graphics = image->getGraphics();
    graphics->setColor(0xFFFFFF);
    graphics->fillRect(0, 0, width, height);
    if (drawsWithOpenGl()) {
        // A new canvas size (rotation): the drawable follows, and the screen Graphics draws
        // with OpenGL again.
        graphics->setGraphics(m_glScreen);
        m_glScreen->resizeDisplay(width, height);
        graphics->setClip(0, 0, width, height);
    }
    doubleBufferImg.set(image);
    doubleBufferGfx.set(graphics);
    println("createImage(" + String::valueOf(width) + "x" + String::valueOf(height) + ")");
    loadSettings();
}

// ---- Window --------------------------------------------------------------------------------

void Emulator::onWindowThread(std::function<void()> task) {
    if (m_window->isWindowThread()) {
        task();
    } else {
        m_window->invokeLater(std::move(task));
    }
}

void Emulator::openWindow() {
    std::string error;
    if (GLMaster::enabled) {
        m_window->useOpenGl([] { startSoundBesideOpenGl(); });
    }
    if (!m_window->open(emuHeadless, error)) {
        throw java::lang::IllegalStateException("no window could be opened: " + String(error));
    }
    m_window->setAlwaysOnTop(emuAlwaysOnTop);
    emuSetUpCursors();
    if (Config::KXEmuMenuBar) {
        m_menuBar = menuBarCreate();
        // Attached before the first frame: the window then presents below the bar.
        m_window->attachMenuBar(
            m_menuBar, [this](const MenuItem& item) { actionPerformed(item.actionCommand); });
    }
    m_windowOpened = true;
}

void Emulator::setupWindow(bool fullScreen) {
    if (m_windowOpened && !m_window->isWindowThread()) {
        m_window->invokeAndWait([this, fullScreen] { setupWindow(fullScreen); });
        return;
    }
    canvasAxisX = 0;
    canvasAxisY = 0;
    if (!emuUsePCKeyboard) {
        emuFullScreenEnabled = fullScreen;
    }
    if (!m_windowOpened) {
        openWindow();
    }
    applyWindowTitle();
    layoutWindow();
}

void Emulator::layoutWindow() {
    if (emuFullScreenEnabled) {
        canvasZoom = 1;
        m_window->setDecorated(false);
        m_window->show();
        bestDisplayMode.reset();
        const std::vector<platform::DisplayMode> offered = m_window->displayModes();
        for (const platform::DisplayMode& wanted : BEST_DISPLAY_MODES) {
            for (const platform::DisplayMode& mode : offered) {
                if (mode.width == wanted.width && mode.height == wanted.height &&
                    mode.bitDepth == wanted.bitDepth) {
                    bestDisplayMode = mode;
                    break;
                }
            }
            if (bestDisplayMode) {
                break;
            }
        }
        m_window->enterFullScreen(bestDisplayMode ? &*bestDisplayMode : nullptr);
        return;
    }
    m_window->leaveFullScreen();
    m_window->setDecorated(true);
    resizeWindow();
}

void Emulator::resizeWindow() {
    if (!m_window->isWindowThread()) {
        m_window->invokeAndWait([this] { resizeWindow(); });
        return;
    }
    // Hold the drawing thread at a frame boundary, so the buffer is not being drawn while the
    // window shows it below.
    std::shared_ptr<Thread> drawing = MIDletThread.get();
    if (drawing == Thread::currentThread() || drawing == m_emulatorThread) {
        drawing.reset();
    }
    if (drawing) {
        drawing->emuHold(kHoldWait);
    }
    fitWindowToCanvas();
    emuMakePaint = true;
    update();
    if (drawing) {
        drawing->emuRelease();
    }
}

void Emulator::fitWindowToCanvas() {
    const jint zoom = canvasZoom;
    m_window->setContentSize(canvasWidth * zoom, canvasHeight * zoom);
    canvasAxisX = 0;
    canvasAxisY = 0;
    m_window->show();
}

void Emulator::rotateWindow() {
    const jint width = canvasWidth;
    canvasWidth = canvasHeight.load();
    canvasHeight = width;
    emuCanvasRotated = !emuCanvasRotated;
    emuInit();
    resizeWindow();
}

void Emulator::setFullScreen(bool on) {
    if (on == emuFullScreenEnabled || screenModeChangeRequested) {
        return;
    }
    emuFullScreenEnabled = on;
    F11pressed = true;
    screenModeChangeRequested = true;
}

void Emulator::rebuildWindow() {
    setdownWindow();
    setupWindow(emuFullScreenEnabled);
    if (!emuFullScreenEnabled) {
        String title;
        std::shared_ptr<platform::Surface> icon;
        {
            std::lock_guard lock(m_titleMutex);
            title = applicationWindowTitle;
            icon = applicationIcon;
        }
        if (!title.isNull()) {
            setTitle(title);
        }
        if (icon) {
            setIcon(*icon);
        }
    }
    saveSettings();
}

// ---- Title and icon ------------------------------------------------------------------------

String Emulator::windowTitle() const {
    std::lock_guard lock(m_titleMutex);
    if (!applicationWindowTitle.isNull()) {
        return applicationWindowTitle;
    }
    if (Config::KXTitleBarString != nullptr) {
        return Config::KXTitleBarString;
    }
    return caption + String::valueOf(canvasWidth.load()) + "x" +
           String::valueOf(canvasHeight.load());
}

void Emulator::applyWindowTitle() {
    showWindowTitle(windowTitle());
}

void Emulator::showWindowTitle(const String& title) {
    {
        std::lock_guard lock(m_titleMutex);
        if (m_shownTitle == title) {
            return;
        }
        m_shownTitle = title;
    }
    onWindowThread([this, title] { m_window->setTitle(title.toStdString()); });
}

void Emulator::setTitle(const String& title) {
    {
        std::lock_guard lock(m_titleMutex);
        applicationWindowTitle = title;
    }
    showWindowTitle(Config::KXTitleBarString != nullptr ? String(Config::KXTitleBarString) : title);
}

void Emulator::setIcon(const std::shared_ptr<Image>& icon) {
    if (!icon || !icon->emuPixels()) {
        return;
    }
    setIcon(*icon->emuPixels());
}

void Emulator::setIcon(const platform::Surface& icon) {
    auto copy = std::make_shared<platform::Surface>(icon);
    {
        std::lock_guard lock(m_titleMutex);
        applicationIcon = copy;
    }
    if (m_windowOpened) {
        onWindowThread([this, copy] { m_window->setIcon(*copy); });
    }
}

// ---- Showing frames ------------------------------------------------------------------------

void Emulator::paint() {
    update();
}

void Emulator::update() {
    // In OpenGL mode the emulator thread shows the frames.
    if (!emuMakePaint || drawsWithOpenGl()) {
        return;
    }
    presentScreenBuffer();
    // The drawing thread waits for the flag: the buffer holds still until it is cleared.
    const jint frame = ++m_framesPresented;
    emuFramePresented(frame);
    emuMakePaint = false;
    wakeFrameWaiters();
    countPresentedFrame(frame);
}

void Emulator::presentScreenBuffer() {
    const jint zoom = canvasZoom;
    std::shared_ptr<Image> image = doubleBufferImg.get();
    platform::Surface* raster = image ? image->emuRaster() : nullptr;
    if (!raster) {
        m_window->presentFill(canvasWidth * zoom, canvasHeight * zoom, 0xFFFFFF);
        return;
    }
    if (emuPauseEventRunning) {
        // A simulated incoming call greys the whole screen; the game's clip stays as it was.
        std::shared_ptr<javax::microedition::lcdui::Graphics> graphics = doubleBufferGfx.get();
        if (graphics) {
            const jint clipX = graphics->getClipX();
            const jint clipY = graphics->getClipY();
            const jint clipWidth = graphics->getClipWidth();
            const jint clipHeight = graphics->getClipHeight();
            graphics->setClip(0, 0, canvasWidth, canvasHeight);
            graphics->setColor(INCOMING_CALL_GREY);
            graphics->fillRect(0, 0, canvasWidth, canvasHeight);
            graphics->setClip(clipX, clipY, clipWidth, clipHeight);
        }
    }
    m_window->present(*raster, zoom);
}

void Emulator::countPresentedFrame(jint frame) {
    const jint limit = emuMaxFrames;
    if (limit > 0 && frame == limit) {
        emuExit(0);
    }
}

platform::Surface Emulator::emuPresentedPixels() {
    platform::Surface pixels;
    m_window->invokeAndWait([this, &pixels] { pixels = m_window->presentedPixels(); });
    return pixels;
}

// ---- Window events -------------------------------------------------------------------------

void Emulator::windowEvent(int id) {
    const jlong now = java::lang::System::currentTimeMillis();
    if (now - eventTime >= 50 && emuMIDletStarted && isInterruption(id)) {
        try {
            if (isGoingAway(id)) {
                if (!F11pressed) {
                    Thread::sleep(50);
                    Thread::sleep(10);
                    if (auto current = canvas.get()) {
                        current->hideNotify();
                    }
                }
            } else {
                F11pressed = false;
                if (auto current = canvas.get()) {
                    current->showNotify();
                }
            }
        } catch (const java::lang::Throwable& error) {
            error.printStackTrace();
        } catch (const std::exception& error) {
            printErrorLine(error.what());
        }
    }
    eventTime = java::lang::System::currentTimeMillis();
}

void Emulator::windowClosing() {
    if (m_closing.exchange(true)) {
        return;
    }
    emuForceExit = true;
    // The run ends once the MIDlet's clean-up has returned and the main loop (if the emulator
    // thread is still at work) has stopped, so a game saving in destroyApp is not cut short;
    // and it ends after kCloseGrace in any case, should either never finish. The clean-up runs
    // off the window thread so that it cannot keep the loop from noticing the deadline.
    const bool loopRunning = m_emulatorThread && m_emulatorThread->isAlive();
    m_closeStepsLeft = loopRunning ? 2 : 1;
    m_window->requestExitAfter(0, kCloseGrace);
    std::make_shared<Thread>([this] {
        try {
            if (javax::microedition::midlet::MIDlet* current =
                    javax::microedition::midlet::MIDlet::currentMIDlet) {
                javax::microedition::midlet::MIDletHost::destroyApp(*current, true);
            }
        } catch (...) {
            // The MIDlet's own clean-up failing must not keep the window open.
        }
        closeStepDone();
    })->start();
}

void Emulator::closeStepDone() {
    if (m_closeStepsLeft.fetch_sub(1) == 1) {
        emuExit(0);
    }
}

// ---- The run -------------------------------------------------------------------------------

int Emulator::emuRunWindowLoop() {
    m_presentingEnded = false;
    const int status = m_window->runEventLoop(*this);
    // With no loop to show it, a drawing thread waiting for its frame would wait for ever.
    m_presentingEnded = true;
    wakeFrameWaiters();
    return status;
}

void Emulator::emuExit(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    m_window->requestExit(status);
}

} // namespace kxemu
