// javax.microedition.lcdui.game.Layer: the base of Sprite and TiledLayer. The host offers the
// layer classes so that code written against them links and runs; they keep no state, draw
// nothing and answer every query with 0 or false.
#pragma once

#include "java/lang.h"

#include <memory>

namespace javax::microedition::lcdui {
class Graphics;
} // namespace javax::microedition::lcdui

namespace javax::microedition::lcdui::game {

class Layer {
public:
    virtual ~Layer() = default;

    jint getX() const { return 0; }
    jint getY() const { return 0; }
    jint getWidth() const { return 0; }
    jint getHeight() const { return 0; }
    bool isVisible() const { return false; }
    void move(jint, jint) {}
    void setPosition(jint, jint) {}
    void setVisible(bool) {}

    virtual void paint(std::shared_ptr<Graphics> g) = 0;

protected:
    Layer() = default;
};

} // namespace javax::microedition::lcdui::game
