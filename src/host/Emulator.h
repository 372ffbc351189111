// The host: the window showing the phone screen, the screen buffer every MIDP drawing ends in,
// the emulator thread that starts the MIDlet and runs the main loop, the frame hand-over to the
// window, and the shared state every API class reads (canvas size, key codes, flags).
//
// Process-wide state is static, as the API classes expect; it is reached from the game's
// threads, the emulator thread and the window thread, so every field that changes after
// start-up is atomic or guarded.
#pragma once

#include "host/CanvasSlot.h"
#include "host/InputScript.h"
#include "host/MenuModel.h"
#include "host/SharedRef.h"
#include "java/lang.h"
#include "platform/raster/Surface.h"
#include "platform/window/Window.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace javax::microedition::lcdui {
class Canvas;
class Graphics;
class Image;
} // namespace javax::microedition::lcdui

namespace javax::microedition::midlet {
class MIDlet;
} // namespace javax::microedition::midlet

namespace kxemu {

class LaunchApplet;

class Emulator : public platform::WindowListener {
public:
    // The single host object of the run (set by the constructor).
    static inline std::atomic<Emulator*> emuInstance{nullptr};
    // The embedding applet when LaunchApplet runs the host; null otherwise.
    static inline std::atomic<LaunchApplet*> applet{nullptr};

    // ---- Shared state -------------------------------------------------------------------
    static inline std::atomic<jint> canvasWidth{800};
    static inline std::atomic<jint> canvasHeight{600};
    static inline std::atomic<jint> canvasZoom{1};
    static inline std::atomic<jint> keypadUp{-1};
    static inline std::atomic<jint> keypadDown{-2};
    static inline std::atomic<jint> keypadLeft{-3};
    static inline std::atomic<jint> keypadRight{-4};
    static inline std::atomic<jint> keypadOk{-5};
    static inline std::atomic<jint> leftSoftkey{-6};
    static inline std::atomic<jint> rightSoftkey{-7};
    static inline std::atomic<jint> emuMaxFPS{-1};
    static inline std::atomic<jint> lastMouseX{0};
    static inline std::atomic<jint> lastMouseY{0};
    // Set during start-up, before other threads exist.
    static inline java::lang::String emuHandsetFont;
    static inline java::lang::String emuKeyMap{"Generic"};

    static inline std::atomic<bool> emuMIDletStarted{false};
    static inline std::atomic<bool> emuForceExit{false};
    static inline std::atomic<bool> emuCloseMIDletRequest{false};
    static inline std::atomic<bool> emuPaintRunning{false};
    static inline std::atomic<bool> emuMakePaint{false};
    static inline std::atomic<bool> emuMIDletPaused{false};
    static inline std::atomic<bool> emuRunOneTick{false};
    static inline std::atomic<bool> emuMakeScreenShot{false};
    static inline std::atomic<bool> emuEraseScreenRequest{false};
    static inline std::atomic<bool> emuPauseEventRunning{false};
    static inline std::atomic<bool> emuFullScreenEnabled{false};
    static inline std::atomic<bool> F11pressed{false};
    static inline std::atomic<bool> emuCanvasRotated{false};
    static inline std::atomic<bool> emuAlwaysOnTop{false};
    static inline std::atomic<bool> emuShowDebugInfo{false};
    static inline std::atomic<bool> emuUsePCKeyboard{true};
    static inline std::atomic<bool> emuHasPointerEvents{true};
    // Automation: -headless (no visible window) and -frames N (end after N presented frames,
    // 0 = never).
    static inline std::atomic<bool> emuHeadless{false};
    static inline std::atomic<jint> emuMaxFrames{0};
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

    // The current phone screen: every Canvas constructor stores itself here.
    static inline CanvasSlot canvas;
    // The single pending Display.callSerially task.
    static inline SharedRef<java::lang::Runnable> emuSerially;
    // The thread that last called makeMIDletRepaint.
    static inline SharedRef<java::lang::Thread> MIDletThread;
    // The screen buffer and its Graphics (made by emuInit).
    static inline SharedRef<javax::microedition::lcdui::Image> doubleBufferImg;
    static inline SharedRef<javax::microedition::lcdui::Graphics> doubleBufferGfx;

    static constexpr const char* ACCESSIBILITY_DEFAULT_CURSOR_NAME = "Game Pointer";
    static constexpr const char* RECORD_STORE_NAME_SETTINGS = "emu_settings";
    static constexpr jint EMULATOR_SETTING_ITEM_COUNT = 1;
    static constexpr jint RECORD_INDEX_SETTINGS = 1;
    static constexpr jint RECORD_ITEM_SETTING_INDEX_FULL_SCREEN = 0;
    static constexpr jbyte BYTE_TRUE = 1;
    static constexpr jbyte BYTE_FALSE = 0;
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
    void setupWindow(bool fullScreen);
    // Hook before a rebuild; nothing to undo with this toolkit.
    void setdownWindow() {}
    // Starts the emulator thread: it creates the MIDlet `className`, runs startApp and then
    // the main loop until the MIDlet ends.
    void emuStart(const java::lang::String& className);
    // The emulator thread's body.
    void run();
    // Paints one frame on the calling thread and returns when the window has shown it.
    void makeMIDletRepaint();
    // Hands the screen buffer to the window and waits until it has been shown.
    void forceRender();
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

    // ---- Debug log ----------------------------------------------------------------------
    // "[EMU " + msg + "]" on standard output while the MIDlet has started and -debug is on.
    static void println(const java::lang::String& msg);
    static void printlnClassOpen(const java::lang::String& name);
    // A plain line on standard output / standard error, whole even when threads race.
    static void printLine(const java::lang::String& line);
    static void printErrorLine(const java::lang::String& line);
    // Tests capture the host's output lines here; an empty function restores the streams.
    using OutputSink = std::function<void(bool toStandardError, const std::string& line)>;
    static void setOutputSink(OutputSink sink);

    // ---- Resources and files ------------------------------------------------------------
    // The complete packaged resource `name`; throws IOException
    // "Couldn't find file <name> from filesystem or classpath." when missing.
    static java::lang::Array<jbyte> loadResource(const java::lang::String& name);
    // A file of that path in the working directory if there is one, else the resource; null
    // (after "Error leyendo: " + name) when neither can be read.
    static java::lang::Array<jbyte> loadFile(const java::lang::String& name);
    // Creates or replaces `path` with `data`; "Error Grabando: " + path on failure.
    static void saveFile(const java::lang::String& path, const java::lang::Array<jbyte>& data);
    // changePal, then decodes the picture (the host's PNG decoder, else the platform picture
    // decoder); null after "Error leyendo data Imagen" when nothing decodes.
    static std::shared_ptr<platform::Surface> loadImage(const java::lang::Array<jbyte>& data,
                                                        const java::lang::Array<jint>& from,
                                                        const java::lang::Array<jint>& to);
    // Recolours the first palette entries near `from[0]` to `to[0]` in a PNG, in place, and
    // fixes the palette chunk's CRC. Returns `png`.
    static java::lang::Array<jbyte> changePal(const java::lang::Array<jbyte>& png,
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
