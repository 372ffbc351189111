// TargetPixels: moves pixels between a Graphics3D target and the OpenGL frame buffer the 3D
// scene is drawn into. In OpenGL mode a Graphics target is the window itself and nothing
// moves; otherwise the scene is drawn in a hidden context of its own, loaded with the
// target's pixels at bind and copied back at release, so 3D shows in both modes.
#pragma once

#include "platform/gl/private/HiddenContext.h"

#include <cstdint>
#include <vector>

namespace javax::microedition::lcdui {
class Graphics;
}

namespace javax::microedition::m3g {

class Image2D;

class TargetPixels {
public:
    // The frame buffer is frameWidth × frameHeight; the target's clip rectangle (in target
    // pixels, clipX, clipY) maps onto its top-left corner.
    void lock(lcdui::Graphics& target, int clipX, int clipY, int clipWidth, int clipHeight,
              int frameWidth, int frameHeight);
    void lock(Image2D& target, int frameWidth, int frameHeight);
    // Before each clear or draw into the frame buffer: a Graphics target's pixels go into the
    // frame buffer before the first one, unless that first one is a clear that paints over all
    // of them (the frame-buffer rectangle x, y (top-down), width × height; empty when it is
    // not a colour clear). Games clear each frame with a background, and the upload of a
    // screenful was a tenth of the time a simple scene took in software mode.
    void beforeDrawing(int x, int y, int width, int height);
    // Copies what was drawn into the target locked last (a Graphics target nothing was drawn
    // into keeps its pixels as they are); in OpenGL mode an image target also gives the window
    // back the pixels it covered.
    void release();

private:
    kxemu::platform::gl::HiddenContext m_context;
    bool m_ownContext = false; // drawing goes to m_context, not to the window
    bool m_contextFailed = false;
    lcdui::Graphics* m_graphics = nullptr;
    Image2D* m_image = nullptr;
    int m_clipX = 0; // the Graphics clip in its translated coordinates
    int m_clipY = 0;
    int m_width = 0; // the locked rectangle's size, at the frame buffer's top-left corner
    int m_height = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    // A Graphics target's pixels (in m_drawn) wait for the first clear or draw; they go to the
    // frame-buffer rectangle at (m_uploadX, m_uploadY), m_uploadWidth × m_uploadHeight.
    bool m_uploadPending = false;
    int m_uploadX = 0;
    int m_uploadY = 0;
    int m_uploadWidth = 0;
    int m_uploadHeight = 0;
    std::vector<std::uint32_t> m_drawn;       // read back, bottom row first
    std::vector<std::uint8_t> m_imageBytes;   // an image's texels, bottom row first
    std::vector<std::uint32_t> m_windowSaved; // the window pixels an image target covered

    bool beginDrawing(int frameWidth, int frameHeight);
    void releaseGraphics();
    void releaseImage();
};

} // namespace javax::microedition::m3g
