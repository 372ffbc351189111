// javax.microedition.lcdui.game.Sprite, complete form: frames cut from one picture, played in
// a frame sequence, turned by one of eight transforms about a reference pixel that stays in
// place, and tested for collisions by rectangle or by opaque pixels.
#pragma once

#include "java/lang.h"
#include "midp/lcdui/game/SpriteTransforms.h"
#include "midp/lcdui/game/complete/FrameGeometry.h"
#include "midp/lcdui/game/complete/Layer.h"

#include <memory>
#include <vector>

namespace javax::microedition::lcdui {
class Image;
} // namespace javax::microedition::lcdui

namespace javax::microedition::lcdui::game {

class TiledLayer;

class Sprite : public Layer, public SpriteTransforms {
public:
    // One frame: the whole picture. Throws NullPointerException for a null image.
    explicit Sprite(const std::shared_ptr<Image>& image);
    // Frames of frameWidth x frameHeight, numbered row by row. Throws NullPointerException for
    // a null image, IllegalArgumentException when the sizes do not divide the picture.
    Sprite(const std::shared_ptr<Image>& image, jint frameWidth, jint frameHeight);
    // A copy of every property of `other`: picture, frames, sequence, transform, reference
    // pixel, collision rectangle, position and visibility.
    explicit Sprite(const std::shared_ptr<Sprite>& other);

    // Collisions count only while both layers are visible, and only inside this sprite's
    // collision rectangle (and the other sprite's). At pixel level, an opaque pixel of each
    // must meet. Each throws NullPointerException for a null argument.
    bool collidesWith(const std::shared_ptr<Image>& image, jint x, jint y, bool pixelLevel) const;
    bool collidesWith(const std::shared_ptr<Sprite>& sprite, bool pixelLevel) const;
    bool collidesWith(const std::shared_ptr<TiledLayer>& layer, bool pixelLevel) const;

    // The index into the frame sequence, not the raw frame number.
    jint getFrame() const { return m_sequenceIndex; }
    jint getFrameSequenceLength() const { return static_cast<jint>(m_sequence.size()); }
    jint getRawFrameCount() const { return m_rawFrameCount; }
    // Where the reference pixel is in the painter's coordinates.
    jint getRefPixelX() const;
    jint getRefPixelY() const;

    // In untransformed frame pixels; may lie outside the frame. Throws
    // IllegalArgumentException for a negative size.
    void defineCollisionRectangle(jint x, jint y, jint width, jint height);
    // In untransformed frame pixels; the sprite does not move.
    void defineReferencePixel(jint x, jint y);
    // Moves the sprite so that its reference pixel is at (x, y).
    void setRefPixelPosition(jint x, jint y);
    // Throws IndexOutOfBoundsException outside the frame sequence.
    void setFrame(jint sequenceIndex);
    // Null restores the default sequence (every raw frame in order). Throws
    // IllegalArgumentException for an empty sequence, ArrayIndexOutOfBoundsException for a
    // raw frame number that does not exist. The current frame becomes entry 0.
    void setFrameSequence(const java::lang::Array<jint>& sequence);
    // Step through the sequence, wrapping at both ends.
    void nextFrame();
    void prevFrame();
    // Replaces the frames. As many or more frames as before keep the current frame and a custom
    // sequence; fewer reset both. A new frame size resets the collision rectangle. The
    // reference pixel stays where it is on screen.
    void setImage(const std::shared_ptr<Image>& image, jint frameWidth, jint frameHeight);
    // Throws IllegalArgumentException for a value that is not a TRANS_ constant. The reference
    // pixel stays where it is on screen.
    void setTransform(jint transform);
    void paint(std::shared_ptr<Graphics> g) override;

private:
    std::shared_ptr<Image> m_image;
    jint m_frameWidth = 0;
    jint m_frameHeight = 0;
    jint m_framesPerRow = 0;
    jint m_rawFrameCount = 0;
    std::vector<jint> m_sequence;
    bool m_customSequence = false;
    jint m_sequenceIndex = 0;
    jint m_transform = TRANS_NONE;
    jint m_refX = 0;
    jint m_refY = 0;
    Box m_collision;

    Sprite(const Sprite&) = default;
    static const Sprite& nonNull(const std::shared_ptr<Sprite>& sprite);
    void cutFrames(const std::shared_ptr<Image>& image, jint frameWidth, jint frameHeight);
    void useDefaultSequence();
    FrameGeometry geometry() const;
    // The reference pixel's offset from the top-left corner under the current transform.
    void refOffset(jint& u, jint& v) const;
    // Keeps the reference pixel where it is while `change` alters frames or transform.
    template <class Change> void keepingRefPixel(Change change);
    // The collision rectangle in the painter's coordinates.
    Box collisionBox() const;
    // Whether the pixel the sprite shows at (x, y) in the painter's coordinates is opaque.
    bool opaqueAt(long long x, long long y) const;
};

} // namespace javax::microedition::lcdui::game
