// TextureLoader on the recording OpenGL table: power-of-two texture sizes and ratios, the
// transparent padding of the texels, the exact upload sequence, and the by-name cache.
#include "render2d/TextureLoader.h"

#include "core/Resources.h"
#include "java/io/IOException.h"
#include "platform/gl/private/RecordingGl.h"
#include "render2d/PngEncoder.h"
#include "render2d/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace gl = kxemu::platform::gl;
using kxemu::TextureLoader;
using kxemu::platform::Surface;
using testing::ElementsAre;

namespace {

// Packs each pixel as alpha 0x80, red y, green x and blue 7, so pixel (9, 2) is 0x80020907. Width
// and height must stay at 256 or below, or x spills into the red byte and y into alpha.
std::shared_ptr<Surface> numberedPicture(int width, int height) {
    auto picture = std::make_shared<Surface>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Every pixel different, alpha never 0, so misplaced or dropped texels show.
            picture->row(y)[x] = 0x80000000u | static_cast<std::uint32_t>((y << 16) | (x << 8) | 7);
        }
    }
    return picture;
}

// Encodes with alpha kept and copies the signed Java bytes out as unsigned ones, the form that
// both the scratch folder and the resource table take. The encoded array is a local, so the copy
// is made before it goes away.
std::vector<unsigned char> pngOf(const std::shared_ptr<Surface>& picture) {
    kxemu::PngEncoder encoder(picture, kxemu::PngEncoder::ENCODE_ALPHA);
    const java::lang::Array<jbyte> png = encoder.pngEncode();
    return {reinterpret_cast<const unsigned char*>(png.data()),
            reinterpret_cast<const unsigned char*>(png.data() + png.length())};
}

// Recorded calls include their arguments, so they are matched by prefix. Callers end the prefix
// with "(" to keep out functions whose names merely begin the same way.
long countCalls(const gl::RecordingGl& recorder, const std::string& prefix) {
    return std::count_if(recorder.calls().begin(), recorder.calls().end(),
                         [&](const std::string& call) { return call.starts_with(prefix); });
}

TEST(TextureLoader, Get2FoldIsTheNextPowerOfTwoAndAtLeastTwo) {
    // 0 and 1 pin the lower bound of 2, 2 and 64 show that exact powers stay as they are, and 65
    // shows that one more pixel doubles the size.
    const std::pair<int, int> cases[] = {{0, 2},   {1, 2},    {2, 2},     {3, 4},
                                         {64, 64}, {65, 128}, {240, 256}, {1025, 2048}};
    for (auto [n, expected] : cases) {
        EXPECT_EQ(TextureLoader::get2Fold(n), expected) << "n = " << n;
    }
}

TEST(TextureLoader, UploadedPicturesGetPowerOfTwoSizesAndRatios) {
    struct Case {
        int width, height, texWidth, texHeight;
        float widthRatio, heightRatio;
    };
    // The ratio is picture size over texture size: 10x3 is padded to 16x4, giving 10/16 = 0.625
    // and 3/4 = 0.75. In 64x65 only the height grows, so each side is rounded on its own.
    const Case cases[] = {{10, 3, 16, 4, 0.625f, 0.75f},
                          {1, 1, 2, 2, 0.5f, 0.5f},
                          {64, 65, 64, 128, 1.0f, 65.0f / 128.0f},
                          {240, 320, 256, 512, 240.0f / 256.0f, 0.625f}};
    // Declared before the loader, so it is recording when the uploads run and is destroyed after
    // the loader.
    gl::RecordingGl recorder;
    TextureLoader loader;
    for (const Case& c : cases) {
        const auto texture = loader.getTexture(std::make_shared<Surface>(c.width, c.height));
        EXPECT_EQ(texture->getImageWidth(), c.width);
        EXPECT_EQ(texture->getImageHeight(), c.height);
        EXPECT_EQ(texture->getTextureWidth(), c.texWidth) << c.width << "x" << c.height;
        EXPECT_EQ(texture->getTextureHeight(), c.texHeight) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(texture->getWidth(), c.widthRatio);
        EXPECT_FLOAT_EQ(texture->getHeight(), c.heightRatio);
    }
}

TEST(TextureLoader, TexelsHoldThePictureTopLeftAndTransparentBlackElsewhere) {
    const auto picture = numberedPicture(10, 3);
    kxemu::Texture texture(GL_TEXTURE_2D, 1);
    const std::vector<std::uint8_t> texels = TextureLoader::convertImageData(*picture, texture);
    // 16 by 4 texels of four bytes make 256 bytes. This has to be an ASSERT because the loops
    // below index into the vector on the strength of it.
    ASSERT_EQ(texels.size(), 16u * 4u * 4u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Rows are 16 texels apart, the texture width, not the picture's 10. Texel (9, 2)
            // therefore starts at byte (2 * 16 + 9) * 4 = 164.
            const std::uint8_t* texel = &texels[(y * 16 + x) * 4];
            // Widened to int so the bytes are compared and printed as numbers rather than
            // characters.
            const std::vector<int> actual(texel, texel + 4);
            if (x < 10 && y < 3) {
                // The bytes come out in the order red, green, blue, alpha: pixel 0x80020907 is
                // read back as 2, 9, 7, 0x80.
                EXPECT_THAT(actual, ElementsAre(y, x, 7, 0x80)) << "at " << x << "," << y;
            } else {
                EXPECT_THAT(actual, ElementsAre(0, 0, 0, 0)) << "at " << x << "," << y;
            }
        }
    }
}

TEST(TextureLoader, UploadSequenceBindsSetsFiltersAndSendsThePaddedRgbaTexels) {
    gl::RecordingGl recorder;
    TextureLoader loader;
    const auto texture = loader.getTexture(numberedPicture(10, 3));
    EXPECT_EQ(texture->getTextureID(), 1);
    EXPECT_EQ(texture->getTarget(), GL_TEXTURE_2D);
    // The whole list is compared in order, so an extra, missing or moved call fails. The bind has
    // to precede the parameters and the upload, because OpenGL applies those to the texture bound
    // at that moment.
    EXPECT_THAT(recorder.calls(),
                ElementsAre("glGenTextures(1, ptr)", "glBindTexture(GL_TEXTURE_2D, 1)",
                            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)",
                            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)",
                            "glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 10497)",
                            "glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 10497)",
                            "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 4, 0, GL_RGBA, "
                            "GL_UNSIGNED_BYTE, ptr)"));
}

TEST(TextureLoader, EmptyTextureHasThePictureSizeNoTexelsAndZeroRatios) {
    gl::RecordingGl recorder;
    TextureLoader loader;
    // The size overload sends no glTexImage2D, so the texture size is still 0 and the ratios stay
    // 0 instead of dividing 100 by 0.
    const auto texture = loader.getTexture(100, 50);
    EXPECT_EQ(texture->getImageWidth(), 100);
    EXPECT_EQ(texture->getImageHeight(), 50);
    EXPECT_EQ(texture->getTextureWidth(), 0);
    EXPECT_EQ(texture->getWidth(), 0.0f);
    EXPECT_EQ(texture->getHeight(), 0.0f);
    EXPECT_THAT(recorder.calls(),
                ElementsAre("glGenTextures(1, ptr)", "glBindTexture(GL_TEXTURE_2D, 1)",
                            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)",
                            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)",
                            "glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 10497)",
                            "glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 10497)"));
}

TEST(TextureLoader, NullPictureIsRefused) {
    gl::RecordingGl recorder;
    TextureLoader loader;
    // The empty pointer is given its full type so that the call picks the picture overload rather
    // than the one taking a name.
    EXPECT_THROW(loader.getTexture(std::shared_ptr<const Surface>()),
                 java::lang::NullPointerException);
}

TEST(TextureLoader, ByNameReadsTheFileOnceAndSharesTheTexture) {
    // Must come before the write: the path is relative, and without the scratch folder res/ would
    // be created wherever the tests were started.
    kxtest::ScratchFolder folder;
    kxtest::ScratchFolder::write("res/hero.png", pngOf(numberedPicture(5, 6)));
    gl::RecordingGl recorder;
    TextureLoader loader;
    const auto first = loader.getTexture("hero.png");
    // Gone from disk: a second read would now fail, so the same texture proves the cache.
    std::filesystem::remove("res/hero.png");
    const auto second = loader.getTexture("hero.png");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->getImageWidth(), 5);
    // The height of 6 is padded to the next power of two, 8.
    EXPECT_EQ(first->getTextureHeight(), 8);
    // One upload and one generated name across two lookups show that the second did no OpenGL work
    // of this kind.
    EXPECT_EQ(countCalls(recorder, "glTexImage2D("), 1);
    EXPECT_EQ(countCalls(recorder, "glGenTextures("), 1);
}

TEST(TextureLoader, MissingPictureThrowsAndIsNotCached) {
    kxtest::ScratchFolder folder;
    gl::RecordingGl recorder;
    TextureLoader loader;
    // This failure must leave no entry behind, since the same loader is asked for the same name
    // again once the file exists.
    EXPECT_THROW(loader.getTexture("later.png"), java::io::IOException);
    kxtest::ScratchFolder::write("res/later.png", pngOf(numberedPicture(3, 3)));
    EXPECT_EQ(loader.getTexture("later.png")->getImageWidth(), 3);
}

TEST(TextureLoader, UndecodableFileThrowsIOException) {
    kxtest::ScratchFolder folder;
    // The file is found, so the failure comes from decoding. Callers get the same exception type
    // as for a missing picture.
    kxtest::ScratchFolder::write("res/broken.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    gl::RecordingGl recorder;
    TextureLoader loader;
    EXPECT_THROW(loader.getTexture("broken.png"), java::io::IOException);
}

TEST(TextureLoader, ByNameFallsBackToThePackagedResource) {
    kxtest::ScratchFolder folder;
    // Static so the bytes outlive the test: the resource table is handed just a pointer and a
    // length.
    static const std::vector<unsigned char> png = pngOf(numberedPicture(7, 2));
    kxemu::Resources::add("texture_loader_tests/packaged.png", png.data(), png.size());
    gl::RecordingGl recorder;
    TextureLoader loader;
    // The scratch folder is empty, so nothing on disk can answer. The leading slash is absent from
    // the registered name, yet both must reach the same resource.
    const auto texture = loader.getTexture("/texture_loader_tests/packaged.png");
    EXPECT_EQ(texture->getImageWidth(), 7);
    EXPECT_EQ(texture->getImageHeight(), 2);
}

} // namespace
