// The OpenGL drawable on the window's drawing area: what the OpenGL renderer of the phone
// screen (and later the 3D renderer) asks of the desktop in OpenGL mode.
//
// Threads: create() makes the context current on the calling thread, which from then on is
// the only thread that may call create, update, destroy and setVSyncEnabled (the emulator
// thread). The queries and the rest may be called from any thread.
#pragma once

#include <string>

namespace kxemu::platform {

class GlDisplay {
public:
    virtual ~GlDisplay() = default;

    // The size of the drawable in phone pixels (one OpenGL unit each). When the drawing area
    // is larger (zoom), update() scales the frame up by whole pixels into its top-left corner.
    virtual void setDisplayMode(int width, int height) = 0;
    virtual int displayWidth() const = 0;
    virtual int displayHeight() const = 0;
    // Vertical sync of update(); applied to the context when there is one.
    virtual void setVSyncEnabled(bool enabled) = 0;

    // Creates the drawable and its context and makes the context current on the calling
    // thread. False, with the reason in `error`, when the desktop gives no context.
    virtual bool create(std::string& error) = 0;
    // Releases the context (calling thread = the creating one). Safe to call twice.
    virtual void destroy() = 0;
    virtual bool isCreated() const = 0;

    // Shows the finished frame (swaps buffers). The window's messages are handled by the
    // window thread; what they say is read through the queries below.
    virtual void update() = 0;
    // The user asked to close the window.
    virtual bool isCloseRequested() const = 0;
    // The drawing area can be seen (shown and not minimised).
    virtual bool isVisible() const = 0;
    // The desktop lost the area's contents since the last update (it needs a repaint).
    virtual bool isDirty() const = 0;

    virtual void setFullscreen(bool fullscreen) = 0;
    virtual bool isGrabbed() const = 0;
    virtual void setGrabbed(bool grabbed) = 0;
    // A native message box with one button; returns when the user has closed it.
    virtual void showMessageBox(const std::string& title, const std::string& text) = 0;
};

} // namespace kxemu::platform
