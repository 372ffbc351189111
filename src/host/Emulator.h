// The host: the window showing the phone screen, the screen buffer every MIDP drawing ends in,
// the emulator thread that starts the MIDlet and runs the main loop, the frame hand-over to the
// window, and the shared state every API class reads (canvas size, key codes, flags).
//
// Process-wide state is static, as the API classes expect; it is reached from the game's
// threads, the emulator thread and the window thread, so every field that changes after
// start-up is atomic or guarded.
#pragma once

#include "core/EmulatorState.h"
#include "core/HostServices.h"
#include "core/Log.h"
#include "core/ResourceAccess.h"
#include "host/InputScript.h"
#include "java/lang.h"
#include "platform/raster/Surface.h"
#include "platform/window/MenuModel.h"
#include "platform/window/Window.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace javax::microedition::lcdui {
class Canvas;
class Graphics;
class Image;
} // namespace javax::microedition::lcdui

namespace javax::microedition::midlet {
class MIDlet;
} // namespace javax::microedition::midlet

namespace kxemu::render2d {
class GlRenderer2D;
} // namespace kxemu::render2d

namespace kxemu {

class LaunchApplet;

// The static state, log and resource access live in the core layer's bases, so the API
// classes use them without the window; `Emulator::canvasWidth`, `Emulator::println` and
// `Emulator::loadResource` still name them for the game and the host.
class Emulator : public EmulatorState,
                 public Log,
                 public ResourceAccess,
                 public HostServices,
                 public platform::WindowListener {
public:
    // The single host object of the run (set by the constructor).
    static inline std::atomic<Emulator*> emuInstance{nullptr};
    // The embedding applet when LaunchApplet runs the host; null otherwise.
    static inline std::atomic<LaunchApplet*> applet{nullptr};

    // Automation, set during start-up: -input (events replayed at given frames) and
    // -screenshots (frames saved as screenshots). Frames count from 1, the first presented.
    static inline std::shared_ptr<const InputScript> emuInputScript;
    static inline std::set<jint> emuScreenshotFrames;
    // Reads the -input script and the -screenshots list (either may be null); false after
    // saying on standard error what is wrong.
    static bool emuSetUpAutomation(const java::lang::String& scriptPath,
                                   const java::lang::String& screenshotFrames);
    // Time (ms) of the last window focus event, for the 50 ms debounce.
    static inline std::atomic<jlong> eventTime{java::lang::System::currentTimeMillis()};

    // Preferred full-screen display modes, best first.
    static constexpr std::array<platform::DisplayMode, 3> BEST_DISPLAY_MODES{
        {{800, 600, 32}, {800, 600, 16}, {800, 600, 8}}};

    static constexpr const char* ACCESSIBILITY_DEFAULT_CURSOR_NAME = "Game Pointer";
    static constexpr const char* RECORD_STORE_NAME_SETTINGS = "emu_settings";
    static constexpr jint EMULATOR_SETTING_ITEM_COUNT = 1;
    static constexpr jint RECORD_INDEX_SETTINGS = 1;
    static constexpr jint RECORD_ITEM_SETTING_INDEX_FULL_SCREEN = 0;
    static constexpr jbyte BYTE_TRUE = 1;
    static constexpr jbyte BYTE_FALSE = 0;
    // The screen's colour while a simulated incoming call lasts.
    static constexpr jint INCOMING_CALL_GREY = 0xAAAAAA;
    static constexpr jint CURSOR_HOT_SPOT_TOP_LEFT_X = 0;
    static constexpr jint CURSOR_HOT_SPOT_TOP_LEFT_Y = 0;

    // ---- The host ------------------------------------------------------------------------
    // The desktop window (not yet opened: setupWindow opens it).
    Emulator();
    // A host on the given window, for embedding and tests.
    explicit Emulator(std::unique_ptr<platform::Window> window);
    ~Emulator() override;
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    static Emulator* getEmulator() { return emuInstance; }
    static bool getFullScreen() { return emuFullScreenEnabled; }

    // (Re)creates the white screen buffer of the canvas size and reads the full-screen
    // preference.
    void emuInit();
    // Opens the window on the first call, then lays it out windowed or full screen. Runs on
    // the window thread (callers elsewhere wait for it). Throws IllegalStateException when the
    // desktop gives no window.
    void setupWindow(bool fullScreen) override;
    // Hook before a rebuild; nothing to undo with this toolkit.
    void setdownWindow() override {}
    // Starts the emulator thread: it creates the MIDlet `className`, runs startApp and then
    // the main loop until the MIDlet ends.
    void emuStart(const java::lang::String& className);
    // The emulator thread's body.
    void run();
    // Paints one frame on the calling thread and returns when the window has shown it.
    void makeMIDletRepaint() override;
    // Hands the screen buffer to the window and waits until it has been shown.
    void forceRender();
    // The threads waiting in forceRender; update() and the end of the run wake them.
    void addFrameWaiter(const std::shared_ptr<java::lang::Thread>& thread);
    void removeFrameWaiter(const std::shared_ptr<java::lang::Thread>& thread);
    void wakeFrameWaiters();
    // Requests a switch to or from full screen; the main loop carries it out.
    void setFullScreen(bool on);
    // Window size from canvas size and zoom, with the drawing thread held meanwhile.
    void resizeWindow();
    // Swaps the canvas width and height.
    void rotateWindow();
    void setTitle(const java::lang::String& title);
    void setIcon(const std::shared_ptr<javax::microedition::lcdui::Image>& icon);
    void setIcon(const platform::Surface& icon);
    // The pixels the window shows now (opaque ARGB).
    platform::Surface emuPresentedPixels();

    // Shows the screen buffer if a frame waits (window thread).
    void update();
    // Runs the window's event loop on the calling thread (the window thread) until the run
    // ends; returns the exit status.
    int emuRunWindowLoop();
    // Ends the run with `status` (0 normal end, -2 class not found, -3 start failure).
    void emuExit(int status);

    // WindowListener (window thread).
    void windowClosing() override;
    void windowEvent(int id) override;
    void paint() override;
    void keyEvent(bool pressed, int keyCode) override;
    void mouseButtonEvent(bool pressed, int x, int y, int button) override;
    void mouseMotionEvent(int x, int y, bool buttonHeld) override;
    void mouseWheelEvent(int rotation) override;

    // ---- Input (window thread) ---------------------------------------------------------
    // Desktop virtual key codes to the current canvas: the PC scheme, or the phone keypad
    // with its developer controls when emuUsePCKeyboard is off.
    void keyPressed(int keyCode);
    void keyReleased(int keyCode);
    // Drawing-area positions; button 1 left, 2 middle, 3 right.
    void mousePressed(int x, int y, int button);
    void mouseReleased(int x, int y, int button);
    void mouseDragged(int x, int y);
    void mouseMoved(int x, int y);
    // Unit steps; negative is away from the user (up).
    void mouseWheelMoved(int rotation);

    // ---- Settings, screenshots, cursor --------------------------------------------------
    // The full-screen preference from the settings record (full screen when it cannot be
    // read), applied through setFullScreen.
    void loadSettings();
    // Writes the full-screen preference to the settings record; failures are ignored.
    static void saveSettings();
    // Saves `picture` as the next free "Screenshots/shot_NN.png"; "Error Grabando: " + path
    // on failure.
    void saveScreenShot(const platform::Surface& picture);
    void showCursor(bool show);
    void hideCursor() { showCursor(false); }
    void setCursor(const std::shared_ptr<javax::microedition::lcdui::Image>& img);
    void setCursor(const std::shared_ptr<javax::microedition::lcdui::Image>& img, jint hotX,
                   jint hotY);

    // ---- Menus ------------------------------------------------------------------------
    // The menu table: three menus of records (see menuBarCreate).
    java::lang::Array<java::lang::Array<java::lang::String>> menusStr;
    // The menu bar built from menusStr.
    std::shared_ptr<MenuBar> menuBarCreate();
    // The item with command `id` among each menu's items and the items of their submenus.
    static std::shared_ptr<MenuItem> getJMenuItem(const std::shared_ptr<MenuBar>& bar,
                                                  const java::lang::String& id);
    // Runs the menu command `id` with the drawing thread held (window thread).
    void actionPerformed(const java::lang::String& id);
    // The menu bar attached to the window; none in a build without KXEmuMenuBar.
    std::shared_ptr<MenuBar> emuMenuBar() const { return m_menuBar; }

    // ---- Resources and files ------------------------------------------------------------
    // changePal, then decodes the picture (the host's PNG decoder, else the platform picture
    // decoder); null after "Error leyendo data Imagen" when nothing decodes.
    static std::shared_ptr<platform::Surface> loadImage(const java::lang::Array<jbyte>& data,
                                                        const java::lang::Array<jint>& from,
                                                        const java::lang::Array<jint>& to);

private:
    std::unique_ptr<platform::Window> m_window;
    bool m_windowOpened = false;
    java::lang::String execClassName;
    const java::lang::String caption{"KorvexEmu "};
    // The game's own title and icon, reapplied after a rebuild; and the title shown now.
    mutable std::mutex m_titleMutex;
    java::lang::String applicationWindowTitle;
    std::shared_ptr<platform::Surface> applicationIcon;
    java::lang::String m_shownTitle;
    // Where the phone screen sits in the drawing area (always its corner with this toolkit).
    std::atomic<jint> canvasAxisX{0};
    std::atomic<jint> canvasAxisY{0};
    std::optional<platform::DisplayMode> bestDisplayMode;
    // Steady-clock time of the last paced frame in ns (0 = none yet).
    std::atomic<std::int64_t> maxFpsNanos{0};
    std::atomic<bool> screenModeChangeRequested{false};
    std::atomic<bool> m_mainLoopRunning{false};
    // While the window closes: the steps still to finish (the MIDlet's clean-up, and the main
    // loop when one runs) before the run ends.
    std::atomic<bool> m_closing{false};
    std::atomic<int> m_closeStepsLeft{0};
    std::atomic<jint> m_framesPresented{0};
    std::mutex m_frameWaitersMutex;
    std::vector<std::shared_ptr<java::lang::Thread>> m_frameWaiters;
    // Set once the window loop has ended: no frame will be shown any more.
    std::atomic<bool> m_presentingEnded{false};
    // OpenGL mode: the renderer of the screen Graphics, set on the emulator thread before the
    // MIDlet starts and read by others only once m_drawingWithOpenGl says it is there.
    std::shared_ptr<render2d::GlRenderer2D> m_glScreen;
    std::atomic<bool> m_drawingWithOpenGl{false};
    // A drawing thread has finished a frame for the emulator thread to show.
    std::atomic<bool> m_glFrameReady{false};
    // A screenshot asked for on a drawing thread, for the emulator thread to save.
    std::atomic<bool> m_glScreenShotRequested{false};
    // The emulator thread is showing a frame (a repaint asked for meanwhile joins it).
    bool m_glPresenting = false;
    std::shared_ptr<java::lang::Thread> m_emulatorThread;
    std::shared_ptr<javax::microedition::midlet::MIDlet> m_midlet;
    // The next screenshot number to try.
    std::mutex m_screenShotMutex;
    jint screenShotCnt = 0;
    // Cursors (made when the window opens; none where the window has no pointer).
    std::mutex m_cursorMutex;
    std::shared_ptr<platform::Cursor> invisibleCursor;
    std::shared_ptr<platform::Cursor> defaultSystemCursor;
    std::shared_ptr<platform::Cursor> customizedCursor;
    bool cursorShown = true;
    std::shared_ptr<MenuBar> m_menuBar;
    // Some scripted event could not be queued (said once).
    bool m_scriptRefused = false;

    // OpenGL mode (emulator thread): the drawable, the start of GLMaster and, when it
    // started, the OpenGL renderer behind the screen Graphics; otherwise software goes on.
    void startOpenGl();
    // OpenGL mode (window thread, while the window loads the OpenGL driver): the sound
    // system starts on a thread of its own.
    static void startSoundBesideOpenGl();
    // Each main-loop turn: a frame handed over is shown; a close request ends the run.
    void openGlStep();
    // Runs the frame's queued drawing, counts and automates the frame, shows it and starts
    // the next one white; then releases the drawing thread.
    void presentGlFrame();
    // A simulated incoming call: the whole drawable grey over the frame (emulator thread).
    void greyGlScreen();
    bool drawsWithOpenGl() const { return m_drawingWithOpenGl; }
    // The picture of the frame shown now: the screen buffer, or in OpenGL mode the drawable
    // read back (emulator thread).
    platform::Surface shownFramePicture();

    void keyPressedPC(int keyCode);
    void keyReleasedPC(int keyCode);
    void keyPressedPhone(int keyCode);
    void keyReleasedPhone(int keyCode);
    // The phone code of a keypad key in the phone scheme; nullopt for other keys.
    static std::optional<jint> phoneKeyCode(int keyCode);
    void startIncomingCall();
    void endIncomingCall();
    void cycleZoom();
    // Canvas pixels of a drawing-area position, kept in lastMouseX/Y.
    void trackPointer(int x, int y);
    // A button going down or up at window position (x, y), passed on to the current canvas.
    void pointerButton(int x, int y, int button, bool pressed);
    void emuSetUpCursors();
    void setShownCursor(const std::shared_ptr<platform::Cursor>& cursor);
    void runMenuCommand(const java::lang::String& id);
    void afterSizeCommand();
    void fillMenusStr();
    // Screenshots and scripted input of presented frame `frame` (window thread, before the
    // drawing thread may go on).
    void emuFramePresented(jint frame);

    void openWindow();
    void applyWindowTitle();
    java::lang::String windowTitle() const;
    void showWindowTitle(const java::lang::String& title);
    void rebuildWindow();
    void layoutWindow();
    bool startMIDlet();
    // One round of the main loop; true when the loop should end.
    bool mainLoopIteration();
    // The main loop's pause between turns; in OpenGL mode it runs the game threads' OpenGL calls.
    void pauseBetweenTurns();
    // The window's drawing area takes the canvas size at the zoom, and the window shows
    // (window thread).
    void fitWindowToCanvas();
    void paintCanvas(const std::shared_ptr<javax::microedition::lcdui::Graphics>& graphics);
    void eraseScreen();
    void capFrameRate();
    void holdWhileDebugPaused();
    // Saves the screen buffer when a screenshot was asked for (drawing thread).
    void saveRequestedScreenShot();
    void onWindowThread(std::function<void()> task);
    void presentScreenBuffer();
    void closeStepDone();
    void countPresentedFrame(jint frame);
};

} // namespace kxemu
