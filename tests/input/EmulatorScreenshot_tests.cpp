// Screenshots: numbering that never replaces a file, the PNG's pixels, and the failure line.
#include "support/HostFixture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <memory>

using kxemu::Emulator;
using kxemu::platform::Surface;
namespace fs = std::filesystem;

namespace {

class Screenshots : public kxtest::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        fs::remove_all("Screenshots");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all("Screenshots", ignored);
        HostFixture::TearDown();
    }
};

// A picture whose every pixel differs, with an alpha that the RGB file must drop.
Surface gradient(int width, int height) {
    Surface picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.row(y)[x] = 0x80000000u | (x * 7 << 16) | (y * 11 << 8) | ((x ^ y) & 0xFF);
        }
    }
    return picture;
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Screenshots, NumbersStartAtZeroWithTwoDigitsAndGrowPastNine) {
    const Surface picture = gradient(4, 3);
    for (int i = 0; i < 11; ++i) {
        emulator->saveScreenShot(picture);
    }
    EXPECT_TRUE(fs::is_regular_file("Screenshots/shot_00.png"));
    EXPECT_TRUE(fs::is_regular_file("Screenshots/shot_09.png"));
    EXPECT_TRUE(fs::is_regular_file("Screenshots/shot_10.png"));
    EXPECT_FALSE(fs::exists("Screenshots/shot_0.png"));
    EXPECT_FALSE(fs::exists("Screenshots/shot_11.png"));
}

TEST_F(Screenshots, ExistingShotsAreSkippedNotReplaced) {
    fs::create_directories("Screenshots");
    std::ofstream("Screenshots/shot_00.png") << "zero";
    std::ofstream("Screenshots/shot_01.png") << "one";
    emulator->saveScreenShot(gradient(4, 3));
    EXPECT_TRUE(fs::is_regular_file("Screenshots/shot_02.png"));
    EXPECT_EQ(readBytes("Screenshots/shot_00.png").size(), 4u);
    EXPECT_EQ(readBytes("Screenshots/shot_01.png").size(), 3u);
}

// stb_image leaks a 16-bit picture's pixels when it cannot allocate their 8-bit copy (out of
// memory only); the analyser follows this test into that code in stb_image.h.
// NOLINTBEGIN(clang-analyzer-unix.Malloc)
TEST_F(Screenshots, FileIsAnRgbPngOfTheBufferPixels) {
    const Surface picture = gradient(37, 23);
    emulator->saveScreenShot(picture);
    const std::vector<std::uint8_t> png = readBytes("Screenshots/shot_00.png");
    ASSERT_GT(png.size(), 33u);
    // IHDR: bit depth 8, colour type 2 (RGB, no alpha).
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2);
    int width = 0;
    int height = 0;
    int channels = 0;
    // Freed on every way out, the failed assertions' early returns included.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgb(
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels,
                              3),
        &stbi_image_free);
    ASSERT_NE(rgb.get(), nullptr);
    EXPECT_EQ(channels, 3);
    ASSERT_EQ(width, 37);
    ASSERT_EQ(height, 23);
    int wrong = 0;
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            const stbi_uc* p = rgb.get() + 3 * (y * 37 + x);
            const std::uint32_t value = (p[0] << 16) | (p[1] << 8) | p[2];
            wrong += value != (picture.row(y)[x] & 0xFFFFFFu);
        }
    }
    EXPECT_EQ(wrong, 0);
}
// NOLINTEND(clang-analyzer-unix.Malloc)

// "Screenshots" taken by a plain file: no folder can be made, so the write fails.
TEST_F(Screenshots, UnwritableFolderSaysErrorGrabandoAndUsesTheNumberUp) {
    std::ofstream("Screenshots") << "in the way";
    emulator->saveScreenShot(gradient(2, 2));
    EXPECT_TRUE(printed("Error Grabando: Screenshots/shot_00.png"));
    fs::remove("Screenshots");
    emulator->saveScreenShot(gradient(2, 2));
    EXPECT_FALSE(fs::exists("Screenshots/shot_00.png"));
    EXPECT_TRUE(fs::is_regular_file("Screenshots/shot_01.png"));
}

// The developer control H (phone scheme) asks for the next frame to be saved.
TEST_F(Screenshots, RequestedShotIsSavedAfterTheNextFrame) {
    emulator->emuInit();
    Emulator::emuMakeScreenShot = true;
    emulator->makeMIDletRepaint();
    EXPECT_FALSE(Emulator::emuMakeScreenShot.load());
    EXPECT_TRUE(fs::is_regular_file("Screenshots/shot_00.png"));
}

} // namespace
