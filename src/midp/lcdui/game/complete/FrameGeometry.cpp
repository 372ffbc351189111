// Frame geometry under the Sprite transforms; built only with KX_COMPLETE_MIDP.
// Pixel mapping follows platform::Orientation, so collisions match what drawRegion shows.
#include "midp/lcdui/game/complete/FrameGeometry.h"

#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/SpriteTransforms.h"

#include <algorithm>

namespace javax::microedition::lcdui::game {

using kxemu::platform::Orientation;

namespace {

// Maps frame coordinates through the Sprite transforms, cuts pictures into cells and tests single
// pixels for opacity. A transform becomes an Orientation of two flips and an axis swap: the flips
// act along the frame's own axes first, then the swap exchanges the results, and the way back
// undoes the swap before the flips. TRANS_NONE takes the default branch, so a default Orientation
// has to mean no change. Points, boxes and transformed sizes read the same stored Orientation,
// which keeps them consistent with each other.
Orientation orientationOf(jint transform) {
    switch (transform) {
    case SpriteTransforms::TRANS_MIRROR:
        return Orientation{false, true, false};
    case SpriteTransforms::TRANS_MIRROR_ROT180:
        return Orientation{false, false, true};
    case SpriteTransforms::TRANS_ROT180:
        return Orientation{false, true, true};
    case SpriteTransforms::TRANS_ROT90:
        return Orientation{true, false, true};
    case SpriteTransforms::TRANS_ROT270:
        return Orientation{true, true, false};
    case SpriteTransforms::TRANS_MIRROR_ROT90:
        return Orientation{true, true, true};
    case SpriteTransforms::TRANS_MIRROR_ROT270:
        return Orientation{true, false, false};
    default:
        return Orientation{};
    }
}

} // namespace

// Takes the larger near edges and the smaller far edges. Boxes that do not overlap yield a zero or
// negative size, which empty() reports: spans 0..4 and 6..10 give left 6, right 4, width -2.
Box Box::intersect(const Box& other) const {
    const long long left = std::max(x, other.x);
    const long long top = std::max(y, other.y);
    const long long right = std::min(x + width, other.x + other.width);
    const long long bottom = std::min(y + height, other.y + other.height);
    return Box{left, top, right - left, bottom - top};
}

FrameGeometry::FrameGeometry(jint width, jint height, jint transform)
    : m_width(width), m_height(height), m_orientation(orientationOf(transform)) {}

// A range check is enough because the eight constants fill 0..7 without gaps.
bool FrameGeometry::isValidTransform(jint transform) {
    return transform >= SpriteTransforms::TRANS_NONE &&
           transform <= SpriteTransforms::TRANS_MIRROR_ROT90;
}

jint FrameGeometry::transformedWidth() const {
    return m_orientation.swapAxes ? m_height : m_width;
}

jint FrameGeometry::transformedHeight() const {
    return m_orientation.swapAxes ? m_width : m_height;
}

// The -1 in a flip maps the last pixel to 0. In a 4x3 frame under TRANS_ROT90, pixel (1, 0) has
// along 1 and across 3 - 1 - 0 = 2, so it lands at (2, 1).
void FrameGeometry::toTransformed(jint x, jint y, jint& u, jint& v) const {
    const jint along = m_orientation.flipX ? m_width - 1 - x : x;
    const jint across = m_orientation.flipY ? m_height - 1 - y : y;
    u = m_orientation.swapAxes ? across : along;
    v = m_orientation.swapAxes ? along : across;
}

// Inverse of the point mapping: (2, 1) in the same 4x3 example goes back to (1, 0). The result
// lies inside the frame only if (u, v) lies inside the transformed size.
void FrameGeometry::toFrame(long long u, long long v, long long& x, long long& y) const {
    const long long along = m_orientation.swapAxes ? v : u;
    const long long across = m_orientation.swapAxes ? u : v;
    x = m_orientation.flipX ? m_width - 1 - along : along;
    y = m_orientation.flipY ? m_height - 1 - across : across;
}

// A flip turns the box's far edge into its near edge, so its size is subtracted and there is no -1
// as for single pixels. In a 4x3 frame under TRANS_ROT90, the 2x1 box at (0, 0) becomes the 1x2
// box at (2, 0).
Box FrameGeometry::toTransformed(const Box& frameBox) const {
    const long long along =
        m_orientation.flipX ? m_width - frameBox.x - frameBox.width : frameBox.x;
    const long long across =
        m_orientation.flipY ? m_height - frameBox.y - frameBox.height : frameBox.y;
    if (m_orientation.swapAxes) {
        return Box{across, along, frameBox.height, frameBox.width};
    }
    return Box{along, across, frameBox.width, frameBox.height};
}

CellGrid cutIntoCells(const std::shared_ptr<Image>& image, jint cellWidth, jint cellHeight,
                      const char* caller) {
    if (!image) {
        throw java::lang::NullPointerException(java::lang::String(caller) + ": image is null");
    }
    const jint width = image->getWidth();
    const jint height = image->getHeight();
    // The tests for sizes below 1 come first so that the remainders never divide by zero.
    if (cellWidth < 1 || cellHeight < 1 || width % cellWidth != 0 || height % cellHeight != 0) {
        throw java::lang::IllegalArgumentException(
            java::lang::String(caller) + ": cells of " + java::lang::String::valueOf(cellWidth) +
            "x" + java::lang::String::valueOf(cellHeight) + " do not divide the picture of " +
            java::lang::String::valueOf(width) + "x" + java::lang::String::valueOf(height));
    }
    // A 64x32 picture in 16x16 cells gives 4 per row and 8 in all.
    const jint perRow = width / cellWidth;
    return CellGrid{perRow, perRow * (height / cellHeight)};
}

// Coordinates outside the picture count as not opaque, and that test must precede the row access.
// Alpha is the top byte of the pixel.
bool isOpaquePixel(const kxemu::platform::PixelView& pixels, long long x, long long y) {
    if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) {
        return false;
    }
    return (pixels.row(static_cast<int>(y))[x] >> 24) == 0xFFu;
}

} // namespace javax::microedition::lcdui::game
