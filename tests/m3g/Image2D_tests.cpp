// Image2D and Background: formats, palettes, mutable updates, conversion from lcdui images,
// and the recorded clear and image drawing of a background.
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Background.h"
#include "m3g/Image2D.h"
#include "m3g/KeyframeSequence.h"
#include "m3g/World.h"
#include "midp/lcdui/Image.h"
#include "platform/gl/private/RecordingGl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace javax::microedition::m3g;
using java::lang::Array;
using kxemu::platform::gl::RecordingGl;
using testing::ElementsAre;

namespace {

// Widens the pixels to int so that matchers compare and print numbers, not characters. Iterators
// do not convert to int, so the braces select the range constructor of the vector.
std::vector<int> bytes(Image2D& image) {
    const auto& pixels = image.getImage();
    return {pixels.begin(), pixels.end()};
}

TEST(Image2D, MutableStartsWhiteAndTakesRectangles) {
    // This format takes two bytes a pixel, so 2 x 2 pixels give eight bytes, all 255 at the start.
    Image2D image(Image2D::LUMINANCE_ALPHA, 2, 2);
    EXPECT_TRUE(image.isMutable());
    EXPECT_THAT(bytes(image), ElementsAre(255, 255, 255, 255, 255, 255, 255, 255));
    EXPECT_FALSE(image.isDirty());
    // Pixel (1, 1) begins at byte (1 * 2 + 1) * 2 = 6, so 7 and 8 replace the last two bytes and
    // also mark the image dirty.
    image.set(1, 1, 1, 1, Array<jbyte>{7, 8});
    EXPECT_TRUE(image.isDirty());
    EXPECT_THAT(bytes(image), ElementsAre(255, 255, 255, 255, 255, 255, 7, 8));
    // Four bytes are the right amount for 2 x 1 pixels; the rectangle is what fails, since x 1
    // plus width 2 reaches 3 in an image 2 wide.
    EXPECT_THROW(image.set(1, 1, 2, 1, Array<jbyte>{1, 2, 3, 4}),
                 java::lang::IllegalArgumentException);
    // One pixel needs two bytes here, and only one is given.
    EXPECT_THROW(image.set(0, 0, 1, 1, Array<jbyte>{1}), java::lang::IllegalArgumentException);
    EXPECT_THROW(image.set(0, 0, 0, 1, Array<jbyte>{1, 2}), java::lang::IllegalArgumentException);
    // Passing pixels to the constructor makes the image immutable. The rectangle and data below
    // are valid, so the state alone causes the exception.
    Image2D fixed(Image2D::ALPHA, 1, 1, Array<jbyte>{5});
    EXPECT_THROW(fixed.set(0, 0, 1, 1, Array<jbyte>{1}), java::lang::IllegalStateException);
}

TEST(Image2D, ConstructorChecks) {
    using java::lang::IllegalArgumentException;
    EXPECT_THROW(Image2D(95, 1, 1), IllegalArgumentException);
    EXPECT_THROW(Image2D(Image2D::RGB, 0, 1), IllegalArgumentException);
    // Two RGB pixels need six bytes, one more than given.
    EXPECT_THROW(Image2D(Image2D::RGB, 2, 1, Array<jbyte>{1, 2, 3, 4, 5}),
                 IllegalArgumentException);
    // With a palette the first array holds one index per pixel, so its single byte is enough. The
    // palette fails, as two bytes do not fill one RGB entry.
    EXPECT_THROW(Image2D(Image2D::RGB, 1, 1, Array<jbyte>{0}, Array<jbyte>{1, 2}),
                 IllegalArgumentException);
    EXPECT_THROW(Image2D(Image2D::RGB, 1, 1, nullptr), java::lang::NullPointerException);
    // The typed null pointer selects the overload that takes an lcdui image; a bare nullptr would
    // not name it clearly.
    EXPECT_THROW(Image2D(Image2D::RGB, std::shared_ptr<javax::microedition::lcdui::Image>()),
                 java::lang::NullPointerException);
}

TEST(Image2D, PaletteIndicesPastThePaletteGiveZeroBytes) {
    // Six palette bytes make two RGB entries, 0 and 1. Index 1 gives 40, 50, 60 and index 0 gives
    // 10, 20, 30, while index 5 yields three zeros instead of an exception or a read past the
    // array.
    Image2D image(Image2D::RGB, 3, 1, Array<jbyte>{1, 0, 5}, Array<jbyte>{10, 20, 30, 40, 50, 60});
    EXPECT_THAT(bytes(image), ElementsAre(40, 50, 60, 10, 20, 30, 0, 0, 0));
}

TEST(Image2D, FromAnLcduiImagePerFormat) {
    using javax::microedition::lcdui::Image;
    // The second pixel splits into alpha 128, red 16, green 32 and blue 48. The casts are needed
    // because these values exceed the positive range of jint.
    const Array<jint> argb = {static_cast<jint>(0xFFFFFFFFu), static_cast<jint>(0x80102030u)};
    const auto source = Image::createRGBImage(argb, 2, 1, true);
    // Luminance 32 matches the plain mean of the second pixel, (16 + 32 + 48) / 3; the common
    // 0.30/0.59/0.11 weighting would give about 29.
    const struct {
        jint format;
        std::vector<int> expected;
    } cases[] = {
        {Image2D::RGB, {255, 255, 255, 16, 32, 48}},
        {Image2D::RGBA, {255, 255, 255, 255, 16, 32, 48, 128}},
        {Image2D::LUMINANCE_ALPHA, {255, 255, 32, 128}},
        {Image2D::LUMINANCE, {255, 32}},
        {Image2D::ALPHA, {255, 32}}, // the luminance, not the image's alpha
    };
    for (const auto& c : cases) {
        Image2D image(c.format, source);
        EXPECT_FALSE(image.isMutable());
        EXPECT_EQ(bytes(image), c.expected) << c.format;
    }
    // Opaque black tells the two readings apart: its alpha is 255 but its luminance is 0, and the
    // ALPHA format must store the 0.
    const auto black =
        Image::createRGBImage(Array<jint>{static_cast<jint>(0xFF000000u)}, 1, 1, true);
    Image2D alpha(Image2D::ALPHA, black);
    EXPECT_THAT(bytes(alpha), ElementsAre(0));
}

TEST(Background, ClearWithoutImage) {
    Background background;
    // The colour is read as ARGB: red 255 becomes 1 and alpha 0x80 becomes 128 / 255 = 0.5019608.
    background.setColor(static_cast<jint>(0x80FF0000u));
    background.setDepthClearEnable(false);
    RecordingGl gl;
    background.apply(100, 50, Image2D::RGB);
    // With both clears off, the masks and clear colour are still sent and glClear gets an empty
    // mask.
    background.setColorClearEnable(false);
    background.apply(100, 50, Image2D::RGB);
    // A static call, so none of the settings above reach it: it clears colour and depth, with all
    // colour components 0.
    Background::applyDefaults();
    EXPECT_THAT(
        gl.calls(),
        ElementsAre("glDepthMask(GL_TRUE)", "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)",
                    "glClearColor(1, 0, 0, 0.5019608)", "glClear(GL_COLOR_BUFFER_BIT)",
                    "glDepthMask(GL_TRUE)", "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)",
                    "glClearColor(1, 0, 0, 0.5019608)", "glClear(0)", "glDepthMask(GL_TRUE)",
                    "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)", "glClearColor(0, 0, 0, 0)",
                    "glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)"));
}

// The raster position starts at the viewport centre, and the empty glBitmap moves it by -50, 25 to
// the top left corner, half of 100 x 50. Zoom is 100 / 10 = 10 across and 50 / 5 = 10 down,
// negative so that rows run downwards. Both write masks are opened before glClear, which obeys
// them; depth writes are then turned off so that the image leaves the cleared depth alone.
TEST(Background, ImageFillsTheViewportFromItsCrop) {
    Background background;
    background.setImage(std::make_shared<Image2D>(Image2D::RGB, 10, 5));
    RecordingGl gl;
    background.apply(100, 50, Image2D::RGB);
    EXPECT_THAT(
        gl.calls(),
        ElementsAre(
            "glDepthMask(GL_TRUE)", "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)",
            "glClearColor(0, 0, 0, 0)", "glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)",
            "glMatrixMode(GL_PROJECTION)", "glLoadIdentity()", "glMatrixMode(GL_MODELVIEW)",
            "glLoadIdentity()", "glPixelStorei(GL_UNPACK_ROW_LENGTH, 10)",
            "glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0)", "glPixelStorei(GL_UNPACK_SKIP_ROWS, 0)",
            "glDisable(GL_FOG)", "glDepthFunc(GL_LEQUAL)", "glDepthMask(GL_TRUE)",
            "glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE)", "glAlphaFunc(GL_GEQUAL, 0)",
            "glDisable(GL_ALPHA_TEST)", "glDisable(GL_BLEND)", "glDisable(GL_POLYGON_OFFSET_FILL)",
            "glActiveTexture(GL_TEXTURE0)", "glDisable(GL_TEXTURE_2D)",
            "glActiveTexture(GL_TEXTURE1)", "glDisable(GL_TEXTURE_2D)", "glDepthFunc(GL_ALWAYS)",
            "glDepthMask(GL_FALSE)", "glPixelZoom(10, -10)", "glRasterPos4f(0, 0, 0, 1)",
            "glBitmap(0, 0, 0, 0, -50, 25, null)",
            "glDrawPixels(10, 5, GL_RGB, GL_UNSIGNED_BYTE, ptr)",
            "glPixelStorei(GL_UNPACK_ROW_LENGTH, 0)"));
}

TEST(Background, RepeatTilesStraddleTheViewport) {
    Background background;
    background.setImage(std::make_shared<Image2D>(Image2D::RGB, 10, 5));
    // The crop sets the zoom, 100 / 5 = 20, but the tile step uses the full image width, 10 * 20 =
    // 200. Only the horizontal mode repeats, so the vertical move stays 25.
    background.setCrop(0, 0, 5, 5);
    background.setImageMode(Background::REPEAT, Background::BORDER);
    RecordingGl gl;
    background.apply(100, 50, Image2D::RGB);
    std::vector<std::string> moves;
    for (const auto& call : gl.calls()) {
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (call.rfind("glBitmap", 0) == 0) {
            moves.push_back(call);
        }
    }
    // Zoom 20: tiles 200 wide; offset −50 stays, 3 tiles, moved back by one tile.
    EXPECT_THAT(moves, ElementsAre("glBitmap(0, 0, 0, 0, -250, 25, null)",
                                   "glBitmap(0, 0, 0, 0, -50, 25, null)",
                                   "glBitmap(0, 0, 0, 0, 150, 25, null)"));
}

TEST(Background, Checks) {
    Background background;
    EXPECT_THROW(background.setImage(std::make_shared<Image2D>(Image2D::LUMINANCE, 1, 1)),
                 java::lang::IllegalArgumentException);
    EXPECT_THROW(background.setImageMode(31, 32), java::lang::IllegalArgumentException);
    EXPECT_THROW(background.setCrop(0, 0, -1, 1), java::lang::IllegalArgumentException);
    // Setting an image resets the crop to its full size, here 4 x 2.
    background.setImage(std::make_shared<Image2D>(Image2D::RGBA, 4, 2));
    EXPECT_EQ(background.getCropWidth(), 4);
    EXPECT_EQ(background.getCropHeight(), 2);
    RecordingGl gl;
    // The RGBA image does not match the RGB format of the target, and apply() refuses to draw it.
    EXPECT_THROW(background.apply(10, 10, Image2D::RGB), java::lang::IllegalArgumentException);
}

TEST(World, CameraBackgroundAndTheirPlaceInTraversals) {
    auto world = std::make_shared<World>();
    auto camera =
        std::make_shared<javax::microedition::m3g::Group>(); // stands in for a Camera node
    auto background = std::make_shared<Background>();
    world->addChild(camera);
    world->setActiveCamera(camera);
    world->setBackground(background);
    // The rejected null leaves the earlier camera in place, as the count of three below confirms.
    EXPECT_THROW(world->setActiveCamera(nullptr), java::lang::NullPointerException);
    // A null array asks for the count alone: camera twice plus the background.
    EXPECT_EQ(world->getReferences(nullptr), 3); // the camera as a child, again as the camera
    auto sequence = std::make_shared<KeyframeSequence>(1, 3, KeyframeSequence::LINEAR);
    sequence->setKeyframe(0, 100, Array<jfloat>{1, 0, 0});
    sequence->setDuration(200);
    auto track = std::make_shared<AnimationTrack>(sequence, AnimationTrack::COLOR);
    track->setController(std::make_shared<AnimationController>());
    background->addAnimationTrack(track);
    // World passes animation on to its background: at time 40 the keyframe at 100 is 60 away.
    // Before that keyframe its own value applies, giving full red; the alpha byte is 0 here,
    // whereas Light sets it to 0xFF for three components.
    EXPECT_EQ(world->animate(40), 60);
    EXPECT_EQ(static_cast<unsigned>(background->getColor()), 0x00FF0000u);
    // Camera and background are carried over as references to the same objects, while the copy has
    // one child of its own.
    auto copy = std::static_pointer_cast<World>(world->duplicate());
    EXPECT_EQ(copy->getActiveCamera(), camera);
    EXPECT_EQ(copy->getBackground(), background);
    EXPECT_EQ(copy->getChildCount(), 1);
    // World is already the parent of camera, so this would close a cycle.
    EXPECT_THROW(camera->addChild(world), java::lang::IllegalArgumentException);
}

} // namespace
