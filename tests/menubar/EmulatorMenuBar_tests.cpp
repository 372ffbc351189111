// The host with its menu bar attached (a build with KX_MENU_BAR): a command chosen with the
// mouse on the headless window reaches actionPerformed and its effects show in the window.
#include "host/Config.h"
#include "host/Emulator.h"
#include "midp/lcdui/Image.h"
#include "platform/window/private/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kxemu::Emulator;
using kxemu::platform::SdlWindow;
using kxemu::platform::WindowRect;

class HostMenuBar : public testing::Test {
protected:
    fs::path oldDir;
    fs::path dir;
    SdlWindow* window = nullptr;
    std::unique_ptr<Emulator> emulator;

    void SetUp() override {
        if (!kxemu::Config::KXEmuMenuBar) {
            GTEST_SKIP() << "the host attaches no menu bar in this build (KX_MENU_BAR is off)";
        }
        // The settings record is read from the working directory: use an empty one.
        oldDir = fs::current_path();
        dir = fs::temp_directory_path() / ("kx_hostbar_" + std::to_string(getpid()));
        fs::create_directories(dir);
        fs::current_path(dir);
        Emulator::emuHeadless = true;
        // Wide enough for the whole bar: a title cut off by the window's edge cannot be hit.
        Emulator::canvasWidth = 240;
        Emulator::canvasHeight = 200;
        Emulator::canvasZoom = 1;
        Emulator::emuFullScreenEnabled = false;
        Emulator::MIDletThread.set(nullptr);
        auto sdl = std::make_unique<SdlWindow>();
        window = sdl.get();
        emulator = std::make_unique<Emulator>(std::move(sdl));
        emulator->setupWindow(false);
        settle();
    }

    void TearDown() override {
        emulator.reset();
        if (!dir.empty()) {
            fs::current_path(oldDir);
            fs::remove_all(dir);
        }
    }

    void settle() {
        window->requestExitAfter(0, std::chrono::milliseconds(150));
        emulator->emuRunWindowLoop();
    }

    void clickOn(const std::optional<WindowRect>& where) {
        ASSERT_TRUE(where.has_value()) << "not shown";
        const int x = where->x + where->width / 2;
        const int y = where->y + where->height / 2;
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
        settle();
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            event = SDL_Event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
        }
        settle();
    }

    std::shared_ptr<kxemu::MenuItem> item(const char* id) {
        return Emulator::getJMenuItem(emulator->emuMenuBar(), id);
    }
};

TEST_F(HostMenuBar, ChoosingAZoomItemResizesTheScreenAndSelectsOnlyThatItem) {
    ASSERT_TRUE(emulator->emuMenuBar());
    clickOn(window->menuBounds(emulator->emuMenuBar()->menus[1]));
    const std::optional<WindowRect> zoomMenu = window->menuBounds(*item("idSize"));
    ASSERT_TRUE(zoomMenu.has_value());
    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    hover.motion.x = zoomMenu->x + zoomMenu->width / 2;
    hover.motion.y = zoomMenu->y + zoomMenu->height / 2;
    SDL_PushEvent(&hover);
    settle();
    clickOn(window->menuBounds(*item("idSize_x2")));

    EXPECT_EQ(Emulator::canvasZoom.load(), 2);
    EXPECT_TRUE(item("idSize_x2")->selected);
    EXPECT_FALSE(item("idSize_x1")->selected);
    // The new screen buffer fills the drawing area below the bar at the new zoom.
    const kxemu::platform::Surface shown = emulator->emuPresentedPixels();
    EXPECT_EQ(shown.width(), 480);
    EXPECT_EQ(shown.height(), 400);
    EXPECT_EQ(shown.row(399)[479], 0xFFFFFFFFu);
}

} // namespace
