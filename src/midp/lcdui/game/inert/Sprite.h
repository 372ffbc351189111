// javax.microedition.lcdui.game.Sprite, default form: accepted and ignored (it keeps nothing,
// never collides and paints nothing).
#pragma once

#include "java/lang.h"
#include "midp/lcdui/game/SpriteTransforms.h"
#include "midp/lcdui/game/inert/Layer.h"

#include <memory>

namespace javax::microedition::lcdui {
class Image;
} // namespace javax::microedition::lcdui

namespace javax::microedition::lcdui::game {

// Declaring the name is enough, since collidesWith only takes a reference to a shared pointer and
// never looks inside the layer.
class TiledLayer;

class Sprite : public Layer, public SpriteTransforms {
public:
    // The arguments are not looked at, so a null image or a frame size that does not fit the
    // picture raises nothing.
    explicit Sprite(const std::shared_ptr<Image>&) {}
    Sprite(const std::shared_ptr<Image>&, jint, jint) {}
    explicit Sprite(const std::shared_ptr<Sprite>&) {}

    bool collidesWith(const std::shared_ptr<Image>&, jint, jint, bool) const { return false; }
    bool collidesWith(const std::shared_ptr<Sprite>&, bool) const { return false; }
    bool collidesWith(const std::shared_ptr<TiledLayer>&, bool) const { return false; }

    // Stays 0 after setFrame, nextFrame or prevFrame, because none of them stores a position.
    jint getFrame() const { return 0; }
    jint getFrameSequenceLength() const { return 0; }
    jint getRawFrameCount() const { return 0; }
    // Likewise unaffected by setRefPixelPosition and defineReferencePixel.
    jint getRefPixelX() const { return 0; }
    jint getRefPixelY() const { return 0; }

    void defineCollisionRectangle(jint, jint, jint, jint) {}
    void defineReferencePixel(jint, jint) {}
    void setRefPixelPosition(jint, jint) {}
    void setFrame(jint) {}
    void setFrameSequence(const java::lang::Array<jint>&) {}
    void nextFrame() {}
    void prevFrame() {}
    void setImage(const std::shared_ptr<Image>&, jint, jint) {}
    void setTransform(jint) {}
    // The empty body is still required: Layer::paint is pure virtual, and without an override
    // Sprite could not be constructed.
    void paint(std::shared_ptr<Graphics>) override {}
};

} // namespace javax::microedition::lcdui::game
