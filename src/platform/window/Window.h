// The desktop window the phone screen is shown in, with its event loop and the screen device.
// One implementation sits on SDL2 (SdlWindow); the host reaches the desktop only through this.
//
// Threads: the thread that calls runEventLoop is the window thread. Every operation marked
// "window thread" must run there; invokeAndWait/invokeLater carry work to it from elsewhere.
#pragma once

#include "platform/raster/Surface.h"
#include "platform/window/GlDisplay.h"
#include "platform/window/InputEvent.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kxemu {
struct MenuBar;
struct MenuItem;
} // namespace kxemu

namespace kxemu::platform {

// What the file-open dialog gave: a path, nothing (the user cancelled), or no dialog at all
// because the desktop has none to offer.
struct FileChoice {
    enum class Status { Unavailable, Cancelled, Chosen };

    Status status = Status::Unavailable;
    std::string path;
};

// A display mode of the screen device. `bitDepth` counts the bits a pixel occupies (32 for
// 24-bit colour stored in 32-bit words).
struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
};

// What the window reports, on the window thread.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    // The user asked to close the window (or the process was asked to end).
    virtual void windowClosing() = 0;
    // 203 iconified, 204 de-iconified, 205 activated, 206 deactivated, 207 focus gained,
    // 208 focus lost.
    virtual void windowEvent(int id) = 0;
    // A repaint was requested (requestRepaint) or the desktop needs the contents again.
    virtual void paint() = 0;
    // Keyboard and mouse input. Key codes are the desktop's virtual key codes (KeyCodes.h);
    // positions are drawing-area pixels; buttons 1 left, 2 middle, 3 right. A listener that
    // takes no input keeps these defaults, which ignore it.
    virtual void keyEvent(bool /*pressed*/, int /*keyCode*/) {}
    virtual void mouseButtonEvent(bool /*pressed*/, int /*x*/, int /*y*/, int /*button*/) {}
    // The pointer moved; `buttonHeld` when a button is down (a drag).
    virtual void mouseMotionEvent(int /*x*/, int /*y*/, bool /*buttonHeld*/) {}
    // The wheel turned by `rotation` unit steps, negative away from the user.
    virtual void mouseWheelEvent(int /*rotation*/) {}
};

// A custom mouse cursor made by the window; shared by whoever keeps it.
class Cursor {
public:
    virtual ~Cursor() = default;
};

class Window {
public:
    virtual ~Window() = default;

    // Starts the toolkit and creates the (hidden) window. Headless runs use SDL's offscreen
    // video driver and the dummy audio driver. False, with a reason in `error`, when the
    // desktop cannot give us a window.
    virtual bool open(bool headless, std::string& error) = 0;
    // Before open: make the drawing area able to carry an OpenGL drawable (OpenGL mode).
    // `whileDriverLoads` runs on the opening thread once the toolkit is up, just before the
    // OpenGL driver loads (a tenth of a second and more for Mesa), so that work for other
    // threads can start beside the load without racing the toolkit's own start.
    virtual void useOpenGl(std::function<void()> whileDriverLoads) {
        if (whileDriverLoads) {
            whileDriverLoads();
        }
    }
    // The OpenGL drawable of the drawing area, after open with useOpenGl; null when this
    // window cannot carry one.
    virtual std::shared_ptr<GlDisplay> glDisplay() { return nullptr; }

    // ---- Window thread -------------------------------------------------------------------
    virtual void setTitle(const std::string& utf8) = 0;
    virtual void setIcon(const Surface& picture) = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    virtual void setDecorated(bool decorated) = 0;
    // Sizes the drawing area (the window's client area, no insets) and centres the window.
    virtual void setContentSize(int width, int height) = 0;
    virtual void show() = 0;
    // Full screen over the whole display. With `mode` the display switches to that mode;
    // without it the display keeps its current mode. leaveFullScreen restores both.
    virtual void enterFullScreen(const DisplayMode* mode) = 0;
    virtual void leaveFullScreen() = 0;
    virtual std::vector<DisplayMode> displayModes() = 0;

    // Mouse cursors over the drawing area. A window without a pointer of its own (an embedded
    // surface) has none: it makes no cursors and ignores setCursor.
    virtual std::shared_ptr<Cursor> createCursor(const Surface& /*picture*/, int /*hotX*/,
                                                 int /*hotY*/) {
        return nullptr;
    }
    // The platform's usual arrow.
    virtual std::shared_ptr<Cursor> defaultCursor() { return nullptr; }
    virtual void setCursor(const std::shared_ptr<Cursor>& /*cursor*/) {}
    // An information dialog over the window, closed by the user (window thread). A window
    // without a desktop shows no dialogs.
    virtual void showInformation(const std::string& /*title*/, const std::string& /*text*/) {}
    // A file-open dialog over the window, closed by the user (window thread).
    virtual FileChoice chooseFileToOpen(const std::string& /*title*/) { return {}; }

    // Shows `bar` as a menu bar above the drawing area, which keeps its size; the window
    // grows by the bar's height (and widens to the bar's width when the area is narrower). `chosen`
    // runs on the window thread for each item the user picks, after a check box or radio item has
    // flipped its `selected`. The drawing area's coordinates (input, present, presentedPixels) do
    // not move. False when this window cannot show a menu bar; it is then unchanged.
    virtual bool attachMenuBar(const std::shared_ptr<MenuBar>& /*bar*/,
                               const std::function<void(const MenuItem&)>& /*chosen*/) {
        return false;
    }

    // Shows `frame` at the top-left corner of the drawing area, each pixel as a zoom x zoom
    // block (nearest neighbour, no filtering); the rest of the area is black. Alpha is ignored.
    virtual void present(const Surface& frame, int zoom) = 0;
    // Fills width x height at the top-left corner with one opaque colour and shows it.
    virtual void presentFill(int width, int height, std::uint32_t rgb) = 0;
    // The pixels the drawing area shows now, as opaque ARGB.
    virtual Surface presentedPixels() = 0;

    // Runs until requestExit; returns its status. Events go to `listener`.
    virtual int runEventLoop(WindowListener& listener) = 0;

    // ---- Any thread ------------------------------------------------------------------------
    virtual bool isWindowThread() const = 0;
    // Asks the window thread to call the listener's paint() soon.
    virtual void requestRepaint() = 0;
    // Runs `task` on the window thread and returns when it has run (at once on that thread).
    virtual void invokeAndWait(std::function<void()> task) = 0;
    // Queues `task` for the window thread and returns at once.
    virtual void invokeLater(std::function<void()> task) = 0;
    // Ends runEventLoop with `status`.
    virtual void requestExit(int status) = 0;
    // Ends runEventLoop with `status` after `delay` at the latest, unless it ends sooner.
    virtual void requestExitAfter(int status, std::chrono::milliseconds delay) = 0;

    // Window thread: queues `event` as though the desktop had sent it, behind the events
    // already waiting, so it reaches the listener through the same path as real input. False
    // when this window has no desktop event queue to put it in.
    virtual bool postInputEvent(const InputEvent& /*event*/) { return false; }
};

// The desktop's window (SDL2).
std::unique_ptr<Window> createDesktopWindow();

} // namespace kxemu::platform
