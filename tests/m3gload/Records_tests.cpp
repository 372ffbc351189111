// The object records field by field: each loaded object carries what its record says,
// including the encodings and object kinds the corpus files do not contain.
#include "core/Log.h"
#include "m3g/m3g.h"
#include "m3gload/support/Loading.h"
#include "m3gload/support/SceneWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace javax::microedition::m3g;
using namespace kxemu::test;
using java::lang::Array;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Returns null when there is not exactly one root or its type is not T, so callers assert the
// result before using it. The object under test must therefore refer, directly or through others,
// to all the other records. EXPECT is used because the ASSERT macros return without a value and do
// not compile in a function that returns one.
template <class T> std::shared_ptr<T> loadOne(const std::vector<Record>& records) {
    const Roots roots = loadRecords(records);
    EXPECT_EQ(roots.length(), 1);
    return roots.length() == 1 ? std::dynamic_pointer_cast<T>(roots[0]) : nullptr;
}

// Makes immutable images. With a palette, the pixel bytes are indexes into it; without one, they
// are the colour components themselves.
Record image2D(int format, int width, int height, const Bytes& pixels, const Bytes& palette = {}) {
    FieldWriter data;
    data.object3D().byte(format).boolean(false).int32(width).int32(height);
    // The palette goes before the pixels and is written even when empty.
    data.counted(palette).counted(pixels);
    return record(IMAGE2D, data);
}

// Everything but the image index is fixed, so two calls with one index give two separate textures
// over the same image.
Record texture2D(std::int64_t imageIndex) {
    FieldWriter data;
    data.object3D().noTransform().int32(imageIndex).rgb(0x112233);
    data.byte(Texture2D::FUNC_DECAL).byte(Texture2D::WRAP_CLAMP).byte(Texture2D::WRAP_REPEAT);
    data.byte(Texture2D::FILTER_LINEAR).byte(Texture2D::FILTER_LINEAR);
    return record(TEXTURE2D, data);
}

// Values are written as given. For a delta encoding the caller passes the differences, not the
// final coordinates.
Record vertexArray(int componentSize, int components, int encoding,
                   const std::vector<int>& values) {
    FieldWriter data;
    data.object3D().byte(componentSize).byte(components).byte(encoding);
    // The vertex count comes from an integer division, so the number of values must be a multiple
    // of the component count. Six values with three components make two vertices.
    data.uint16(static_cast<int>(values.size()) / components);
    for (int value : values) {
        if (componentSize == 1) {
            data.byte(value);
        } else {
            data.uint16(value);
        }
    }
    return record(VERTEX_ARRAY, data);
}

// The caller must match bias and scale to the encoding: both empty for encoding 0, one entry per
// component for encodings 1 and 2. Otherwise the fields after them would be read from the wrong
// place.
Record keyframeSequence(int interpolation, int encoding, int components,
                        const std::vector<std::pair<int, std::vector<int>>>& keyframes,
                        const std::vector<float>& bias = {}, const std::vector<float>& scale = {},
                        int duration = 100) {
    FieldWriter data;
    data.object3D().byte(interpolation).byte(KeyframeSequence::LOOP).byte(encoding);
    // Duration, then the valid range, which covers all keyframes: from 0 to the count minus one.
    data.int32(duration).int32(0).int32(static_cast<int>(keyframes.size()) - 1);
    data.int32(components).int32(static_cast<int>(keyframes.size()));
    for (float value : bias) {
        data.float32(value);
    }
    for (float value : scale) {
        data.float32(value);
    }
    for (const auto& [time, values] : keyframes) {
        data.int32(time);
        for (int value : values) {
            // Encoding 0 stores floats, 1 stores bytes and the rest 16-bit values. An unknown
            // encoding such as 3 takes the last branch, so the tests can still build a complete
            // record for it.
            if (encoding == 0) {
                data.float32(static_cast<float>(value));
            } else if (encoding == 1) {
                data.byte(value);
            } else {
                data.uint16(value);
            }
        }
    }
    return record(KEYFRAME_SEQUENCE, data);
}

// Copies the values into a vector that the element matchers can compare and print.
std::vector<float> keyframe(const KeyframeSequence& sequence, int index) {
    const auto value = sequence.getKeyframeValue(index);
    return {value.begin(), value.end()};
}

TEST(LoaderRecords, UserParametersBecomeTheUserObject) {
    FieldWriter data;
    // User ID -5, no animation tracks, and three parameters, two of which share ID 5.
    data.object3D(-5, {}, {{5, {1, 2}}, {7, {}}, {5, {9}}});
    data.byte(PolygonMode::CULL_BACK).byte(PolygonMode::SHADE_SMOOTH);
    data.byte(PolygonMode::WINDING_CCW).boolean(false).boolean(false).boolean(false);
    FieldWriter plain;
    plain.object3D().byte(0).int32(0).int32(0).int32(0).int32(0).int32(0);
    const Roots roots = loadRecords({record(POLYGON_MODE, data), record(APPEARANCE, plain)});
    ASSERT_EQ(roots.length(), 2);
    EXPECT_EQ(roots[0]->getUserID(), -5);
    // This cast does no check at run time, so the assertion below proves that a user object
    // exists, not that it has this type.
    const auto parameters =
        std::static_pointer_cast<Loader::UserParameters>(roots[0]->getUserObject());
    ASSERT_TRUE(parameters);
    // Three entries in the record but two different IDs.
    ASSERT_EQ(parameters->size(), 2u);
    EXPECT_THAT(std::vector<jbyte>(parameters->at(5).begin(), parameters->at(5).end()),
                ElementsAre(9))
        << "a repeated ID replaces the earlier value";
    // A parameter without bytes keeps its entry, with an array of length zero.
    EXPECT_EQ(parameters->at(7).length(), 0);
    // Without parameters the user object is an empty map rather than null.
    const auto none = std::static_pointer_cast<Loader::UserParameters>(roots[1]->getUserObject());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(LoaderRecords, KeyframeEncodingsDecodeWithBiasAndScale) {
    const auto floats = loadOne<KeyframeSequence>(
        {keyframeSequence(KeyframeSequence::STEP, 0, 2, {{0, {1, 2}}, {40, {3, -4}}})});
    ASSERT_TRUE(floats);
    EXPECT_EQ(floats->getInterpolationType(), KeyframeSequence::STEP);
    EXPECT_EQ(floats->getRepeatMode(), KeyframeSequence::LOOP);
    EXPECT_EQ(floats->getDuration(), 100);
    // Two keyframes, so the helper wrote 1 as the last valid index.
    EXPECT_EQ(floats->getValidRangeLast(), 1);
    EXPECT_EQ(floats->getKeyframeTime(1), 40);
    EXPECT_THAT(keyframe(*floats, 1), ElementsAre(3.0f, -4.0f));

    // v * scale / 255 + bias, each step in single precision.
    const auto bytes = loadOne<KeyframeSequence>(
        {keyframeSequence(KeyframeSequence::LINEAR, 1, 3, {{0, {255, 51, 0}}, {10, {0, 255, 128}}},
                          {1.0f, 0.0f, -1.0f}, {2.0f, 1.0f, 0.5f})});
    ASSERT_TRUE(bytes);
    // 255 * 2 / 255 + 1 = 3; 51 * 1 / 255 + 0 stays a quotient; 0 * 0.5 / 255 - 1 = -1.
    EXPECT_THAT(keyframe(*bytes, 0), ElementsAre(3.0f, 51.0f / 255.0f, -1.0f));
    // The third component is 128 * 0.5 / 255 - 1, that is 64 / 255 - 1. The expected value is
    // written as a quotient because the match is exact and a rounded decimal could miss it.
    EXPECT_THAT(keyframe(*bytes, 1), ElementsAre(1.0f, 1.0f, 64.0f / 255.0f - 1.0f));

    const auto shorts = loadOne<KeyframeSequence>(
        {keyframeSequence(KeyframeSequence::LINEAR, 2, 2, {{0, {65535, 0}}, {5, {0, 13107}}},
                          {-1.0f, 0.0f}, {2.0f, 1.0f})});
    ASSERT_TRUE(shorts);
    // The 16-bit form divides by 65535: 65535 * 2 / 65535 - 1 = 1.
    EXPECT_THAT(keyframe(*shorts, 0), ElementsAre(1.0f, 0.0f));
    EXPECT_THAT(keyframe(*shorts, 1), ElementsAre(-1.0f, 13107.0f / 65535.0f));

    // Quaternion keyframes are stored normalised.
    const auto squad = loadOne<KeyframeSequence>({keyframeSequence(
        KeyframeSequence::SQUAD, 1, 4, {{0, {0, 0, 0, 255}}, {5, {255, 0, 0, 255}}}, {0, 0, 0, 0},
        {1, 1, 1, 1})});
    ASSERT_TRUE(squad);
    EXPECT_EQ(squad->getInterpolationType(), KeyframeSequence::SQUAD);
    // The bytes decode to (1, 0, 0, 1), whose length is the square root of 2, so both ones become
    // about 0.7071. A tolerance allows for rounding in that division.
    EXPECT_THAT(keyframe(*squad, 1), ElementsAre(testing::FloatNear(0.7071068f, 1e-6f), 0.0f, 0.0f,
                                                 testing::FloatNear(0.7071068f, 1e-6f)));
}

TEST(LoaderRecords, KeyframeSequenceChecks) {
    // LINEAR accepts one component, so the sequence itself is valid and the encoding is what
    // fails.
    EXPECT_EQ(loadFailure({keyframeSequence(KeyframeSequence::LINEAR, 3, 1, {{0, {1}}})}),
              "Encoding not recognized: 3[null].");
    EXPECT_EQ(
        loadFailure({keyframeSequence(KeyframeSequence::LINEAR, 0, 1, {{0, {1}}}, {}, {}, 0)}),
        "Load error java.lang.IllegalArgumentException: duration 0");
    // The sequence is made (and checked) before the encoding is.
    EXPECT_THAT(loadFailure({keyframeSequence(KeyframeSequence::SLERP, 3, 3, {{0, {1, 2, 3}}})}),
                testing::StartsWith("Load error java.lang.IllegalArgumentException"));
    // Keyframe values are read a keyframe at a time; a bad float inside one fails the load.
    FieldWriter data;
    data.object3D().byte(KeyframeSequence::LINEAR).byte(KeyframeSequence::LOOP).byte(0);
    // Duration 100, valid range 0 to 1, three components, two keyframes.
    data.int32(100).int32(0).int32(1).int32(3).int32(2);
    data.int32(0).float32(1.0f).float32(2.0f).float32(3.0f);
    // The first keyframe is sound, so the failure comes from inside the second. The middle value
    // is a NaN bit pattern, written as an integer so that the exact bits reach the record.
    data.int32(50).float32(4.0f).int32(0x7FC00000).float32(6.0f);
    EXPECT_EQ(loadFailure({record(KEYFRAME_SEQUENCE, data)}), "Malformed float.");
}

TEST(LoaderRecords, AnimationControllerAndTrackAttachToTheirTarget) {
    FieldWriter controller;
    // Speed, weight, then the start and end of the active interval.
    controller.object3D(3).float32(2.0f).float32(0.5f).int32(100).int32(900);
    // The reference point: sequence time 7 at world time 250.
    controller.float32(7.0f).int32(250);
    FieldWriter track;
    // The track names its keyframe sequence (object 2), its controller (object 3) and the property
    // it drives.
    track.object3D().int32(2).int32(3).int32(AnimationTrack::SHININESS);
    FieldWriter material;
    // The material lists track 4 among its own object fields, so the link runs from target to
    // track. That makes the material the single root loadOne expects.
    material.object3D(0, {4}).rgb(0).rgba(0).rgb(0).rgb(0).float32(1.0f).boolean(false);
    const auto target = loadOne<Material>(
        {keyframeSequence(KeyframeSequence::LINEAR, 0, 1, {{0, {10}}, {50, {20}}}),
         record(ANIMATION_CONTROLLER, controller), record(ANIMATION_TRACK, track),
         record(MATERIAL, material)});
    ASSERT_TRUE(target);
    ASSERT_EQ(target->getAnimationTrackCount(), 1);
    const auto loadedTrack = target->getAnimationTrack(0);
    EXPECT_EQ(loadedTrack->getTargetProperty(), AnimationTrack::SHININESS);
    const auto loadedController = loadedTrack->getController();
    ASSERT_TRUE(loadedController);
    EXPECT_EQ(loadedController->getUserID(), 3);
    EXPECT_EQ(loadedController->getActiveIntervalStart(), 100);
    EXPECT_EQ(loadedController->getActiveIntervalEnd(), 900);
    EXPECT_EQ(loadedController->getSpeed(), 2.0f);
    EXPECT_EQ(loadedController->getWeight(), 0.5f);
    EXPECT_EQ(loadedController->getPosition(250), 7.0f);
    // Ten units past the reference at speed 2: 7 + 2 * (260 - 250) = 27.
    EXPECT_EQ(loadedController->getPosition(260), 27.0f);

    FieldWriter backwards;
    // The active interval starts at 10 and ends at 5.
    backwards.object3D().float32(1.0f).float32(1.0f).int32(10).int32(5).float32(0.0f).int32(0);
    EXPECT_THAT(loadFailure({record(ANIMATION_CONTROLLER, backwards)}),
                testing::StartsWith("Load error java.lang.IllegalArgumentException"));
    FieldWriter negativeWeight;
    negativeWeight.object3D().float32(1.0f).float32(-1.0f).int32(0).int32(5).float32(0.0f).int32(0);
    EXPECT_EQ(loadFailure({record(ANIMATION_CONTROLLER, negativeWeight)}),
              "Load error java.lang.IllegalArgumentException: negative weight");
}

TEST(LoaderRecords, AppearanceTakesComponentsAndTwoTextures) {
    FieldWriter fog;
    // An exponential fog ends with one density; the linear fog further down ends with a near and a
    // far distance instead.
    fog.object3D().rgb(0x405060).byte(Fog::EXPONENTIAL).float32(0.25f);
    FieldWriter compositing;
    // Depth test, depth write, colour write and alpha write. The alternating values would reveal
    // swapped neighbours.
    compositing.object3D().boolean(false).boolean(true).boolean(false).boolean(true);
    // Blending, alpha threshold, then depth offset factor and units. The threshold byte 255
    // becomes 1.0.
    compositing.byte(CompositingMode::MODULATE).byte(255).float32(1.5f).float32(-2.0f);
    FieldWriter material;
    // Ambient, diffuse, emissive and specular. Diffuse is the one colour with alpha, and 0x7F must
    // survive in its top byte.
    material.object3D().rgb(0x010203).rgba(0x7F040506).rgb(0x070809).rgb(0x0A0B0C);
    material.float32(64.0f).boolean(true);
    FieldWriter appearance;
    // Layer 5, then compositing mode 6, fog 5, no polygon mode and material 7, then a count of two
    // textures, objects 3 and 4.
    appearance.object3D().byte(5).int32(6).int32(5).int32(0).int32(7).int32(2).int32(3).int32(4);
    const auto loaded =
        loadOne<Appearance>({image2D(Image2D::RGB, 1, 1, {1, 2, 3}), texture2D(2), texture2D(2),
                             record(FOG, fog), record(COMPOSITING_MODE, compositing),
                             record(MATERIAL, material), record(APPEARANCE, appearance)});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getLayer(), 5);
    ASSERT_TRUE(loaded->getTexture(0) && loaded->getTexture(1));
    // Two texture records give two objects, while the image both name is loaded once and shared.
    EXPECT_NE(loaded->getTexture(0), loaded->getTexture(1));
    EXPECT_EQ(loaded->getTexture(0)->getImage(), loaded->getTexture(1)->getImage());
    ASSERT_TRUE(loaded->getFog());
    EXPECT_EQ(loaded->getFog()->getMode(), Fog::EXPONENTIAL);
    EXPECT_EQ(loaded->getFog()->getDensity(), 0.25f);
    EXPECT_EQ(loaded->getFog()->getColor(), 0x405060);
    const auto mode = loaded->getCompositingMode();
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->isDepthTestEnabled());
    EXPECT_TRUE(mode->isDepthWriteEnabled());
    EXPECT_FALSE(mode->isColorWriteEnabled());
    EXPECT_EQ(mode->getBlending(), CompositingMode::MODULATE);
    EXPECT_EQ(mode->getAlphaThreshold(), 1.0f);
    EXPECT_EQ(mode->getDepthOffsetUnits(), -2.0f);
    const auto colours = loaded->getMaterial();
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->getColor(Material::DIFFUSE), 0x7F040506);
    EXPECT_EQ(colours->getColor(Material::SPECULAR), 0x0A0B0C);
    EXPECT_EQ(colours->getShininess(), 64.0f);
    EXPECT_TRUE(colours->isVertexColorTrackingEnabled());
    // Reference 0 leaves the component unset.
    EXPECT_EQ(loaded->getPolygonMode(), nullptr);

    FieldWriter threeTextures;
    // Three references to the same texture. The failure names unit 2, so units 0 and 1 were
    // accepted and the repetition is not what is refused.
    threeTextures.object3D().byte(0).int32(0).int32(0).int32(0).int32(0).int32(3);
    threeTextures.int32(3).int32(3).int32(3);
    EXPECT_EQ(loadFailure({image2D(Image2D::RGB, 1, 1, {1, 2, 3}), texture2D(2),
                           record(APPEARANCE, threeTextures)}),
              "Load error java.lang.IndexOutOfBoundsException: texture unit 2");
    FieldWriter linearFog;
    linearFog.object3D().rgb(0).byte(Fog::LINEAR).float32(2.0f).float32(9.0f);
    const auto loadedFog = loadOne<Fog>({record(FOG, linearFog)});
    ASSERT_TRUE(loadedFog);
    EXPECT_EQ(loadedFog->getNearDistance(), 2.0f);
    EXPECT_EQ(loadedFog->getFarDistance(), 9.0f);
}

TEST(LoaderRecords, ImagesOfEveryKind) {
    FieldWriter mutableImage;
    // A mutable image record ends with its size: it has neither palette nor pixels.
    mutableImage.object3D().byte(Image2D::RGBA).boolean(true).int32(2).int32(3);
    const Roots roots =
        loadRecords({record(IMAGE2D, mutableImage), image2D(Image2D::ALPHA, 2, 1, {10, 20}),
                     image2D(Image2D::LUMINANCE, 2, 2, {0, 1, 1, 0}, {50, 60}),
                     image2D(Image2D::LUMINANCE_ALPHA, 1, 1, {7, 8})});
    ASSERT_EQ(roots.length(), 4);
    const auto changeable = std::dynamic_pointer_cast<Image2D>(roots[0]);
    EXPECT_TRUE(changeable->isMutable());
    EXPECT_EQ(changeable->getHeight(), 3);
    // 2 x 3 pixels of four bytes each. The contents are not compared.
    EXPECT_EQ(changeable->getImage().size(), 24u);
    const auto alpha = std::dynamic_pointer_cast<Image2D>(roots[1]);
    EXPECT_FALSE(alpha->isMutable());
    EXPECT_THAT(alpha->getImage(), ElementsAre(10, 20));
    const auto paletted = std::dynamic_pointer_cast<Image2D>(roots[2]);
    // Pixel indexes 0, 1, 1, 0 looked up in the palette {50, 60}, which holds one byte per
    // luminance entry.
    EXPECT_THAT(paletted->getImage(), ElementsAre(50, 60, 60, 50));
    EXPECT_EQ(std::dynamic_pointer_cast<Image2D>(roots[3])->getFormat(), Image2D::LUMINANCE_ALPHA);

    EXPECT_EQ(loadFailure({image2D(101, 1, 1, {1})}),
              "Load error java.lang.IllegalArgumentException: image format 101");
}

TEST(LoaderRecords, BackgroundTakesTheCropOnlyWithAnImage) {
    std::vector<std::string> lines;
    // The sink keeps a reference to the local vector, so it must be removed before this test ends.
    kxemu::Log::setOutputSink([&](bool, const std::string& line) { lines.push_back(line); });
    FieldWriter withImage;
    withImage.object3D()
        .rgba(0x80102030)
        .int32(2)
        .byte(Background::REPEAT)
        .byte(Background::BORDER);
    // Crop x, y, width and height, then depth clear and colour clear. The crop origin may be
    // negative.
    withImage.int32(1).int32(-2).int32(3).int32(4).boolean(false).boolean(true);
    FieldWriter withoutImage;
    withoutImage.object3D().rgba(0).int32(0).byte(Background::BORDER).byte(Background::BORDER);
    // The crop is present in the record even without an image and has to be read, or the two flags
    // after it would come from the wrong bytes.
    withoutImage.int32(1).int32(2).int32(3).int32(4).boolean(true).boolean(false);
    const Roots roots =
        loadRecords({image2D(Image2D::RGB, 1, 1, {1, 2, 3}), record(BACKGROUND, withImage),
                     record(BACKGROUND, withoutImage)});
    // Removed right after the load and before the first ASSERT, since a failing ASSERT returns at
    // once and would leave the sink pointing at a destroyed vector.
    kxemu::Log::setOutputSink({});
    ASSERT_EQ(roots.length(), 2);
    const auto cropped = std::dynamic_pointer_cast<Background>(roots[0]);
    // The literal does not fit a signed 32-bit integer, so it is cast to the negative value the
    // getter returns.
    EXPECT_EQ(cropped->getColor(), static_cast<jint>(0x80102030));
    EXPECT_EQ(cropped->getImageModeX(), Background::REPEAT);
    EXPECT_EQ(cropped->getCropY(), -2);
    EXPECT_EQ(cropped->getCropHeight(), 4);
    EXPECT_FALSE(cropped->isDepthClearEnabled());
    EXPECT_TRUE(cropped->isColorClearEnabled());
    const auto plain = std::dynamic_pointer_cast<Background>(roots[1]);
    // The record says 1 and 3, but without an image the crop keeps its zeros.
    EXPECT_EQ(plain->getCropX(), 0);
    EXPECT_EQ(plain->getCropWidth(), 0);
    EXPECT_FALSE(plain->isColorClearEnabled());
    // Exactly one line for the two backgrounds together.
    EXPECT_THAT(lines, ElementsAre("BACKGROUND FIXME CHECKME!"));
}

TEST(LoaderRecords, TextureTakesItsFieldsAndPlacement) {
    FieldWriter data;
    // A component transform as nodes have it: translation, scale, then 90 degrees about the Z
    // axis.
    data.object3D(9).boolean(true).floats({1, 2, 3}).floats({2, 2, 2}).floats({90, 0, 0, 1});
    // No general matrix, then image 2, blend colour and blending function.
    data.boolean(false).int32(2).rgb(0xABCDEF).byte(Texture2D::FUNC_ADD);
    data.byte(Texture2D::WRAP_CLAMP).byte(Texture2D::WRAP_CLAMP);
    // The level filter comes before the image filter; different values show that they are not
    // swapped.
    data.byte(Texture2D::FILTER_NEAREST).byte(Texture2D::FILTER_LINEAR);
    const auto texture =
        loadOne<Texture2D>({image2D(Image2D::RGB, 2, 2, Bytes(12, 1)), record(TEXTURE2D, data)});
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getUserID(), 9);
    EXPECT_EQ(texture->getBlendColor(), 0xABCDEF);
    EXPECT_EQ(texture->getBlending(), Texture2D::FUNC_ADD);
    EXPECT_EQ(texture->getWrappingS(), Texture2D::WRAP_CLAMP);
    EXPECT_EQ(texture->getLevelFilter(), Texture2D::FILTER_NEAREST);
    EXPECT_EQ(texture->getImageFilter(), Texture2D::FILTER_LINEAR);
    Array<jfloat> translation(3);
    texture->getTranslation(translation);
    EXPECT_THAT(std::vector<float>(translation.begin(), translation.end()), ElementsAre(1, 2, 3));
    Array<jfloat> orientation(4);
    texture->getOrientation(orientation);
    // The angle may pass through another form of rotation on its way back, so a small error is
    // allowed.
    EXPECT_NEAR(orientation[0], 90.0f, 1e-4f);
}

TEST(LoaderRecords, TriangleStripEncodings) {
    // Pairs an encoding byte with a function that writes the index part in that encoding's layout.
    struct Case {
        int encoding;
        std::function<void(FieldWriter&)> indices;
    };
    // Every case describes the strip 4, 5, 6, 7 (two triangles).
    const Case cases[] = {
        {0, [](FieldWriter& w) { w.int32(4); }},
        {1, [](FieldWriter& w) { w.byte(4); }},
        {2, [](FieldWriter& w) { w.uint16(4); }},
        {128, [](FieldWriter& w) { w.int32(4).int32(4).int32(5).int32(6).int32(7); }},
        {129, [](FieldWriter& w) { w.int32(4).byte(4).byte(5).byte(6).byte(7); }},
        {130, [](FieldWriter& w) { w.int32(4).uint16(4).uint16(5).uint16(6).uint16(7); }},
    };
    // Encodings 0 to 2 store just the first index, as 32, 8 or 16 bits. Encodings 128 to 130 store
    // a 32-bit index count and then the indexes themselves in those same widths.
    for (const Case& c : cases) {
        FieldWriter data;
        data.object3D().byte(c.encoding);
        c.indices(data);
        // The strip lengths follow the indexes in all encodings: one strip of four.
        data.int32(1).int32(4);
        const auto strips = loadOne<TriangleStripArray>({record(TRIANGLE_STRIP_ARRAY, data)});
        ASSERT_TRUE(strips) << c.encoding;
        jint triangle[3];
        // Triangle 1 is the second one. Odd triangles in a strip may be returned with two corners
        // exchanged to keep the winding, so the order is not compared.
        ASSERT_TRUE(strips->getIndices(1, triangle)) << c.encoding;
        EXPECT_THAT(std::vector<jint>(triangle, triangle + 3),
                    testing::UnorderedElementsAre(5, 6, 7))
            << c.encoding;
        // Four indexes make 4 - 2 = 2 triangles, so number 2 is past the end and gives false
        // rather than an exception.
        EXPECT_FALSE(strips->getIndices(2, triangle)) << c.encoding;
    }
    FieldWriter bad;
    // The fields after the unknown encoding 3 have the layout of encoding 0.
    bad.object3D().byte(3).int32(0).int32(1).int32(3);
    EXPECT_EQ(loadFailure({record(TRIANGLE_STRIP_ARRAY, bad)}),
              "Load error java.lang.IllegalArgumentException: Invalid TriangleStripArray encoding "
              "[null].");
}

TEST(LoaderRecords, VertexArraysPlainAndDeltaEncoded) {
    const Roots roots = loadRecords({vertexArray(1, 2, 0, {1, -2, 3, 4}),
                                     vertexArray(1, 2, 1, {100, -100, 27, -28, 1, 0}),
                                     vertexArray(2, 3, 1, {30000, 1, -5, 5000, 0xFFFF, 5})});
    ASSERT_EQ(roots.length(), 3);
    // Reads a whole one-byte array as ints, so that failures print numbers rather than characters.
    // It does not check the cast, so the object must be a VertexArray.
    auto bytesOf = [](const std::shared_ptr<Object3D>& object) {
        const auto array = std::dynamic_pointer_cast<VertexArray>(object);
        Array<jbyte> values(array->getVertexCount() * array->getComponentCount());
        array->get(0, array->getVertexCount(), values);
        return std::vector<int>(values.begin(), values.end());
    };
    EXPECT_THAT(bytesOf(roots[0]), ElementsAre(1, -2, 3, 4));
    // Sums wrap to 8 bits: 100 + 27 + 1 = 128 -> -128.
    EXPECT_THAT(bytesOf(roots[1]), ElementsAre(100, -100, 127, -128, -128, -128));
    const auto shorts = std::dynamic_pointer_cast<VertexArray>(roots[2]);
    Array<jshort> values(6);
    shorts->get(0, 2, values);
    // 16-bit sums wrap as well: 30000 + 5000 = 35000, which becomes 35000 - 65536 = -30536. The
    // delta 0xFFFF acts as -1, so 1 becomes 0, and -5 + 5 is 0.
    EXPECT_THAT(std::vector<int>(values.begin(), values.end()),
                ElementsAre(30000, 1, -5, -30536, 0, 0));

    EXPECT_EQ(loadFailure({vertexArray(1, 2, 2, {1, 2})}),
              "Load error java.lang.IllegalArgumentException: Invalid VertexArray encoding "
              "[null].");
}

TEST(LoaderRecords, VertexBufferTakesArraysWithScaleAndBias) {
    FieldWriter buffer;
    // Default colour, then positions from object 2 with bias (1, 2, 3) and scale 0.5.
    buffer.object3D().rgba(0x11223344).int32(2).floats({1, 2, 3}).float32(0.5f);
    // Normals are object 3, colours object 4, and two texture coordinate sets follow.
    buffer.int32(3).int32(4).int32(2);
    buffer.int32(5).floats({0.25f, 0.5f, 0}).float32(2.0f);
    // The second set is a null reference but still carries its bias and scale.
    buffer.int32(0).floats({0, 0, 0}).float32(1.0f);
    // The arrays differ in component count, yet each holds two vertices: 6 / 3, 6 / 3, 8 / 4 and 4
    // / 2.
    const auto loaded = loadOne<VertexBuffer>(
        {vertexArray(2, 3, 0, {1, 2, 3, 4, 5, 6}), vertexArray(1, 3, 0, {0, 127, 0, 127, 0, 0}),
         vertexArray(1, 4, 0, {-1, 0, 0, -1, 0, -1, 0, -1}), vertexArray(1, 2, 0, {1, 2, 3, 4}),
         record(VERTEX_BUFFER, buffer)});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getDefaultColor(), 0x11223344);
    EXPECT_EQ(loaded->getVertexCount(), 2);
    Array<jfloat> scaleBias(4);
    ASSERT_TRUE(loaded->getPositions(scaleBias));
    // The getter puts the scale first and the bias after it, the reverse of the record.
    EXPECT_THAT(std::vector<float>(scaleBias.begin(), scaleBias.end()), ElementsAre(0.5f, 1, 2, 3));
    ASSERT_TRUE(loaded->getNormals());
    ASSERT_TRUE(loaded->getColors());
    EXPECT_EQ(loaded->getColors()->getComponentCount(), 4);
    ASSERT_TRUE(loaded->getTexCoords(0, scaleBias));
    // The same array now holds the values of texture set 0: scale 2, then bias 0.25 and 0.5.
    EXPECT_EQ(scaleBias[0], 2.0f);
    EXPECT_EQ(scaleBias[2], 0.5f);
    EXPECT_FALSE(loaded->getTexCoords(1, scaleBias));

    FieldWriter threeUnits;
    threeUnits.object3D().rgba(0).int32(0).floats({0, 0, 0}).float32(1.0f).int32(0).int32(0);
    threeUnits.int32(3);
    // All three references are null, so it is the number of sets that fails: unit 2 is refused
    // even with nothing to put in it.
    for (int unit = 0; unit < 3; ++unit) {
        threeUnits.int32(0).floats({0, 0, 0}).float32(1.0f);
    }
    EXPECT_EQ(loadFailure({record(VERTEX_BUFFER, threeUnits)}),
              "Load error java.lang.IndexOutOfBoundsException: texture unit 2");
}

TEST(LoaderRecords, GroupTakesNodePartsAndChildren) {
    FieldWriter leaf;
    leaf.object3D(1).noTransform().plainNode().int32(0);
    FieldWriter group;
    // Translation (1, 2, 3), unit scale and a rotation of 0 degrees about X.
    group.object3D(2).boolean(true).floats({1, 2, 3}).floats({1, 1, 1}).floats({0, 1, 0, 0});
    // Unlike the mesh test, this record has a component transform and a general matrix together,
    // so both must be read for the later fields to line up.
    group.boolean(true).identityMatrix();
    // Rendering and picking off, alpha byte 51, scope 6, and alignment fields present.
    group.boolean(false).boolean(false).byte(51).int32(6).boolean(true);
    // The Z reference is object 2, the leaf, which the next line also lists as the only child.
    group.byte(Node::ORIGIN).byte(Node::NONE).int32(2).int32(0);
    group.int32(1).int32(2);
    const auto loaded = loadOne<Group>({record(GROUP, leaf), record(GROUP, group)});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getUserID(), 2);
    EXPECT_FALSE(loaded->isRenderingEnabled());
    EXPECT_FALSE(loaded->isPickingEnabled());
    // 51 / 255 = 0.2, compared with a tolerance of a few float steps.
    EXPECT_FLOAT_EQ(loaded->getAlphaFactor(), 0.2f);
    EXPECT_EQ(loaded->getScope(), 6);
    ASSERT_EQ(loaded->getChildCount(), 1);
    EXPECT_EQ(loaded->getChild(0)->getUserID(), 1);
    // A node may align to its own child, and the reference must be that same object.
    EXPECT_EQ(loaded->getAlignmentReference(Node::Z_AXIS), loaded->getChild(0));
    EXPECT_EQ(loaded->getAlignmentTarget(Node::Z_AXIS), Node::ORIGIN);
    Array<jfloat> translation(3);
    loaded->getTranslation(translation);
    EXPECT_THAT(std::vector<float>(translation.begin(), translation.end()), ElementsAre(1, 2, 3));
}

} // namespace
