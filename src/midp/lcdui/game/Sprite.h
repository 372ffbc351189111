// javax.microedition.lcdui.game.Sprite: accepted and ignored (it keeps nothing, never
// collides and paints nothing). Its transform constants are also the transforms of
// Graphics.drawRegion.
#pragma once

#include "java/lang.h"
#include "midp/lcdui/game/Layer.h"

#include <memory>

namespace javax::microedition::lcdui {
class Image;
} // namespace javax::microedition::lcdui

namespace javax::microedition::lcdui::game {

class TiledLayer;

class Sprite : public Layer {
public:
    static constexpr jint TRANS_NONE = 0;
    static constexpr jint TRANS_MIRROR_ROT180 = 1;
    static constexpr jint TRANS_MIRROR = 2;
    static constexpr jint TRANS_ROT180 = 3;
    static constexpr jint TRANS_MIRROR_ROT270 = 4;
    static constexpr jint TRANS_ROT90 = 5;
    static constexpr jint TRANS_ROT270 = 6;
    static constexpr jint TRANS_MIRROR_ROT90 = 7;

    explicit Sprite(const std::shared_ptr<Image>&) {}
    Sprite(const std::shared_ptr<Image>&, jint, jint) {}
    explicit Sprite(const std::shared_ptr<Sprite>&) {}

    bool collidesWith(const std::shared_ptr<Image>&, jint, jint, bool) const { return false; }
    bool collidesWith(const std::shared_ptr<Sprite>&, bool) const { return false; }
    bool collidesWith(const std::shared_ptr<TiledLayer>&, bool) const { return false; }

    jint getFrame() const { return 0; }
    jint getFrameSequenceLength() const { return 0; }
    jint getRawFrameCount() const { return 0; }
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
    void paint(std::shared_ptr<Graphics>) override {}
};

} // namespace javax::microedition::lcdui::game
