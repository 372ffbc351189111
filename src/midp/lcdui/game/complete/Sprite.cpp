// javax.microedition.lcdui.game.Sprite, complete form: frames, sequence, transforms about the
// reference pixel, collisions. Built only with KX_COMPLETE_MIDP.
#include "midp/lcdui/game/complete/Sprite.h"

#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/complete/TiledLayer.h"

namespace javax::microedition::lcdui::game {

using java::lang::String;

namespace {

// Whether some pixel of `area` passes `test`; the areas are collision rectangles, so small.
template <class Test> bool anyPixel(const Box& area, Test test) {
    // Stops at the first hit; an empty area runs no test and gives false.
    for (long long y = area.y; y < area.y + area.height; ++y) {
        for (long long x = area.x; x < area.x + area.width; ++x) {
            if (test(x, y)) {
                return true;
            }
        }
    }
    return false;
}

// The layer's full rectangle in the painter's coordinates, widened to 64 bits so that adding
// position and size cannot overflow.
Box boundsOf(const Layer& layer) {
    return Box{layer.getX(), layer.getY(), layer.getWidth(), layer.getHeight()};
}

} // namespace

// The placeholder size 1 avoids dereferencing a null image while the arguments are evaluated;
// cutFrames then throws the exception.
Sprite::Sprite(const std::shared_ptr<Image>& image)
    : Sprite(image, image ? image->getWidth() : 1, image ? image->getHeight() : 1) {}

// cutFrames comes first because it validates the arguments and sets the frame count that the
// default sequence is built from. The collision rectangle starts as the whole frame.
Sprite::Sprite(const std::shared_ptr<Image>& image, jint frameWidth, jint frameHeight) {
    cutFrames(image, frameWidth, frameHeight);
    useDefaultSequence();
    m_collision = Box{0, 0, frameWidth, frameHeight};
    setSize(frameWidth, frameHeight);
}

// The null check runs while the argument is evaluated, before the private memberwise copy reads
// anything. Both sprites then share one Image, while the sequence is copied.
Sprite::Sprite(const std::shared_ptr<Sprite>& other) : Sprite(nonNull(other)) {}

const Sprite& Sprite::nonNull(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) {
        throw java::lang::NullPointerException("Sprite(Sprite): sprite is null");
    }
    return *sprite;
}

// cutIntoCells throws before any field is assigned, so a rejected picture leaves the old frames
// intact.
void Sprite::cutFrames(const std::shared_ptr<Image>& image, jint frameWidth, jint frameHeight) {
    const CellGrid grid = cutIntoCells(image, frameWidth, frameHeight, "Sprite");
    m_image = image;
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    m_framesPerRow = grid.perRow;
    m_rawFrameCount = grid.count;
}

// Three raw frames give 0, 1, 2. The current index is not touched, so a caller that shortens the
// sequence must reset it as well.
void Sprite::useDefaultSequence() {
    m_sequence.resize(static_cast<std::size_t>(m_rawFrameCount));
    for (jint frame = 0; frame < m_rawFrameCount; ++frame) {
        m_sequence[static_cast<std::size_t>(frame)] = frame;
    }
    m_customSequence = false;
}

// Built afresh from the current fields on each call, so it cannot lag behind a new image or
// transform.
FrameGeometry Sprite::geometry() const {
    return FrameGeometry(m_frameWidth, m_frameHeight, m_transform);
}

void Sprite::refOffset(jint& u, jint& v) const {
    geometry().toTransformed(m_refX, m_refY, u, v);
}

// The sum is formed in 64 bits and then narrowed, so it wraps like a Java int.
jint Sprite::getRefPixelX() const {
    jint u = 0;
    jint v = 0;
    refOffset(u, v);
    return static_cast<jint>(static_cast<long long>(getX()) + u);
}

jint Sprite::getRefPixelY() const {
    jint u = 0;
    jint v = 0;
    refOffset(u, v);
    return static_cast<jint>(static_cast<long long>(getY()) + v);
}

void Sprite::defineCollisionRectangle(jint x, jint y, jint width, jint height) {
    if (width < 0 || height < 0) {
        throw java::lang::IllegalArgumentException(
            "Sprite.defineCollisionRectangle: negative size " + String::valueOf(width) + "x" +
            String::valueOf(height));
    }
    // Stored untransformed; collisionBox applies the transform at each test, so setTransform need
    // not update it.
    m_collision = Box{x, y, width, height};
}

void Sprite::defineReferencePixel(jint x, jint y) {
    m_refX = x;
    m_refY = y;
}

// Subtracts the transformed offset from the target. With a 16x8 frame, reference pixel (0, 0) and
// TRANS_ROT90, the offset is (7, 0), so asking for (50, 50) puts the corner at (43, 50).
void Sprite::setRefPixelPosition(jint x, jint y) {
    jint u = 0;
    jint v = 0;
    refOffset(u, v);
    setPosition(static_cast<jint>(static_cast<long long>(x) - u),
                static_cast<jint>(static_cast<long long>(y) - v));
}

void Sprite::setFrame(jint sequenceIndex) {
    if (sequenceIndex < 0 || sequenceIndex >= getFrameSequenceLength()) {
        throw java::lang::IndexOutOfBoundsException(
            "Sprite.setFrame(" + String::valueOf(sequenceIndex) + "): the sequence has " +
            String::valueOf(getFrameSequenceLength()) + " entries");
    }
    m_sequenceIndex = sequenceIndex;
}

void Sprite::setFrameSequence(const java::lang::Array<jint>& sequence) {
    // An index into the old sequence could lie past the end of the new one.
    m_sequenceIndex = 0;
    if (sequence.isNull()) {
        useDefaultSequence();
        return;
    }
    if (sequence.length() < 1) {
        throw java::lang::IllegalArgumentException("Sprite.setFrameSequence: empty sequence");
    }
    // Every entry is checked before anything is stored, which lets paint and opaqueAt use the raw
    // frame numbers without checking them again.
    for (jint i = 0; i < sequence.length(); ++i) {
        if (sequence[i] < 0 || sequence[i] >= m_rawFrameCount) {
            throw java::lang::ArrayIndexOutOfBoundsException("Sprite.setFrameSequence: frame " +
                                                             String::valueOf(sequence[i]) + " of " +
                                                             String::valueOf(m_rawFrameCount));
        }
    }
    // The values are copied, so later changes to the caller's array do not affect the sprite.
    m_sequence.assign(sequence.data(), sequence.data() + sequence.length());
    m_customSequence = true;
}

// In a sequence of three, index 2 is followed by 0.
void Sprite::nextFrame() {
    m_sequenceIndex = (m_sequenceIndex + 1) % getFrameSequenceLength();
}

// Index 0 is handled apart because subtracting 1 would give -1, which is no valid index.
void Sprite::prevFrame() {
    m_sequenceIndex = m_sequenceIndex == 0 ? getFrameSequenceLength() - 1 : m_sequenceIndex - 1;
}

// The screen position must be read before the change, while the old geometry still applies.
// Afterwards the size follows the new geometry and the corner moves to compensate: a 16x8 sprite
// at (50, 50) with reference pixel (0, 0), switched to TRANS_ROT90, becomes 8x16 at (43, 50). If
// the change throws, size and position stay as they were.
template <class Change> void Sprite::keepingRefPixel(Change change) {
    const jint refX = getRefPixelX();
    const jint refY = getRefPixelY();
    change();
    setSize(geometry().transformedWidth(), geometry().transformedHeight());
    setRefPixelPosition(refX, refY);
}

void Sprite::setImage(const std::shared_ptr<Image>& image, jint frameWidth, jint frameHeight) {
    keepingRefPixel([&] {
        // The old count and size are compared here because cutFrames overwrites them.
        const jint oldFrameCount = m_rawFrameCount;
        const bool resized = frameWidth != m_frameWidth || frameHeight != m_frameHeight;
        cutFrames(image, frameWidth, frameHeight);
        // With fewer frames, the index or a custom entry could refer to a frame that is gone.
        // Otherwise both remain valid, and a default sequence is rebuilt to take in added frames:
        // going from 4 to 6 frames keeps index 3 and extends the sequence to 0..5.
        if (m_rawFrameCount < oldFrameCount) {
            m_sequenceIndex = 0;
            useDefaultSequence();
        } else if (!m_customSequence) {
            useDefaultSequence();
        }
        if (resized) {
            m_collision = Box{0, 0, frameWidth, frameHeight};
        }
    });
}

// The new transform replaces the old one rather than adding to it, so setting TRANS_ROT90 twice
// still gives a quarter turn.
void Sprite::setTransform(jint transform) {
    if (!FrameGeometry::isValidTransform(transform)) {
        throw java::lang::IllegalArgumentException(
            "Sprite.setTransform: " + String::valueOf(transform) + " is not a transform");
    }
    keepingRefPixel([&] { m_transform = transform; });
}

// The rectangle is transformed within the frame first and then shifted by the sprite's position.
Box Sprite::collisionBox() const {
    const Box box = geometry().toTransformed(m_collision);
    return Box{getX() + box.x, getY() + box.y, box.width, box.height};
}

bool Sprite::opaqueAt(long long x, long long y) const {
    const long long u = x - getX();
    const long long v = y - getY();
    // A collision rectangle may reach beyond the frame. Without this test such a point could read
    // a neighbouring frame of the picture.
    if (u < 0 || v < 0 || u >= getWidth() || v >= getHeight()) {
        return false;
    }
    long long frameX = 0;
    long long frameY = 0;
    geometry().toFrame(u, v, frameX, frameY);
    // The sequence entry is a raw frame number, which gives the cell in the picture. With 4 frames
    // of 16x16 per row, frame 5 starts at (16, 16).
    const jint frame = m_sequence[static_cast<std::size_t>(m_sequenceIndex)];
    const kxemu::platform::Surface* pixels = m_image->emuPixels();
    return pixels &&
           isOpaquePixel(pixels->view(),
                         static_cast<long long>(frame % m_framesPerRow) * m_frameWidth + frameX,
                         static_cast<long long>(frame / m_framesPerRow) * m_frameHeight + frameY);
}

// The image has no visibility of its own, so the sprite's alone decides. Its top-left corner is at
// (x, y) in the painter's coordinates.
bool Sprite::collidesWith(const std::shared_ptr<Image>& image, jint x, jint y,
                          bool pixelLevel) const {
    if (!image) {
        throw java::lang::NullPointerException("Sprite.collidesWith: image is null");
    }
    if (!isVisible()) {
        return false;
    }
    const Box area = collisionBox().intersect(Box{x, y, image->getWidth(), image->getHeight()});
    // Settles the cases that need no pixels. Rectangles that merely touch have an overlap of width
    // or height 0 and do not collide.
    if (area.empty() || !pixelLevel) {
        return !area.empty();
    }
    const kxemu::platform::Surface* pixels = image->emuPixels();
    // Without pixel data the result is false. Subtracting x and y turns painter's coordinates into
    // the image's own.
    return pixels && anyPixel(area, [&](long long px, long long py) {
               return opaqueAt(px, py) && isOpaquePixel(pixels->view(), px - x, py - y);
           });
}

bool Sprite::collidesWith(const std::shared_ptr<Sprite>& sprite, bool pixelLevel) const {
    if (!sprite) {
        throw java::lang::NullPointerException("Sprite.collidesWith: sprite is null");
    }
    if (!isVisible() || !sprite->isVisible()) {
        return false;
    }
    // Both rectangles are in the painter's coordinates, so each sprite can map a shared point back
    // through its own transform and current frame.
    const Box area = collisionBox().intersect(sprite->collisionBox());
    if (area.empty() || !pixelLevel) {
        return !area.empty();
    }
    return anyPixel(area, [&](long long px, long long py) {
        return opaqueAt(px, py) && sprite->opaqueAt(px, py);
    });
}

// The tiled layer takes part with its full bounds, having no collision rectangle here.
bool Sprite::collidesWith(const std::shared_ptr<TiledLayer>& layer, bool pixelLevel) const {
    if (!layer) {
        throw java::lang::NullPointerException("Sprite.collidesWith: tiled layer is null");
    }
    if (!isVisible() || !layer->isVisible()) {
        return false;
    }
    const Box area = collisionBox().intersect(boundsOf(*layer));
    if (area.empty()) {
        return false;
    }
    const long long left = layer->getX();
    const long long top = layer->getY();
    // Overlapping bounds are not enough even without pixel testing: the layer is asked about its
    // tiles under the overlap, shifted into its own coordinates.
    if (!pixelLevel) {
        return layer->emuAnyTileIn(Box{area.x - left, area.y - top, area.width, area.height});
    }
    return anyPixel(area, [&](long long px, long long py) {
        return opaqueAt(px, py) && layer->emuOpaqueAt(px - left, py - top);
    });
}

void Sprite::paint(std::shared_ptr<Graphics> g) {
    if (!g) {
        throw java::lang::NullPointerException("Sprite.paint: graphics is null");
    }
    if (!isVisible()) {
        return;
    }
    // drawRegion takes the source cell in untransformed size and applies the transform itself. The
    // top-left anchor places the turned result at the layer's position, matching the mapping used
    // for collisions.
    const jint frame = m_sequence[static_cast<std::size_t>(m_sequenceIndex)];
    g->drawRegion(m_image, (frame % m_framesPerRow) * m_frameWidth,
                  (frame / m_framesPerRow) * m_frameHeight, m_frameWidth, m_frameHeight,
                  m_transform, getX(), getY(), Graphics::TOP | Graphics::LEFT);
}

} // namespace javax::microedition::lcdui::game
