// The off-screen picture a GameCanvas draws into with the complete toolkit, and the part of it
// the next paint copies to the screen (all of it, or the region of flushGraphics(x, y, w, h)).
#pragma once

#include "java/lang.h"
#include "midp/lcdui/game/complete/FrameGeometry.h"

#include <memory>
#include <mutex>

namespace javax::microedition::lcdui {
class Graphics;
class Image;
} // namespace javax::microedition::lcdui

namespace javax::microedition::lcdui::game {

class GameCanvasBuffer {
public:
    // The Graphics of the picture, which is white and the size of the canvas when first made
    // and made again (white) when the canvas size has changed.
    std::shared_ptr<Graphics> graphics();
    // The next paint copies the whole picture.
    void markAll();
    // The next paint copies only the part of the rectangle inside the picture; false (and
    // nothing marked) when that part is empty.
    bool markRegion(jint x, jint y, jint width, jint height);
    // Copies the marked part onto g at the same place, then marks everything again for the
    // next paint (a repaint that did not come from a region flush).
    void presentOn(Graphics& g);

private:
    std::mutex m_lock;
    std::shared_ptr<Image> m_image;
    // One Graphics per picture, as the screen has: the game may keep it between frames.
    std::shared_ptr<Graphics> m_graphics;
    Box m_region;
    bool m_regionOnly = false;

    std::shared_ptr<Image> imageLocked();
};

} // namespace javax::microedition::lcdui::game
