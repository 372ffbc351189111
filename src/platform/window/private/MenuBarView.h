// A menu bar the SDL window draws above its drawing area. Everything runs on the window thread.
#pragma once

#include <optional>

union SDL_Event;

namespace kxemu {
struct Menu;
struct MenuItem;
} // namespace kxemu

namespace kxemu::platform {

// A rectangle in window pixels.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class MenuBarView {
public:
    virtual ~MenuBarView() = default;

    // Pixels the bar takes at the top of the window.
    virtual int height() const = 0;
    // The narrowest window that shows every title of the bar (known once a frame is drawn).
    virtual int minimumWidth() const = 0;
    // Takes a desktop event (window coordinates). True when the bar used it, so the game must
    // not see it.
    virtual bool handleEvent(const SDL_Event& event) = 0;
    // True while input waits for a frame of the bar, or an opened menu is still settling.
    virtual bool wantsFrame() const = 0;
    // Lays out one frame of the bar and draws it into the window's renderer over what is
    // there.
    virtual void drawFrame() = 0;
    // Draws the last frame again, unchanged.
    virtual void redraw() = 0;
    // Where the last frame showed a menu's title or an item (what a click there hits); none
    // when it was not shown. For automation that works the bar as a user would.
    virtual std::optional<WindowRect> boundsOf(const Menu& menu) const = 0;
    virtual std::optional<WindowRect> boundsOf(const MenuItem& item) const = 0;
    // Runs the commands chosen since the last call. Called once the frame is shown, since a
    // command may rebuild the window.
    virtual void runChosenCommands() = 0;
};

} // namespace kxemu::platform
