// The drawn menu bar on a headless SDL window (offscreen video, software renderer): real SDL
// mouse, keyboard and text events go through the window's event loop to the bar, the way a
// user's input does.
#include "platform/window/MenuModel.h"
#include "platform/window/private/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

using kxemu::Menu;
using kxemu::MenuBar;
using kxemu::MenuItem;
using kxemu::platform::SdlWindow;
using kxemu::platform::Surface;
using kxemu::platform::WindowRect;
using Kind = MenuItem::Kind;

constexpr int kCanvasWidth = 120;
constexpr int kCanvasHeight = 100;
constexpr int kZoom = 2;

// One `key` becomes both the mnemonic, which works while the item's menu is open, and the
// accelerator, which works with the menus closed. Items without a shortcut pass 0.
std::shared_ptr<MenuItem> makeItem(Kind kind, const char* text, jchar key, const char* command) {
    auto item = std::make_shared<MenuItem>();
    item->kind = kind;
    item->text = text;
    item->mnemonic = key;
    item->accelerator = key;
    item->actionCommand = command;
    return item;
}

std::shared_ptr<MenuItem> separator() {
    auto item = std::make_shared<MenuItem>();
    item->kind = Kind::Separator;
    return item;
}

// What the window's listener receives: only what the bar leaves to the game.
struct Recorder : kxemu::platform::WindowListener {
    // A press and a release are recorded separately, so one full click on the screen adds two
    // entries.
    struct Click {
        bool pressed;
        int x;
        int y;
    };
    std::vector<Click> clicks;
    std::vector<int> keysPressed;
    int moves = 0;

    void windowClosing() override {}
    void windowEvent(int) override {}
    void paint() override {}
    // Releases are dropped, so a key pressed and let go counts once in keysPressed.
    void keyEvent(bool pressed, int keyCode) override {
        if (pressed) {
            keysPressed.push_back(keyCode);
        }
    }
    void mouseButtonEvent(bool pressed, int x, int y, int) override {
        clicks.push_back({pressed, x, y});
    }
    void mouseMotionEvent(int, int, bool) override { ++moves; }
};

// A screen of distinct pixels, so that any shift or overdraw shows.
Surface patternFrame() {
    Surface frame(kCanvasWidth, kCanvasHeight);
    for (int y = 0; y < kCanvasHeight; ++y) {
        for (int x = 0; x < kCanvasWidth; ++x) {
            // Red follows x, green y and blue their sum: the pixel at (10, 20) is 0xFF14281E. The
            // largest values, 119 * 2 = 238, 99 * 2 = 198 and 119 + 99 = 218, each fit in a byte,
            // so no channel spills into its neighbour or wraps round.
            frame.row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 2) << 16 |
                              static_cast<std::uint32_t>(y * 2) << 8 |
                              static_cast<std::uint32_t>((x + y) & 0xFF);
        }
    }
    return frame;
}

// The size check comes first because it also keeps the divided coordinates inside `frame`. Each
// screen pixel must appear as a solid zoom by zoom block: at zoom 2, shown (7, 9) is compared with
// frame (3, 4). Alpha is forced to opaque on the frame's side only, so the shown pixels must
// really be opaque.
bool equalsScaled(const Surface& shown, const Surface& frame, int zoom) {
    if (shown.width() != frame.width() * zoom || shown.height() != frame.height() * zoom) {
        return false;
    }
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.row(y)[x] != (frame.row(y / zoom)[x / zoom] | 0xFF000000u)) {
                return false;
            }
        }
    }
    return true;
}

// Holds one window with a three-menu bar. Tests push SDL events into the queue, let settle() run
// the loop, and then compare three records: `chosen` for commands the bar ran, `listener` for
// input that reached the game, and the presented pixels. The window is the last member and so is
// destroyed first, while the items and vectors its menu callback uses still exist.
class MenuBarWindow : public testing::Test {
protected:
    std::shared_ptr<MenuBar> bar = std::make_shared<MenuBar>();
    std::shared_ptr<MenuItem> open = makeItem(Kind::Plain, "Open", 0, "idOpen");
    std::shared_ptr<MenuItem> exit = makeItem(Kind::Plain, "Exit", 0, "idExit");
    std::shared_ptr<MenuItem> pause = makeItem(Kind::Plain, "Pause", 'P', "idPause");
    std::shared_ptr<MenuItem> onTop = makeItem(Kind::CheckBox, "Always on top", 0, "idTop");
    std::shared_ptr<MenuItem> zoom = makeItem(Kind::Submenu, "Zoom", 0, "idZoom");
    std::shared_ptr<MenuItem> zoom1 = makeItem(Kind::Radio, "x1", 0, "idX1");
    std::shared_ptr<MenuItem> zoom2 = makeItem(Kind::Radio, "x2", 0, "idX2");
    std::shared_ptr<MenuItem> fps = makeItem(Kind::CheckBox, "Show fps", 'F', "idFps");
    std::shared_ptr<MenuItem> about = makeItem(Kind::Plain, "About", 0, "idAbout");
    std::vector<std::string> chosen;
    // The item's `selected` as its command saw it.
    std::vector<bool> selectedWhenRun;
    Recorder listener;
    Surface frame = patternFrame();
    std::unique_ptr<SdlWindow> window;

    // The order matters: the window must be open before the bar is attached, and the bar is
    // attached before the content size is set and the first frame presented. The last settle()
    // leaves the bar drawn, so that a test can ask for a title's bounds at once.
    void SetUp() override {
        zoom->items = {zoom1, zoom2};
        bar->menus = {Menu{"KorvexEmu", {open, separator(), exit}},
                      Menu{"Emulation", {pause, separator(), onTop, zoom, fps}},
                      Menu{"Help", {about}}};
        window = std::make_unique<SdlWindow>();
        std::string error;
        if (!window->open(true, error)) {
            GTEST_SKIP() << "no headless SDL window: " << error;
        }
        // `selected` is copied while the command runs; reading the item after the event loop would
        // not tell whether it flipped before or after its command.
        if (!window->attachMenuBar(bar, [this](const MenuItem& item) {
                chosen.push_back(item.actionCommand.toStdString());
                selectedWhenRun.push_back(item.selected);
            })) {
            GTEST_SKIP() << "this build has no menu bar (Dear ImGui was not found)";
        }
        window->setContentSize(kCanvasWidth * kZoom, kCanvasHeight * kZoom);
        window->show();
        window->present(frame, kZoom);
        settle();
    }

    // Runs the window's event loop until the events pushed so far have reached the bar and
    // its frames have settled.
    void settle() {
        // The exit must be requested before the loop is entered, since runEventLoop does not
        // return until the loop ends.
        window->requestExitAfter(0, std::chrono::milliseconds(150));
        window->runEventLoop(listener);
    }

    // The process's one SDL window (SdlWindow keeps its handle to itself).
    static SDL_Window* sdlWindow() {
        // SDL numbers windows upwards as they are created, so after earlier tests in the same
        // process this window's id need not be 1. The search takes the first id that still belongs
        // to a window.
        for (Uint32 id = 1; id < 1000; ++id) {
            if (SDL_Window* found = SDL_GetWindowFromID(id)) {
                return found;
            }
        }
        return nullptr;
    }

    static std::uint32_t windowId() { return SDL_GetWindowID(sdlWindow()); }

    // SDL copies the event into its queue, so passing a local one is fine. Nothing is handled
    // until the next settle(). A failed ASSERT here leaves only this helper; the calling test goes
    // on.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void moveTo(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId();
        event.motion.x = x;
        event.motion.y = y;
        push(event);
    }

    void button(bool pressed, int x, int y) {
        SDL_Event event{};
        event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = windowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }

    // The pointer is moved and settled first, so the bar has drawn frames with the pointer in
    // place before the button goes down. The press and the release are then queued together and
    // handled in one run of the loop.
    void clickAt(int x, int y) {
        moveTo(x, y);
        settle();
        button(true, x, y);
        button(false, x, y);
        settle();
    }

    // An item in a closed menu has no bounds, so choosing one takes two calls: first the title,
    // then the item, whose bounds must be asked for after the title's click has settled.
    void clickOn(const std::optional<WindowRect>& where) {
        ASSERT_TRUE(where.has_value()) << "not shown";
        clickAt(where->x + where->width / 2, where->y + where->height / 2);
    }

    // SDL makes no text event out of a pushed key event. A test that imitates real typing
    // therefore calls typeText() between the press and the release.
    void key(bool pressed, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = windowId();
        event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        event.key.keysym.mod = mod;
        push(event);
    }

    void typeText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = windowId();
        // The event starts zeroed and the last byte is never written, so the text stays terminated
        // even when it is cut to fit.
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        push(event);
    }

    bool shown(const MenuItem& item) { return window->menuBounds(item).has_value(); }
};

TEST_F(MenuBarWindow, ClickingATitleOpensItsMenuAndAnItemRunsItsCommand) {
    EXPECT_FALSE(shown(*pause));
    clickOn(window->menuBounds(bar->menus[1]));
    ASSERT_TRUE(shown(*pause));
    EXPECT_FALSE(shown(*open)) << "only the clicked menu opens";
    // The open menu is drawn over the screen.
    EXPECT_FALSE(equalsScaled(window->presentedPixels(), frame, kZoom));

    clickOn(window->menuBounds(*pause));
    EXPECT_EQ(chosen, std::vector<std::string>{"idPause"});
    EXPECT_FALSE(shown(*pause)) << "choosing an item closes the menu";
    EXPECT_TRUE(equalsScaled(window->presentedPixels(), frame, kZoom));
    // Every click went to the bar, none to the game.
    EXPECT_TRUE(listener.clicks.empty());

    clickOn(window->menuBounds(bar->menus[2]));
    clickOn(window->menuBounds(*about));
    EXPECT_EQ(chosen, (std::vector<std::string>{"idPause", "idAbout"}));
}

TEST_F(MenuBarWindow, ClickingOutsideAnOpenMenuOnlyClosesIt) {
    clickOn(window->menuBounds(bar->menus[0]));
    ASSERT_TRUE(shown(*exit));
    // The title's height stands in for the bar's, which puts the click near the window's bottom
    // right corner, away from the first menu at the left.
    const int bottom = kCanvasHeight * kZoom + window->menuBounds(bar->menus[0])->height;
    clickAt(kCanvasWidth * kZoom - 5, bottom - 5);
    EXPECT_FALSE(shown(*exit));
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(listener.clicks.empty()) << "the closing click is not the game's";
}

TEST_F(MenuBarWindow, CheckBoxesAndRadioItemsFlipBeforeTheirCommandRuns) {
    clickOn(window->menuBounds(bar->menus[1]));
    clickOn(window->menuBounds(*onTop));
    EXPECT_TRUE(onTop->selected);
    clickOn(window->menuBounds(bar->menus[1]));
    clickOn(window->menuBounds(*onTop));
    EXPECT_FALSE(onTop->selected);
    EXPECT_EQ(chosen, (std::vector<std::string>{"idTop", "idTop"}));
    // The first click turned the box on and the second turned it off, and each command already saw
    // the new state.
    EXPECT_EQ(selectedWhenRun, (std::vector<bool>{true, false}));

    // A radio item inside a submenu: hovering the submenu opens it.
    clickOn(window->menuBounds(bar->menus[1]));
    const std::optional<WindowRect> submenu = window->menuBounds(*zoom);
    ASSERT_TRUE(submenu.has_value());
    // Only the pointer moves here, without a click, so hovering alone has to open the submenu.
    moveTo(submenu->x + submenu->width / 2, submenu->y + submenu->height / 2);
    settle();
    ASSERT_TRUE(shown(*zoom2));
    clickOn(window->menuBounds(*zoom2));
    EXPECT_TRUE(zoom2->selected);
    EXPECT_FALSE(zoom1->selected);
    EXPECT_EQ(chosen.back(), "idX2");
    EXPECT_TRUE(selectedWhenRun.back());
}

TEST_F(MenuBarWindow, AltAndATitlesInitialOpensTheMenuAndAMnemonicRunsItsItem) {
    // E is the initial of Emulation. The menu must have settled open before P is sent, because a
    // mnemonic works only on an open menu.
    key(true, SDLK_e, KMOD_LALT);
    key(false, SDLK_e, KMOD_LALT);
    settle();
    ASSERT_TRUE(shown(*pause));
    key(true, SDLK_p);
    // The text is a lower-case p while Pause's accelerator is 'P', so the single idPause below
    // comes from the mnemonic.
    typeText("p");
    key(false, SDLK_p);
    settle();
    EXPECT_EQ(chosen, std::vector<std::string>{"idPause"});
    EXPECT_FALSE(shown(*pause));
    // The keys that worked the menu did not reach the game.
    EXPECT_TRUE(listener.keysPressed.empty());

    // Escape closes a menu without running anything.
    key(true, SDLK_h, KMOD_LALT);
    settle();
    ASSERT_TRUE(shown(*about));
    key(true, SDLK_ESCAPE);
    settle();
    EXPECT_FALSE(shown(*about));
    // Still only the idPause from before, so Escape added no command.
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(MenuBarWindow, TypingAnAcceleratorRunsItsItemAndTheKeyStillReachesTheGame) {
    // The key press and the typed text travel separately: the text "F" matches the accelerator and
    // the press goes on to the listener, which gives one command and one recorded key.
    key(true, SDLK_f, KMOD_LSHIFT);
    typeText("F");
    key(false, SDLK_f, KMOD_LSHIFT);
    settle();
    EXPECT_EQ(chosen, std::vector<std::string>{"idFps"});
    EXPECT_TRUE(fps->selected);
    EXPECT_EQ(listener.keysPressed.size(), 1u);
    // The accelerator is the typed character itself: a lower-case f is the game's alone.
    typeText("f");
    settle();
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(MenuBarWindow, TheScreenSitsBelowTheBarInCanvasCoordinates) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow(), &width, &height);
    EXPECT_EQ(width, kCanvasWidth * kZoom);
    // The content is 200 pixels high at zoom 2, so whatever the window has beyond that is the bar.
    const int barHeight = height - kCanvasHeight * kZoom;
    EXPECT_GT(barHeight, 8);
    // The titles lie within the bar.
    for (const Menu& menu : bar->menus) {
        const std::optional<WindowRect> title = window->menuBounds(menu);
        ASSERT_TRUE(title.has_value());
        EXPECT_GE(title->y, 0);
        EXPECT_LE(title->y + title->height, barHeight);
    }
    // Exactly the screen buffer, scaled, with nothing of the bar over it.
    EXPECT_TRUE(equalsScaled(window->presentedPixels(), frame, kZoom));

    // A click on the screen arrives in drawing-area pixels; one on the bar does not arrive.
    clickAt(50, barHeight + 18);
    // Right of the titles but still on the bar. The two recorded clicks are thus the press and the
    // release of the click before, with the bar's height taken off: window y barHeight + 18
    // arrives as 18.
    clickAt(kCanvasWidth * kZoom - 3, barHeight / 2);
    ASSERT_EQ(listener.clicks.size(), 2u);
    EXPECT_EQ(listener.clicks[0].x, 50);
    EXPECT_EQ(listener.clicks[0].y, 18);
    EXPECT_TRUE(listener.clicks[0].pressed);
    EXPECT_FALSE(listener.clicks[1].pressed);

    // Scripted input uses drawing-area pixels too.
    kxemu::platform::InputEvent scripted;
    scripted.kind = kxemu::platform::InputEvent::Kind::MousePress;
    scripted.x = 25;
    scripted.y = 9;
    ASSERT_TRUE(window->postInputEvent(scripted));
    settle();
    // Only a press was posted, so the count grows by one and not by two.
    ASSERT_EQ(listener.clicks.size(), 3u);
    EXPECT_EQ(listener.clicks[2].x, 25);
    EXPECT_EQ(listener.clicks[2].y, 9);

    // The window keeps the bar when the screen is resized.
    window->setContentSize(kCanvasWidth * 3, kCanvasHeight * 3);
    window->present(frame, 3);
    SDL_GetWindowSize(sdlWindow(), &width, &height);
    // The content size leaves the bar out: at zoom 3 the window is 300 pixels high plus the same
    // bar.
    EXPECT_EQ(height, kCanvasHeight * 3 + barHeight);
    EXPECT_TRUE(equalsScaled(window->presentedPixels(), frame, 3));
}

} // namespace

namespace {

TEST_F(MenuBarWindow, ANarrowScreenWidensTheWindowToTheBarSoEveryTitleCanBeClicked) {
    const Surface small(40, 30, 0xFF336699u);
    window->setContentSize(small.width(), small.height());
    window->present(small, 1);
    settle();
    // Help is the last title, so a window that reaches its right edge has room for the others too.
    const std::optional<WindowRect> help = window->menuBounds(bar->menus[2]);
    ASSERT_TRUE(help.has_value());
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow(), &width, &height);
    EXPECT_GE(width, help->x + help->width);

    // The screen keeps its size at the top left; the rest of the drawing area is black.
    const Surface shown = window->presentedPixels();
    ASSERT_EQ(shown.width(), width);
    ASSERT_EQ(shown.height(), small.height());
    EXPECT_EQ(shown.row(0)[0], 0xFF336699u);
    // Row 29, column 39 is the last pixel of the 40 by 30 screen, and column 40, checked next, is
    // the first one beside it.
    EXPECT_EQ(shown.row(29)[39], 0xFF336699u);
    EXPECT_EQ(shown.row(0)[40], 0xFF000000u);

    clickOn(help);
    clickOn(window->menuBounds(*about));
    EXPECT_EQ(chosen, std::vector<std::string>{"idAbout"});
}

} // namespace
