// Where a point or rectangle of an untransformed sprite frame lands once the frame is turned
// and mirrored by a Sprite transform, and the way back: the geometry behind reference pixels,
// collision rectangles and pixel-level collisions.
#pragma once

#include "java/lang.h"
#include "platform/raster/DrawContext.h"
#include "platform/raster/PixelView.h"

#include <memory>

namespace javax::microedition::lcdui {
class Image;
} // namespace javax::microedition::lcdui

namespace javax::microedition::lcdui::game {

// A rectangle in 64-bit coordinates, so that sums of positions and sizes never overflow.
struct Box {
    long long x = 0;
    long long y = 0;
    long long width = 0;
    long long height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    Box intersect(const Box& other) const;
};

class FrameGeometry {
public:
    // A frame of width x height turned by `transform` (a valid Sprite TRANS_ value).
    FrameGeometry(jint width, jint height, jint transform);

    static bool isValidTransform(jint transform);

    jint transformedWidth() const;
    jint transformedHeight() const;
    // The transformed position of the untransformed pixel (x, y).
    void toTransformed(jint x, jint y, jint& u, jint& v) const;
    // The untransformed pixel shown at the transformed position (u, v).
    void toFrame(long long u, long long v, long long& x, long long& y) const;
    // The rectangle, given in untransformed frame pixels, in transformed pixels.
    Box toTransformed(const Box& frameBox) const;

private:
    jint m_width;
    jint m_height;
    kxemu::platform::Orientation m_orientation;
};

// A picture cut into equal cells (sprite frames, tiles), numbered row by row.
struct CellGrid {
    jint perRow = 0;
    jint count = 0;
};

// Throws NullPointerException for a null image and IllegalArgumentException when the cell size
// is not positive or does not divide the picture; `caller` names the operation in the message.
CellGrid cutIntoCells(const std::shared_ptr<Image>& image, jint cellWidth, jint cellHeight,
                      const char* caller);

// Whether the pixel at (x, y) of the picture is opaque: only full alpha counts, so a
// half-transparent shadow or glow never collides.
bool isOpaquePixel(const kxemu::platform::PixelView& pixels, long long x, long long y);

} // namespace javax::microedition::lcdui::game
