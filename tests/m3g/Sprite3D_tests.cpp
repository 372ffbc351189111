// Sprite3D: the image and crop rules (clamping, mirroring by negative sizes), the animated
// crop, references and duplication.
#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/Group.h"
#include "m3g/Image2D.h"
#include "m3g/Sprite3D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

using namespace javax::microedition::m3g;
using java::lang::Array;
using testing::ElementsAre;

namespace {

// Drives a sprite through its setters and through animation updates, then compares the whole crop
// as one x, y, width, height list, so a change to a value that should have stayed is caught as
// well. The sign of a width or height carries the mirroring and its magnitude the size, which is
// why negative sizes come back negative. Small blank images suffice, since only their dimensions
// and identity matter.
std::vector<jint> crop(const Sprite3D& s) {
    return {s.getCropX(), s.getCropY(), s.getCropWidth(), s.getCropHeight()};
}

std::shared_ptr<Image2D> image(jint width, jint height) {
    return std::make_shared<Image2D>(Image2D::RGBA, width, height);
}

TEST(Sprite3D, ImageSetsACropOfAtMost256) {
    // The image is mandatory, whereas the appearance may be null, as in the next construction.
    EXPECT_THROW(Sprite3D(true, nullptr, nullptr), java::lang::NullPointerException);
    Sprite3D sprite(false, image(300, 20), nullptr);
    EXPECT_FALSE(sprite.isScaled());
    EXPECT_THAT(crop(sprite), ElementsAre(0, 0, 256, 20));
    // The position and sizes set here are replaced by the next image, which resets the crop to its
    // origin and its size limited to 256; only the signs remain.
    sprite.setCrop(5, 6, -7, -8);
    sprite.setImage(image(16, 400));
    // The mirror flags survive a new image.
    EXPECT_THAT(crop(sprite), ElementsAre(0, 0, -16, -256));
    EXPECT_THROW(sprite.setImage(nullptr), java::lang::NullPointerException);
    // The refused null did not displace the current image.
    EXPECT_EQ(sprite.getImage()->getHeight(), 400);
}

TEST(Sprite3D, CropLimitsAndMirroring) {
    Sprite3D sprite(true, image(8, 8), nullptr);
    // INT_MIN has no positive counterpart in an int, so a limit check that merely negates the size
    // could let it pass.
    for (auto [w, h] : {std::pair{257, 1}, {1, -257}, {INT_MIN, 1}, {1, INT_MIN}}) {
        EXPECT_THROW(sprite.setCrop(0, 0, w, h), java::lang::IllegalArgumentException)
            << w << " " << h;
    }
    EXPECT_THAT(crop(sprite), ElementsAre(0, 0, 8, 8));
    // Only the size is limited, to 256 either way. The position may lie outside the 8 by 8 image.
    sprite.setCrop(-3, 900, -256, 256);
    EXPECT_THAT(crop(sprite), ElementsAre(-3, 900, -256, 256));
    // A width of 0 is accepted.
    sprite.setCrop(1, 2, 0, -4);
    EXPECT_THAT(crop(sprite), ElementsAre(1, 2, 0, -4));
}

TEST(Sprite3D, AnimatedCropRoundsAndClamps) {
    Sprite3D sprite(true, image(8, 8), nullptr);
    sprite.setCrop(0, 0, -4, 4);
    sprite.updateProperty(AnimationTrack::CROP, std::vector<float>{2.5f, -1.5f});
    // Two values move the crop and keep its size and mirroring.
    EXPECT_THAT(crop(sprite), ElementsAre(3, -2, -4, 4));
    // Four values replace the size and mirroring too: the width was mirrored and now is not.
    // Oversized values are clamped to 256 here, where setCrop() would throw.
    sprite.updateProperty(AnimationTrack::CROP, std::vector<float>{0.4f, 0, 300, -299.5f});
    EXPECT_THAT(crop(sprite), ElementsAre(0, 0, 256, -256));
}

TEST(Sprite3D, ReferencesAnimationAndDuplicate) {
    auto group = std::make_shared<Group>();
    auto img = image(4, 4);
    auto app = std::make_shared<Appearance>();
    auto sprite = std::make_shared<Sprite3D>(true, img, app);
    group->addChild(sprite);
    sprite->setCrop(1, 1, -2, 3);
    Array<std::shared_ptr<Object3D>> refs(2);
    EXPECT_EQ(sprite->getReferences(refs), 2);
    // The image comes before the appearance.
    EXPECT_EQ(refs[0], img);
    EXPECT_EQ(refs[1], app);
    auto copy = std::static_pointer_cast<Sprite3D>(sprite->duplicate());
    EXPECT_EQ(copy->getParent(), group);
    EXPECT_TRUE(copy->isScaled());
    EXPECT_EQ(copy->getImage(), img);
    EXPECT_EQ(copy->getAppearance(), app);
    // The copy shares the image and appearance objects but takes over the crop with its mirrored
    // width.
    EXPECT_THAT(crop(*copy), ElementsAre(1, 1, -2, 3));
    sprite->setAppearance(nullptr);
    // An array without storage asks for the count alone; with the appearance gone, only the image
    // is left.
    EXPECT_EQ(sprite->getReferences(Array<std::shared_ptr<Object3D>>()), 1);
}

} // namespace
