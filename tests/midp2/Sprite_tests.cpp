// Sprite as MIDP 2.0 defines it: the reference pixel under each transform, frame sequences,
// collision rectangles, and pixel-level collisions of turned sprites with partial alpha.
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/Sprite.h"
#include "midp/lcdui/game/TiledLayer.h"
#include "raster/support/PixelArt.h"

#include <gtest/gtest.h>

using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::game::Sprite;
using javax::microedition::lcdui::game::TiledLayer;
using kxtest::Legend;
using kxtest::surfaceMatches;

namespace {

constexpr jint kOpaqueBlue = static_cast<jint>(0xFF0000FF);
constexpr jint kHalfBlue = static_cast<jint>(0x800000FF);
constexpr jint kOpaqueRed = static_cast<jint>(0xFFFF0000);
constexpr jint kClear = 0;

std::shared_ptr<Image> rgbImage(std::initializer_list<jint> argb, jint width, jint height) {
    return Image::createRGBImage(java::lang::Array<jint>(argb), width, height, true);
}

struct RefPixelCase {
    jint transform;
    jint x, y;          // where the sprite's corner moves so the reference pixel stays put
    jint width, height; // the turned frame's size
};

// A 4 x 2 frame with its reference pixel at (1, 0), placed with that pixel at (11, 20). Each
// transform turns the frame about that pixel; the corners were worked out on paper.
TEST(SpriteReferencePixel, StaysInPlaceUnderEveryTransform) {
    const RefPixelCase cases[] = {
        {Sprite::TRANS_NONE, 10, 20, 4, 2},          {Sprite::TRANS_MIRROR, 9, 20, 4, 2},
        {Sprite::TRANS_MIRROR_ROT180, 10, 19, 4, 2}, {Sprite::TRANS_ROT180, 9, 19, 4, 2},
        {Sprite::TRANS_ROT90, 10, 19, 2, 4},         {Sprite::TRANS_ROT270, 11, 18, 2, 4},
        {Sprite::TRANS_MIRROR_ROT90, 10, 18, 2, 4},  {Sprite::TRANS_MIRROR_ROT270, 11, 19, 2, 4},
    };
    for (const RefPixelCase& c : cases) {
        SCOPED_TRACE(c.transform);
        Sprite sprite(Image::createImage(4, 2));
        sprite.defineReferencePixel(1, 0);
        sprite.setRefPixelPosition(11, 20);
        // From another transform first, so the change is relative and not from TRANS_NONE.
        sprite.setTransform(Sprite::TRANS_ROT270);
        sprite.setTransform(c.transform);
        EXPECT_EQ(sprite.getRefPixelX(), 11);
        EXPECT_EQ(sprite.getRefPixelY(), 20);
        EXPECT_EQ(sprite.getX(), c.x);
        EXPECT_EQ(sprite.getY(), c.y);
        EXPECT_EQ(sprite.getWidth(), c.width);
        EXPECT_EQ(sprite.getHeight(), c.height);
    }
}

TEST(SpriteReferencePixel, TurnedSpritePaintsItsFrameAroundThePixel) {
    // Frame 1 of two 3 x 1 frames: r b b. Turned a quarter anticlockwise about its left pixel,
    // held at (1, 3): a column rising from the reference pixel.
    const auto frames =
        rgbImage({kClear, kClear, kClear, kOpaqueRed, kOpaqueBlue, kOpaqueBlue}, 6, 1);
    Sprite sprite(frames, 3, 1);
    sprite.setFrame(1);
    sprite.setRefPixelPosition(1, 3);
    sprite.setTransform(Sprite::TRANS_ROT270);
    const auto target = Image::createImage(3, 4);
    sprite.paint(target->getGraphics());
    const Legend legend{{'.', 0xFFFFFFFFu}, {'r', 0xFFFF0000u}, {'b', 0xFF0000FFu}};
    EXPECT_TRUE(surfaceMatches(*target->emuRaster(), {"...", ".b.", ".b.", ".r."}, legend));
}

TEST(SpriteFrames, SequencesStepWrapAndValidate) {
    Sprite sprite(Image::createImage(8, 4), 2, 2); // 4 x 2 = 8 raw frames
    EXPECT_EQ(sprite.getRawFrameCount(), 8);
    EXPECT_EQ(sprite.getFrameSequenceLength(), 8);
    sprite.prevFrame();
    EXPECT_EQ(sprite.getFrame(), 7);
    sprite.setFrameSequence(java::lang::Array<jint>{5, 0, 5});
    EXPECT_EQ(sprite.getFrameSequenceLength(), 3);
    sprite.nextFrame();
    sprite.nextFrame();
    sprite.nextFrame();
    EXPECT_EQ(sprite.getFrame(), 0);
    EXPECT_THROW(sprite.setFrame(3), java::lang::IndexOutOfBoundsException);
    EXPECT_THROW(sprite.setFrameSequence(java::lang::Array<jint>{0, 8}),
                 java::lang::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(sprite.setFrameSequence(java::lang::Array<jint>(0)),
                 java::lang::IllegalArgumentException);
    sprite.setFrameSequence(java::lang::Array<jint>());
    EXPECT_EQ(sprite.getFrameSequenceLength(), 8);
    EXPECT_THROW(Sprite(Image::createImage(8, 4), 3, 2), java::lang::IllegalArgumentException);
    EXPECT_THROW(Sprite(std::shared_ptr<Image>()), java::lang::NullPointerException);
    EXPECT_THROW(sprite.setTransform(8), java::lang::IllegalArgumentException);
}

TEST(SpriteFrames, NewPictureKeepsOrResetsTheSequence) {
    Sprite sprite(Image::createImage(8, 2), 2, 2); // 4 frames
    sprite.setFrameSequence(java::lang::Array<jint>{3, 2});
    sprite.setFrame(1);
    sprite.setImage(Image::createImage(10, 2), 2, 2); // 5 frames: sequence and frame stay
    EXPECT_EQ(sprite.getFrameSequenceLength(), 2);
    EXPECT_EQ(sprite.getFrame(), 1);
    sprite.setImage(Image::createImage(4, 2), 2, 2); // 2 frames: both reset
    EXPECT_EQ(sprite.getFrameSequenceLength(), 2);
    EXPECT_EQ(sprite.getFrame(), 0);
    EXPECT_EQ(sprite.getRawFrameCount(), 2);
}

TEST(SpriteCopy, TakesEveryProperty) {
    auto original = std::make_shared<Sprite>(Image::createImage(4, 2), 2, 2);
    original->setPosition(5, 6);
    original->setFrame(1);
    original->defineReferencePixel(1, 1);
    original->setTransform(Sprite::TRANS_MIRROR);
    original->setVisible(false);
    const Sprite copy(original);
    EXPECT_EQ(copy.getX(), original->getX());
    EXPECT_EQ(copy.getY(), original->getY());
    EXPECT_EQ(copy.getFrame(), 1);
    EXPECT_EQ(copy.getRefPixelX(), original->getRefPixelX());
    EXPECT_FALSE(copy.isVisible());
    EXPECT_THROW(Sprite(std::shared_ptr<Sprite>()), java::lang::NullPointerException);
}

struct CollisionCase {
    jint otherX, otherY;
    bool byRectangle;
    bool byPixels;
};

// Sprite A is the row [opaque, half alpha, clear] turned a quarter clockwise at (10, 10): a
// column whose top pixel is opaque, middle half transparent, bottom clear. Sprite B is the row
// [clear, opaque] mirrored: opaque on its left. Only full alpha counts at pixel level.
TEST(SpriteCollision, TurnedSpritesWithPartialAlpha) {
    const CollisionCase cases[] = {
        {10, 10, true, true},  // B's opaque pixel on A's opaque one
        {10, 11, true, false}, // ... on the half transparent one
        {10, 12, true, false}, // ... on the clear one
        {9, 10, true, false},  // B's clear pixel on A's opaque one
        {11, 10, false, false},
    };
    auto a = std::make_shared<Sprite>(rgbImage({kOpaqueBlue, kHalfBlue, kClear}, 3, 1));
    a->setTransform(Sprite::TRANS_ROT90);
    a->setPosition(10, 10);
    auto b = std::make_shared<Sprite>(rgbImage({kClear, kOpaqueRed}, 2, 1));
    b->setTransform(Sprite::TRANS_MIRROR);
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "B at " << c.otherX << "," << c.otherY);
        b->setPosition(c.otherX, c.otherY);
        EXPECT_EQ(a->collidesWith(b, false), c.byRectangle);
        EXPECT_EQ(a->collidesWith(b, true), c.byPixels);
        EXPECT_EQ(b->collidesWith(a, true), c.byPixels);
    }
    b->setPosition(10, 10);
    b->setVisible(false);
    EXPECT_FALSE(a->collidesWith(b, false));
}

TEST(SpriteCollision, RectangleFollowsTheTransform) {
    // A 4 x 2 sprite whose collision rectangle is its right column; mirrored, the left one.
    auto sprite = std::make_shared<Sprite>(Image::createImage(4, 2));
    sprite->defineCollisionRectangle(3, 0, 1, 2);
    const auto dot = Image::createImage(1, 1);
    EXPECT_TRUE(sprite->collidesWith(dot, 3, 1, false));
    EXPECT_FALSE(sprite->collidesWith(dot, 0, 1, false));
    sprite->setTransform(Sprite::TRANS_MIRROR); // the reference pixel (0, 0) moves the corner
    sprite->setPosition(0, 0);
    EXPECT_TRUE(sprite->collidesWith(dot, 0, 1, true));
    EXPECT_FALSE(sprite->collidesWith(dot, 3, 1, true));
    EXPECT_THROW(sprite->defineCollisionRectangle(0, 0, -1, 1),
                 java::lang::IllegalArgumentException);
}

TEST(SpriteCollision, AgainstTiledLayerCellsAndTheirPixels) {
    // Tile 1 is opaque on its left half only; the layer has tile 1 in cell (1, 0).
    const auto tiles = rgbImage({kOpaqueRed, kClear, kOpaqueRed, kClear}, 2, 2);
    auto layer = std::make_shared<TiledLayer>(3, 1, tiles, 2, 2);
    layer->setCell(1, 0, 1);
    auto dot = std::make_shared<Sprite>(Image::createImage(1, 1));
    const struct {
        jint x;
        bool byRectangle, byPixels;
    } cases[] = {{0, false, false}, {2, true, true}, {3, true, false}, {5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        dot->setPosition(c.x, 1);
        EXPECT_EQ(dot->collidesWith(layer, false), c.byRectangle);
        EXPECT_EQ(dot->collidesWith(layer, true), c.byPixels);
    }
}

} // namespace
