// The SDL window's placement: after each resize the window sits in the middle of its display,
// and one taller than the display keeps its top edge on it; and when, in OpenGL mode, the work
// that runs beside the driver load starts.
#include "platform/gl/private/DriverPin.h"
#include "platform/window/private/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using kxemu::platform::SdlWindow;

TEST(SdlWindow, ResizedWindowIsCentredOnItsDisplay) {
    SdlWindow window;
    std::string error;
    ASSERT_TRUE(window.open(true, error)) << error;
    // The window opens SDL and is its first window, and SDL numbers windows from 1 on each start.
    SDL_Window* sdl = SDL_GetWindowFromID(1);
    ASSERT_NE(sdl, nullptr);
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(sdl), 0), &bounds), 0);
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{240, 320}, Size{480, 640}, Size{bounds.w / 2, bounds.h + 200}}) {
        window.setContentSize(size.width, size.height);
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        SDL_GetWindowPosition(sdl, &x, &y);
        SDL_GetWindowSize(sdl, &width, &height);
        const int leftGap = x - bounds.x;
        const int rightGap = bounds.x + bounds.w - (x + width);
        EXPECT_LE(std::abs(leftGap - rightGap), 1) << size.width << "x" << size.height;
        if (height <= bounds.h) {
            EXPECT_LE(std::abs((y - bounds.y) - (bounds.y + bounds.h - (y + height))), 1)
                << size.width << "x" << size.height;
        } else {
            EXPECT_EQ(y, bounds.y) << size.width << "x" << size.height;
        }
    }
}

// In OpenGL mode the sound starts beside the driver load from this hook. Its own SDL start must
// not race the window's, so the hook runs once, with SDL's video up and before the window (and
// with it the OpenGL driver) is made.
TEST(SdlWindow, WorkBesideTheOpenGlDriverLoadRunsOnceBetweenSdlStartAndWindow) {
    SdlWindow window;
    int calls = 0;
    Uint32 videoUp = 0;
    bool windowMade = true;
    window.useOpenGl([&] {
        ++calls;
        videoUp = SDL_WasInit(SDL_INIT_VIDEO);
        windowMade = SDL_GetWindowFromID(1) != nullptr;
    });
    std::string error;
    ASSERT_TRUE(window.open(true, error)) << error;
    // The OpenGL window loaded the driver; no context is made here, which would pin it, and
    // unloaded at SDL_Quit it would leave its lasting allocations without a name.
    kxemu::platform::gl::keepDriversLoaded();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(videoUp, 0u);
    EXPECT_FALSE(windowMade);
    EXPECT_NE(SDL_GetWindowFromID(1), nullptr);
}
