// javax.microedition.lcdui.game.Layer, complete form: a visible rectangle at a position that
// subclasses size and paint. New layers sit at (0, 0) and are visible.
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

    jint getX() const { return m_x; }
    jint getY() const { return m_y; }
    jint getWidth() const { return m_width; }
    jint getHeight() const { return m_height; }
    bool isVisible() const { return m_visible; }
    // Moves the layer by (dx, dy); Java int arithmetic, so positions wrap instead of overflowing.
    void move(jint dx, jint dy);
    void setPosition(jint x, jint y);
    void setVisible(bool visible) { m_visible = visible; }

    // Draws the layer at its position if it is visible. Throws NullPointerException for a
    // null Graphics.
    virtual void paint(std::shared_ptr<Graphics> g) = 0;

protected:
    Layer() = default;
    Layer(const Layer&) = default;
    void setSize(jint width, jint height);

private:
    jint m_x = 0;
    jint m_y = 0;
    jint m_width = 0;
    jint m_height = 0;
    bool m_visible = true;
};

} // namespace javax::microedition::lcdui::game
