/*
 * Feeds hand-written bytes to PictureDecoder::decode and checks both outcomes: a picture whose
 * rows hold 0xAARRGGBB words, or null with the reason written to the caller's string. Junk, empty
 * input and a header with an oversized claim take the failure path.
 */
#include "platform/picture/private/PictureDecoder.h"

#include "pictures/support/PngFiles.h"

#include <gtest/gtest.h>

using kxemu::platform::PictureDecoder;
using pictures_test::Bytes;

TEST(PictureDecoder, DecodesGifToNonPremultipliedArgb) {
    // 2x1 GIF89a, palette {red, green}, graphic control extension making entry 1 transparent.
    const Bytes gif = {'G', 'I', 'F',  '8', '9',  'a',  2, 0, 1, 0,    0x80, 0, 0,    0xFF, 0,
                       0,   0,   0xFF, 0,   0x21, 0xF9, 4, 1, 0, 0,    1,    0, 0x2C, 0,    0,
                       0,   0,   2,    0,   1,    0,    0, 2, 2, 0x44, 0x0A, 0, 0x3B};
    std::string error;
    const auto picture = PictureDecoder::decode(gif.data(), gif.size(), &error);
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->width(), 2);
    EXPECT_EQ(picture->row(0)[0], 0xFFFF0000u);
    // Only the alpha byte is checked, so the colour left under the transparent pixel is free to be
    // anything.
    EXPECT_EQ(picture->row(0)[1] >> 24, 0u);
}

TEST(PictureDecoder, RefusesJunkAndHugePicturesWithAReason) {
    std::string error;
    const Bytes junk = {1, 2, 3, 4};
    EXPECT_EQ(PictureDecoder::decode(junk.data(), junk.size(), &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(PictureDecoder::decode(nullptr, 0, &error), nullptr);

    // A GIF header claiming 65535 x 65535 pixels, with no data behind it.
    const Bytes huge = {'G',  'I', 'F', '8', '9', 'a',  0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                        0x2C, 0,   0,   0,   0,   0xFF, 0xFF, 0xFF, 0xFF, 0,    2, 0, 0x3B};
    // Drops the text left by the calls above, so the message compared below must come from this
    // one.
    error.clear();
    EXPECT_EQ(PictureDecoder::decode(huge.data(), huge.size(), &error), nullptr);
    EXPECT_EQ(error, "picture of 65535x65535 pixels is too large");
}
