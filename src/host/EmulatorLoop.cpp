// The emulator thread (MIDlet start and the main loop) and the frame hand-over from the
// drawing thread to the window thread, with the frame-rate cap and the debug hold.
#include "host/Config.h"
#include "host/Emulator.h"
#include "host/GameInfo.h"
#include "host/MIDletRegistry.h"
#include "midp/lcdui/Canvas.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/midlet/MIDlet.h"
#include "render2d/GLMaster.h"
#include "render2d/GlRenderer2D.h"
#include "render2d/GlThreadCalls.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace kxemu {

using java::lang::String;
using java::lang::Thread;
using javax::microedition::lcdui::Graphics;

namespace {

constexpr jint kEraseColour = 0xF5B9AF;

// The steady clock is unaffected by changes of the system time, and it is the clock capFrameRate
// sleeps by.
std::int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Prints what a failure says, as a stack trace would start.
void printFailure(const std::exception& error) {
    if (const auto* throwable = dynamic_cast<const java::lang::Throwable*>(&error)) {
        throwable->printStackTrace();
    } else {
        Emulator::printErrorLine(error.what());
    }
}

// Keeps emuPaintRunning set for a scope, also when the drawing thread unwinds.
class PaintRunning {
public:
    // While the flag is set, mainLoopIteration leaves a waiting callSerially task alone, so that
    // it does not run in the middle of a paint.
    PaintRunning() { Emulator::emuPaintRunning = true; }
    ~PaintRunning() { Emulator::emuPaintRunning = false; }
    PaintRunning(const PaintRunning&) = delete;
    PaintRunning& operator=(const PaintRunning&) = delete;
};

} // namespace

// ---- Emulator thread -----------------------------------------------------------------------

void Emulator::emuStart(const String& className) {
    // The name has to be stored before the thread starts, because run reads it.
    execClassName = className;
    m_emulatorThread = std::make_shared<Thread>([this] { run(); });
    m_emulatorThread->start();
}

void Emulator::run() {
    printLine(" ");
    printLine(" ");
    printLine("Starting MIDlet");
    printLine("---------------");
    printLine("Launching class: " + execClassName);
    // Comes before startMIDlet because the game may already draw in startApp, on this same thread.
    startOpenGl();
    if (!startMIDlet()) {
        return;
    }
    m_mainLoopRunning = true;
    while (!emuForceExit) {
        // The try sits inside the loop, so a failing task or step costs one turn and not the whole
        // run.
        try {
            if (mainLoopIteration()) {
                break;
            }
        } catch (const std::exception& error) {
            printFailure(error);
            printLine("error..........");
            // Without this, a window rebuild that throws would be tried again on every turn.
            screenModeChangeRequested = false;
        }
        pauseBetweenTurns();
    }
    m_mainLoopRunning = false;
    if (drawsWithOpenGl() && GLMaster::initialized) {
        GLMaster::destroy();
    }
    // A task still waiting would never be run now, as the loop that takes it has ended.
    emuSerially.set(nullptr);
    printLine(" ");
    printLine("---------------");
    printLine("MIDlet Stopped!");
    printLine("===============");
    printLine(" ");
    // When the window is being closed, the closing side is told that this thread is done;
    // otherwise a run that is not an applet exits with code 0.
    if (m_closing) {
        closeStepDone();
    } else if (!applet) {
        emuExit(0);
    }
    emuMIDletStarted = false;
}

void Emulator::pauseBetweenTurns() {
    if (drawsWithOpenGl() && GLMaster::initialized) {
        // Game threads waiting for their 3D calls end the pause at once.
        render2d::GlThreadCalls::serve(std::chrono::milliseconds(1));
    } else {
        // Keeps the loop from spinning at full speed when there is nothing to do.
        Thread::sleep(1);
    }
}

bool Emulator::startMIDlet() {
    try {
        // A missing class ends the run with code -2, any other failure to create or start the
        // MIDlet with -3. The narrower catch must stay first to keep the two apart.
        m_midlet = MIDletRegistry::newInstance(execClassName);
    } catch (const java::lang::ClassNotFoundException& error) {
        println("Class not found: " + execClassName);
        error.printStackTrace();
        emuExit(-2);
        return false;
    } catch (const std::exception& error) {
        println("Error opening Class: " + execClassName);
        printFailure(error);
        emuExit(-3);
        return false;
    }
    try {
        javax::microedition::midlet::MIDletHost::startApp(*m_midlet);
        // Set only once startApp has returned, which is also when pointer events and println begin
        // to get through.
        emuMIDletStarted = true;
        if (auto current = canvas.get()) {
            current->showNotify();
        }
    } catch (const std::exception& error) {
        println("Error opening Class: " + execClassName);
        printFailure(error);
        emuExit(-3);
        return false;
    }
    // A notifyDestroyed issued during startApp is forgotten; a closed window is not.
    if (!m_closing) {
        emuForceExit = false;
    }
    return true;
}

bool Emulator::mainLoopIteration() {
    if (screenModeChangeRequested) {
        // This thread stands still until the rebuild is done, so the window thread must not be
        // waiting for it at that moment.
        m_window->invokeAndWait([this] { rebuildWindow(); });
        screenModeChangeRequested = false;
    }
    openGlStep();
    if (emuSerially.get() && !emuPaintRunning) {
        Thread::sleep(1);
        // The task may have been taken or cleared since the check above, so the result is tested
        // again. At most one task runs per turn.
        if (std::shared_ptr<java::lang::Runnable> task = emuSerially.take()) {
            task->run();
        }
    }
    if (emuCloseMIDletRequest) {
        std::shared_ptr<Thread> drawing = MIDletThread.get();
        // A close request completes only when the last thread that drew has ended; until then the
        // loop keeps turning, which still serves its frames. Returning true ends the loop in run.
        if (drawing && !drawing->isAlive()) {
            emuCloseMIDletRequest = false;
            MIDletThread.set(nullptr);
            return true;
        }
    }
    return false;
}

// ---- Frame hand-over -----------------------------------------------------------------------

void Emulator::makeMIDletRepaint() {
    std::shared_ptr<Thread> self = Thread::currentThread();
    // The latest thread to repaint counts as the drawing thread, and mainLoopIteration waits for
    // its end when closing.
    MIDletThread.set(self);
    // The emulator thread is spared, since it has to live on to finish the main loop.
    if (emuCloseMIDletRequest && self != m_emulatorThread) {
        self->emuRequestStop();
    }
    Thread::emuFrameBoundary();
    {
        PaintRunning running;
        std::shared_ptr<Graphics> graphics = doubleBufferGfx.get();
        // Without a buffer image, its graphics or a canvas no frame is drawn, but the frame cap
        // and the debug hold below still apply.
        if (doubleBufferImg.get() && graphics && canvas.get()) {
            graphics->setClip(0, 0, canvasWidth, canvasHeight);
            // The exchange consumes the request, so one key press erases once. The wiped screen is
            // shown for 50 ms before the game paints over it.
            if (emuEraseScreenRequest.exchange(false)) {
                eraseScreen();
                forceRender();
                Thread::sleep(50);
            }
            paintCanvas(graphics);
            forceRender();
        }
    }
    if (!applet && Config::KXTitleBarString == nullptr && GameInfo::title() != nullptr) {
        bool gameTitled = false;
        {
            // The mutex is held for the check alone and is free again before showWindowTitle is
            // called.
            std::lock_guard lock(m_titleMutex);
            gameTitled = !applicationWindowTitle.isNull();
        }
        if (!gameTitled) {
            showWindowTitle(GameInfo::title());
        }
    }
    // Both waits come after the PaintRunning scope, so callSerially tasks can still run while
    // another thread sleeps or is held here.
    capFrameRate();
    holdWhileDebugPaused();
}

void Emulator::paintCanvas(const std::shared_ptr<Graphics>& graphics) {
    // A paint that throws is reported and whatever it drew is still shown. Only std::exception is
    // caught; anything else unwinds to the caller.
    try {
        if (auto current = canvas.get()) {
            current->paint(graphics);
        }
    } catch (const std::exception& error) {
        println("*** Render Exception ***");
        printFailure(error);
    }
}

void Emulator::eraseScreen() {
    if (std::shared_ptr<Graphics> graphics = doubleBufferGfx.get()) {
        graphics->setColor(kEraseColour);
        graphics->fillRect(0, 0, canvasWidth, canvasHeight);
    }
}

void Emulator::forceRender() {
    // Must be set before the frame is announced, because the wait below ends when the flag is
    // cleared again.
    emuMakePaint = true;
    if (drawsWithOpenGl()) {
        // The frame has to be finished before it is marked ready, or the emulator thread could
        // pick it up half drawn.
        m_glScreen->finishFrame();
        m_glFrameReady = true;
        if (GLMaster::emuIsGlThread()) {
            // Drawn on the emulator thread itself (startApp, a callSerially task, a repaint
            // while a frame is being shown): shown at once.
            if (m_glPresenting) {
                render2d::GlThreadCalls::runQueued();
            } else {
                presentGlFrame();
            }
            return;
        }
    } else if (m_window->isWindowThread()) {
        // Painting on the window thread itself: waiting for it would never end.
        update();
        return;
    }
    if (!drawsWithOpenGl()) {
        m_window->requestRepaint();
    }
    const std::shared_ptr<Thread> self = Thread::currentThread();
    // Registered before the wait begins, so that wakeFrameWaiters finds this thread from the
    // start.
    addFrameWaiter(self);
    try {
        // The second condition lets the thread go when no more frames will be shown; the flag
        // alone might then stay set for good.
        Thread::emuWaitAtFrameBoundary([this] { return !emuMakePaint || m_presentingEnded; });
    } catch (...) {
        // The wait can end by an exception. The entry must go in that case too, as the list would
        // otherwise keep the thread object alive and go on waking it.
        removeFrameWaiter(self);
        throw;
    }
    removeFrameWaiter(self);
}

void Emulator::addFrameWaiter(const std::shared_ptr<Thread>& thread) {
    std::lock_guard lock(m_frameWaitersMutex);
    m_frameWaiters.push_back(thread);
}

void Emulator::removeFrameWaiter(const std::shared_ptr<Thread>& thread) {
    std::lock_guard lock(m_frameWaitersMutex);
    const auto found = std::find(m_frameWaiters.begin(), m_frameWaiters.end(), thread);
    if (found != m_frameWaiters.end()) {
        m_frameWaiters.erase(found);
    }
}

void Emulator::wakeFrameWaiters() {
    std::lock_guard lock(m_frameWaitersMutex);
    for (const std::shared_ptr<Thread>& waiter : m_frameWaiters) {
        waiter->emuWake();
    }
}

void Emulator::capFrameRate() {
    // Zero or less means no cap.
    const jint fps = emuMaxFPS;
    if (fps <= 0) {
        return;
    }
    const std::int64_t last = maxFpsNanos;
    // The first frame has no predecessor and only records its time.
    if (last != 0) {
        // The division is in whole milliseconds: 60 fps gives 16 ms, so really up to 62.5 frames a
        // second, and a cap above 1000 gives no wait at all.
        const std::chrono::nanoseconds due{last + std::int64_t{1000 / fps} * 1'000'000};
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(due)));
    }
    // Taken after the sleep, so a late frame moves the schedule on and is not made up for by
    // shorter gaps.
    maxFpsNanos = steadyNanos();
}

void Emulator::holdWhileDebugPaused() {
    // Looks every 50 ms for a resume or a single step, and keeps serving screenshot and erase
    // requests meanwhile.
    while (emuMIDletPaused && !emuRunOneTick) {
        saveRequestedScreenShot();
        if (emuEraseScreenRequest.exchange(false)) {
            eraseScreen();
            forceRender();
        }
        Thread::sleep(50);
    }
    // Reached on every frame, paused or not, so this is also where a request made during normal
    // play is served.
    saveRequestedScreenShot();
    // Cleared after the loop, so a single step lasts for one frame and the next one is held again.
    emuRunOneTick = false;
}

void Emulator::saveRequestedScreenShot() {
    // Reading and clearing in one step makes each request give one picture, even if several
    // threads get here.
    if (!emuMakeScreenShot.exchange(false)) {
        return;
    }
    if (drawsWithOpenGl() && !GLMaster::emuIsGlThread()) {
        // Only the emulator thread can read the drawable back: it saves the next frame.
        m_glScreenShotRequested = true;
        return;
    }
    const platform::Surface picture = shownFramePicture();
    // An empty picture means there is no frame to save, and the request is dropped.
    if (picture.width() > 0) {
        saveScreenShot(picture);
    }
}

} // namespace kxemu
