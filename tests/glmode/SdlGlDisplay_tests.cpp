// The SDL window's OpenGL drawable, headless on llvmpipe: the context is made current on the
// calling thread, a zoomed drawing area shows every phone pixel as a zoom × zoom block from
// its top-left corner, and the window's close request and full-screen switch reach it.
#include "platform/gl/private/GlApi.h"
#include "platform/window/private/SdlWindow.h"
#include "render2d/GLMaster.h"

#include <gtest/gtest.h>

#include <vector>

namespace gl = kxemu::platform::gl;
using kxemu::GLMaster;

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 6;
constexpr int kZoom = 2;

class SdlGlDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        GLMaster::emuResetState();
        m_window.useOpenGl({});
        std::string error;
        ASSERT_TRUE(m_window.open(true, error)) << error;
        m_display = m_window.glDisplay();
        ASSERT_TRUE(m_display);
        m_window.setContentSize(kWidth * kZoom, kHeight * kZoom);
        m_window.show();
        m_display->setDisplayMode(kWidth, kHeight);
        if (!m_display->create(error)) {
            GTEST_SKIP() << error;
        }
    }
    void TearDown() override {
        GLMaster::emuResetState();
        if (m_display) {
            m_display->destroy();
        }
    }

    kxemu::platform::SdlWindow m_window;
    std::shared_ptr<kxemu::platform::GlDisplay> m_display;
};

TEST_F(SdlGlDisplayTest, ZoomedAreaShowsEachPixelAsABlockFromTheTopLeftCorner) {
    ASSERT_TRUE(m_display->isCreated());
    GLMaster::emuStartOnCurrentContext(kWidth, kHeight);
    GLMaster::setColor(0x000000);
    GLMaster::fillRect(0, 0, kWidth, kHeight);
    GLMaster::setColor(0xFF0000);
    GLMaster::fillRect(0, 0, 1, 1); // top-left phone pixel
    GLMaster::setColor(0x0000FF);
    GLMaster::fillRect(kWidth - 1, kHeight - 1, 1, 1); // bottom-right

    m_display->update();

    // The offscreen driver's drawable has a single buffer: what update drew can be read.
    const int areaWidth = kWidth * kZoom;
    const int areaHeight = kHeight * kZoom;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(areaWidth) * areaHeight * 4);
    gl::api().glReadPixels(0, 0, areaWidth, areaHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const auto red = [&](int x, int yFromTop) {
        return rgba[(static_cast<std::size_t>(areaHeight - 1 - yFromTop) * areaWidth + x) * 4];
    };
    const auto blue = [&](int x, int yFromTop) {
        return rgba[(static_cast<std::size_t>(areaHeight - 1 - yFromTop) * areaWidth + x) * 4 + 2];
    };
    for (int y = 0; y < kZoom; ++y) {
        for (int x = 0; x < kZoom; ++x) {
            EXPECT_EQ(red(x, y), 254) << x << ", " << y;
            EXPECT_EQ(blue(areaWidth - 1 - x, areaHeight - 1 - y), 254) << x << ", " << y;
        }
    }
    EXPECT_EQ(red(kZoom, 0), 0) << "the block ends after zoom pixels";
    EXPECT_EQ(red(0, kZoom), 0);
    EXPECT_EQ(blue(areaWidth - 1 - kZoom, areaHeight - 1), 0);
}

TEST_F(SdlGlDisplayTest, ReportsTheWindowsStateAndSwitchesFullScreen) {
    EXPECT_TRUE(m_display->isVisible());
    EXPECT_FALSE(m_display->isCloseRequested());
    EXPECT_FALSE(m_display->isDirty());
    m_display->setFullscreen(true);
    m_display->setFullscreen(false);
    m_display->setGrabbed(true);
    m_display->setGrabbed(false);
    EXPECT_FALSE(m_display->isGrabbed());
    m_display->showMessageBox("Warning", "not shown headless: nobody could close it");
    m_display->destroy();
    EXPECT_FALSE(m_display->isCreated());
    m_display->destroy();
}

} // namespace
