// javax.microedition.lcdui.Canvas: the phone screen the game paints. Constructing one makes it
// the host's current screen (the last one constructed wins; Display.setCurrent does not pick
// screens). repaint() paints and presents a whole frame on the calling thread.
//
// Canvases are owned by std::shared_ptr (std::make_shared): the host takes a reference to the
// current one once it is owned.
#pragma once

#include "midp/lcdui/Displayable.h"

#include <memory>

namespace javax::microedition::lcdui {

class Graphics;

class Canvas : public Displayable, public std::enable_shared_from_this<Canvas> {
public:
    static constexpr jint UP = 1;
    static constexpr jint DOWN = 6;
    static constexpr jint LEFT = 2;
    static constexpr jint RIGHT = 5;
    static constexpr jint FIRE = 8;
    static constexpr jint GAME_A = 9;
    static constexpr jint GAME_B = 10;
    static constexpr jint GAME_C = 11;
    static constexpr jint GAME_D = 12;
    static constexpr jint KEY_NUM0 = 48;
    static constexpr jint KEY_NUM1 = 49;
    static constexpr jint KEY_NUM2 = 50;
    static constexpr jint KEY_NUM3 = 51;
    static constexpr jint KEY_NUM4 = 52;
    static constexpr jint KEY_NUM5 = 53;
    static constexpr jint KEY_NUM6 = 54;
    static constexpr jint KEY_NUM7 = 55;
    static constexpr jint KEY_NUM8 = 56;
    static constexpr jint KEY_NUM9 = 57;
    static constexpr jint KEY_STAR = 42;
    static constexpr jint KEY_POUND = 35;

    Canvas();
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Paints one frame into the screen buffer and returns once the window has shown it.
    void repaint();
    // Region repaints are not offered: logs and paints nothing.
    void repaint(jint x, jint y, jint width, jint height);
    // Nothing to do: every repaint() is complete when it returns.
    void serviceRepaints() {}

    // The game action of a key code, from the host's current direction-pad codes; number keys
    // have none.
    jint getGameAction(jint keyCode) const;
    jint getKeyCode(jint) const { return 0; }
    java::lang::String getKeyName(jint) const { return nullptr; }
    bool hasPointerEvents() const;
    bool hasPointerMotionEvents() const { return false; }
    bool hasRepeatEvents() const { return false; }
    bool isDoubleBuffered() const { return false; }
    void setFullScreenMode(bool) {}

    // Called with the screen buffer's Graphics.
    virtual void paint(std::shared_ptr<Graphics> g) = 0;

    // Events; the host calls them on the window thread, concurrently with the game's drawing.
    virtual void keyPressed(jint) {}
    virtual void keyReleased(jint) {}
    virtual void keyRepeated(jint) {}
    virtual void pointerPressed(jint, jint) {}
    virtual void pointerReleased(jint, jint) {}
    virtual void pointerDragged(jint, jint) {}
    virtual void pointerMoved(jint, jint) {}
    virtual void showNotify() {}
    virtual void hideNotify() {}
};

} // namespace javax::microedition::lcdui
