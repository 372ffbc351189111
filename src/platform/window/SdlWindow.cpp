/*
 * Runs the desktop window on SDL: one thread opens it and runs the event loop, which turns SDL
 * events into listener calls. Frames take one of three ways to the screen: a window surface by
 * default, a renderer with a texture once a menu bar is attached, or the OpenGL drawable once its
 * context exists. Other threads reach the loop through a task queue, a repaint flag and exit
 * fields, followed by a wake event that ends its wait. Positions are in drawing-area pixels
 * outside this class and in window pixels inside SDL, the menu bar's height apart.
 */
#include "platform/window/private/SdlWindow.h"

#include "platform/window/private/DesktopFileDialog.h"
#include "platform/window/private/Presenter.h"
#include "platform/window/private/SdlGlDisplay.h"
#include "platform/window/private/SdlKeyMap.h"
#ifdef KX_HAVE_IMGUI
#include "platform/window/private/ImGuiMenuBar.h"
#endif

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <utility>

namespace kxemu::platform {

namespace {

// The alpha bits of an ARGB pixel; presentFill adds them, so 0x112233 becomes 0xFF112233.
constexpr std::uint32_t kOpaque = 0xFF000000u;
// How often the menu bar is redrawn at most while it takes input between frames of the game.
constexpr std::int64_t kBarFrameNanos = 16'000'000;

// Counts on the monotonic clock, so a change of the system time moves neither the exit deadline
// nor the pacing of the bar.
std::int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// An SDL cursor, freed with its last owner.
class SdlCursor final : public Cursor {
public:
    // With `owned` false the cursor is left to SDL, as defaultCursor does with the one SDL keeps
    // for itself.
    SdlCursor(SDL_Cursor* cursor, bool owned) : m_cursor(cursor), m_owned(owned) {}
    ~SdlCursor() override {
        if (m_owned) {
            SDL_FreeCursor(m_cursor);
        }
    }
    // A copy would free the same SDL cursor a second time.
    SdlCursor(const SdlCursor&) = delete;
    SdlCursor& operator=(const SdlCursor&) = delete;
    SDL_Cursor* get() const { return m_cursor; }

private:
    SDL_Cursor* m_cursor;
    bool m_owned;
};

// Left, middle and right become 1, 2 and 3. Further buttons become 0, and dispatchInputEvent still
// reports them with that number.
int buttonNumber(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_RIGHT:
        return 3;
    default:
        return 0;
    }
}

// The reverse of buttonNumber for 1 to 3. Other numbers, 0 included, give the left button, so a
// caller for whom 0 means no button has to test for it first.
std::uint8_t sdlButtonOf(int button) {
    switch (button) {
    case 2:
        return SDL_BUTTON_MIDDLE;
    case 3:
        return SDL_BUTTON_RIGHT;
    default:
        return SDL_BUTTON_LEFT;
    }
}

} // namespace

SdlWindow::SdlWindow() = default;

// The order matters: the cursor, the bar, the presenters and the drawable go while the renderer,
// the window and SDL still exist, then the renderer before its window. After a failed open
// m_window is null, so SDL is not shut down a second time here.
SdlWindow::~SdlWindow() {
    m_cursor.reset();
    m_bar.reset();
    m_texture.reset();
    m_surface.reset();
    m_gl.reset();
    if (m_renderer) {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        SDL_Quit();
    }
}

// Must run on the thread that will later run the event loop, since that thread is recorded as the
// window thread. The hints come before SDL_Init because SDL picks its drivers there. The window
// starts hidden until show.
bool SdlWindow::open(bool headless, std::string& error) {
    m_headless = headless;
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    // The window surface stays in shared memory that the display server copies from (XShm on
    // X11, wl_shm on Wayland). SDL would otherwise back it with an OpenGL renderer: a quarter
    // of a second of Mesa start-up, and on software OpenGL (llvmpipe) about 18 % of a core
    // more at 60 frames per second to upload and draw the frame. The frame is already scaled
    // in software, so OpenGL adds nothing. SDL_FRAMEBUFFER_ACCELERATION in the environment
    // still wins over this.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Reserves an event type of our own for wake. SDL returns the largest 32-bit value when none
    // is left, which is checked together with the window below.
    m_wakeEvent = SDL_RegisterEvents(1);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (m_openGl) {
        // The visual is chosen when the window is made: the context's format is asked now.
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        flags |= SDL_WINDOW_OPENGL;
        // Called right before the window is made, on this thread. The exchange empties the member
        // first, so the callback cannot run again from here.
        if (m_whileDriverLoads) {
            std::exchange(m_whileDriverLoads, nullptr)();
        }
    }
    m_window = SDL_CreateWindow("KorvexEmu", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 240,
                                320, flags);
    if (!m_window && m_openGl) {
        // No OpenGL for this window (no EGL or GLX): a plain window still runs the game in
        // software, and the drawable says why when OpenGL starts.
        m_openGlError = SDL_GetError();
        m_window = SDL_CreateWindow("KorvexEmu", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    240, 320, SDL_WINDOW_HIDDEN);
    }
    // SDL_Quit also destroys a window that was made when the event type is what failed. m_window
    // is cleared so that the destructor does not touch it again.
    if (!m_window || m_wakeEvent == static_cast<std::uint32_t>(-1)) {
        error = SDL_GetError();
        SDL_Quit();
        m_window = nullptr;
        return false;
    }
    m_windowThread = std::this_thread::get_id();
    m_surface = std::make_unique<SurfacePresenter>(m_window);
    // Made even if the window fell back to a plain one: create on the drawable then fails and
    // reports m_openGlError. Its window calls go through invokeAndWait to reach this thread.
    if (m_openGl) {
        m_gl = std::make_shared<SdlGlDisplay>(
            m_window, m_headless,
            [this](std::function<void()> task) { invokeAndWait(std::move(task)); }, m_openGlError);
    }
    return true;
}

// Null unless OpenGL was asked for before open succeeded.
std::shared_ptr<GlDisplay> SdlWindow::glDisplay() {
    return m_gl;
}

// True while the drawable has a context, not merely when OpenGL was asked for. Until then, and
// after the context is destroyed, frames go through the presenters.
bool SdlWindow::drawnWithOpenGl() const {
    return m_gl && m_gl->isCreated();
}

void SdlWindow::setTitle(const std::string& utf8) {
    SDL_SetWindowTitle(m_window, utf8.c_str());
}

void SdlWindow::setIcon(const Surface& picture) {
    if (picture.width() == 0 || picture.height() == 0) {
        return;
    }
    // The SDL surface borrows the picture's pixels, which therefore have to outlive it. SDL counts
    // the pitch in bytes and Surface in pixels: 16 pixels are 64 bytes. SDL keeps its own copy of
    // the icon, so the surface can be freed at once.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.pixels()), picture.width(), picture.height(), 32,
        picture.pitch() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
        SDL_SetWindowIcon(m_window, icon);
        SDL_FreeSurface(icon);
    }
}

void SdlWindow::setAlwaysOnTop(bool onTop) {
    SDL_SetWindowAlwaysOnTop(m_window, onTop ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::setDecorated(bool decorated) {
    SDL_SetWindowBordered(m_window, decorated ? SDL_TRUE : SDL_FALSE);
}

// For a game of 240 by 320 and a bar 300 wide and 20 high, the window becomes 300 by 340. Sizes
// below 1 are raised to 1 before the bar's height is added.
void SdlWindow::setContentSize(int width, int height) {
    // As a desktop window does, the window is at least as wide as its menu bar, so that no
    // title is cut off; the area right of the screen stays black.
    const int barWidth = m_bar ? m_bar->minimumWidth() : 0;
    const int windowWidth = std::max({width, barWidth, 1});
    const int windowHeight = std::max(height, 1) + barHeight();
    SDL_SetWindowSize(m_window, windowWidth, windowHeight);
    centreOnDisplay(windowWidth, windowHeight);
}

// Centres the window including its borders. On a 1920 by 1080 display at 0,0, a 240 by 320 window
// with a 30 pixel title and 2 pixel borders elsewhere goes to x = (1920 - 244) / 2 + 2 = 840 and y
// = (1080 - 352) / 2 + 30 = 394. If SDL cannot tell the display's bounds, the window stays where
// it is.
void SdlWindow::centreOnDisplay(int width, int height) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(m_window), 0), &bounds) != 0) {
        return;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Not every video driver knows the border sizes; without them the bare window is centred.
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    const int x = bounds.x + (bounds.w - (left + width + right)) / 2 + left;
    // A window taller than the display is put at its top edge rather than above it, which keeps
    // the title bar within reach.
    const int y = bounds.y + std::max((bounds.h - (top + height + bottom)) / 2, 0) + top;
    SDL_SetWindowPosition(m_window, x, y);
}

void SdlWindow::show() {
    SDL_ShowWindow(m_window);
}

// Takes the first display mode that matches in width, height and depth. With no mode given, or
// none that matches, the window covers the desktop at its current resolution.
void SdlWindow::enterFullScreen(const DisplayMode* mode) {
    if (mode) {
        const int display = std::max(SDL_GetWindowDisplayIndex(m_window), 0);
        for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
            SDL_DisplayMode candidate;
            if (SDL_GetDisplayMode(display, i, &candidate) == 0 && candidate.w == mode->width &&
                candidate.h == mode->height &&
                static_cast<int>(SDL_BYTESPERPIXEL(candidate.format)) * 8 == mode->bitDepth) {
                SDL_SetWindowDisplayMode(m_window, &candidate);
                SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN);
                return;
            }
        }
    }
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::leaveFullScreen() {
    SDL_SetWindowFullscreen(m_window, 0);
}

// Modes that differ merely in refresh rate appear as equal entries, because DisplayMode is filled
// with width, height and depth alone.
std::vector<DisplayMode> SdlWindow::displayModes() {
    std::vector<DisplayMode> modes;
    const int display = std::max(SDL_GetWindowDisplayIndex(m_window), 0);
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8});
        }
    }
    return modes;
}

// Gives null for an empty picture or when SDL refuses the cursor, for example because the hot spot
// lies outside the picture.
std::shared_ptr<Cursor> SdlWindow::createCursor(const Surface& picture, int hotX, int hotY) {
    if (picture.width() == 0 || picture.height() == 0) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.pixels()), picture.width(), picture.height(), 32,
        picture.pitch() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return nullptr;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    return cursor ? std::make_shared<SdlCursor>(cursor, true) : nullptr;
}

std::shared_ptr<Cursor> SdlWindow::defaultCursor() {
    SDL_Cursor* cursor = SDL_GetDefaultCursor();
    return cursor ? std::make_shared<SdlCursor>(cursor, false) : nullptr;
}

// Null and cursors of another class are ignored, leaving the current one in place.
void SdlWindow::setCursor(const std::shared_ptr<Cursor>& cursor) {
    const auto* sdl = dynamic_cast<const SdlCursor*>(cursor.get());
    if (!sdl) {
        return;
    }
    SDL_SetCursor(sdl->get());
    // Holding the cursor keeps it from being freed while it is shown. The previous one is let go
    // after SDL has switched to the new one.
    m_cursor = cursor;
}

void SdlWindow::showInformation(const std::string& title, const std::string& text) {
    // SDL would fall back to an X11 box even for an offscreen window: a headless run must
    // never wait for a click.
    if (m_headless) {
        return;
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), m_window);
}

// Without a user to answer, a headless run gets an empty choice at once instead of waiting.
FileChoice SdlWindow::chooseFileToOpen(const std::string& title) {
    if (m_headless) {
        return {};
    }
    return runDesktopFileDialog(title);
}

// Works once, after open, and moves the window from the surface presenter to a renderer that draws
// both the game and the bar. If no renderer can be made, the surface presenter stays in use and
// the result is false.
bool SdlWindow::attachMenuBar(const std::shared_ptr<MenuBar>& bar,
                              const std::function<void(const MenuItem&)>& chosen) {
#ifdef KX_HAVE_IMGUI
    if (!m_window || m_bar || !bar) {
        return false;
    }
    // Headless runs draw in software, as their window surface does.
    m_renderer = SDL_CreateRenderer(m_window, -1, m_headless ? SDL_RENDERER_SOFTWARE : 0);
    if (!m_renderer) {
        return false;
    }
    m_surface.reset();
    m_texture = std::make_unique<TexturePresenter>(m_renderer);
    m_bar = createImGuiMenuBar(m_window, m_renderer, bar, chosen);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    // The window grows by the bar's height, so the drawing area keeps its size.
    SDL_SetWindowSize(m_window, width, height + m_bar->height());
    showScene();
    // The first frame has measured the titles.
    if (width < m_bar->minimumWidth()) {
        SDL_SetWindowSize(m_window, m_bar->minimumWidth(), height + m_bar->height());
        showScene();
    }
    return true;
#else
    (void)bar;
    (void)chosen;
    return false;
#endif
}

std::optional<WindowRect> SdlWindow::menuBounds(const Menu& menu) const {
    return m_bar ? m_bar->boundsOf(menu) : std::nullopt;
}

std::optional<WindowRect> SdlWindow::menuBounds(const MenuItem& item) const {
    return m_bar ? m_bar->boundsOf(item) : std::nullopt;
}

// Without a bar this is 0, so the shifts between window and drawing-area positions need no special
// case.
int SdlWindow::barHeight() const {
    return m_bar ? m_bar->height() : 0;
}

// With a menu bar attached, presenting a frame also draws a new bar frame and runs the commands
// chosen in it, through showScene.
void SdlWindow::present(const Surface& frame, int zoom) {
    if (drawnWithOpenGl()) {
        return; // the OpenGL drawable shows the frames
    }
    if (m_texture) {
        m_texture->upload(frame, zoom, barHeight());
        showScene();
    } else if (m_surface) {
        m_surface->present(frame, zoom);
    }
}

// Needs the renderer, the texture and the bar, which attachMenuBar sets together. The bar is drawn
// last, over the game. Nothing reaches the screen here: the caller presents the result or reads it
// back.
void SdlWindow::renderScene(bool newBarFrame) {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    m_texture->draw(barHeight());
    if (newBarFrame) {
        m_bar->drawFrame();
    } else {
        m_bar->redraw();
    }
}

void SdlWindow::showScene() {
    renderScene(true);
    SDL_RenderPresent(m_renderer);
    m_lastBarFrame = steadyNanos();
    // Commands run last, when the scene is on screen and its time noted, so one that presents a
    // frame itself does not cut into a half-drawn scene.
    m_bar->runChosenCommands();
}

// Negative sizes count as 0, which gives an empty frame.
void SdlWindow::presentFill(int width, int height, std::uint32_t rgb) {
    present(Surface(std::max(width, 0), std::max(height, 0), rgb | kOpaque), 1);
}

Surface SdlWindow::presentedPixels() {
    if (m_texture) {
        // Drawn again rather than read after presenting, when the back buffer may be gone.
        renderScene(false);
        return m_texture->readBack(barHeight());
    }
    return m_surface ? m_surface->presentedPixels() : Surface{};
}

// Handles one event per turn until requestExit or a passed deadline ends it. An exit request is
// tested first and so wins over a deadline that passed at the same time. m_exitRequested is not
// cleared here, so a further run returns at once with the same status.
int SdlWindow::runEventLoop(WindowListener& listener) {
    SDL_Event event;
    while (!m_exitRequested) {
        // Read once, so that the test and the wait below work with the same value even if another
        // thread sets a new deadline meanwhile.
        const std::int64_t deadline = m_exitDeadline;
        if (deadline != 0 && steadyNanos() >= deadline) {
            // Spent: a later run of the loop starts without it.
            m_exitDeadline = 0;
            return m_deadlineStatus;
        }
        if (SDL_WaitEventTimeout(&event, eventWaitMillis(deadline)) != 0) {
            dispatch(event, listener);
        }
        drawBarIfDue();
    }
    return m_exitStatus;
}

// The longest wait in milliseconds, -1 for no limit. If the bar wants a frame and was last drawn 5
// ms ago, 11 ms remain; with a deadline pending as well, the smaller of 20 and 11 is used. An
// overdue frame gives 0, which just polls.
int SdlWindow::eventWaitMillis(std::int64_t deadline) const {
    // With a deadline pending, wake up regularly to notice it.
    int wait = deadline != 0 ? 20 : -1;
    if (m_bar && m_bar->wantsFrame()) {
        const std::int64_t due = m_lastBarFrame + kBarFrameNanos - steadyNanos();
        const int barWait = static_cast<int>(std::max<std::int64_t>(due, 0) / 1'000'000);
        wait = wait < 0 ? barWait : std::min(wait, barWait);
    }
    return wait;
}

// Input the bar took shows once no frame of the game has drawn the bar for a while.
void SdlWindow::drawBarIfDue() {
    if (m_bar && m_bar->wantsFrame() && steadyNanos() - m_lastBarFrame >= kBarFrameNanos) {
        showScene();
    }
}

// Wake events are ours and go to neither the bar nor the listener. Of the others, the bar has
// first refusal: what it takes does not reach the game.
void SdlWindow::dispatch(const SDL_Event& event, WindowListener& listener) {
    if (event.type == m_wakeEvent) {
        runQueuedTasks();
        // Cleared before painting, so that a repaint requested during paint sends a new wake event
        // instead of being lost.
        if (m_repaintPending.exchange(false)) {
            listener.paint();
        }
        return;
    }
    if (m_bar && m_bar->handleEvent(event)) {
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        listener.windowClosing();
        break;
    case SDL_WINDOWEVENT:
        dispatchWindowEvent(event, listener);
        break;
    default:
        dispatchInputEvent(event, listener);
        break;
    }
}

void SdlWindow::dispatchInputEvent(const SDL_Event& event, WindowListener& listener) {
    // Positions reach the listener in drawing-area pixels, below the menu bar.
    const int top = barHeight();
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key repeats as more key-down events: one press is one press.
        const int code = virtualKeyOf(event.key.keysym.sym);
        if (code != 0 && event.key.repeat == 0) {
            listener.keyEvent(event.type == SDL_KEYDOWN, code);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // With a bar 20 pixels high, a click at window row 50 arrives as row 30; one inside the
        // bar that the bar did not take has a negative row.
        listener.mouseButtonEvent(event.type == SDL_MOUSEBUTTONDOWN, event.button.x,
                                  event.button.y - top, buttonNumber(event.button.button));
        break;
    case SDL_MOUSEMOTION:
        // The last argument tells whether a button is held during the move.
        listener.mouseMotionEvent(event.motion.x, event.motion.y - top, event.motion.state != 0);
        break;
    case SDL_MOUSEWHEEL: {
        // SDL counts away from the user as positive; the listener the other way round.
        const int steps =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y;
        if (steps != 0) {
            listener.mouseWheelEvent(steps);
        }
        break;
    }
    default:
        break;
    }
}

void SdlWindow::dispatchWindowEvent(const SDL_Event& event, WindowListener& listener) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // The drawable is told before the listener, so the request is already noted there when
        // windowClosing runs.
        if (m_gl) {
            m_gl->noteCloseRequested();
        }
        listener.windowClosing();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        listener.windowEvent(203);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        listener.windowEvent(204);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // SDL folds activation and keyboard focus into one event; the desktop toolkit the host
        // was written for sent both.
        listener.windowEvent(205);
        listener.windowEvent(207);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        listener.windowEvent(206);
        listener.windowEvent(208);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (drawnWithOpenGl()) {
            m_gl->noteExposed();
            break;
        }
        // The surface (or the texture) still holds the last frame: show it again without
        // repainting.
        if (m_texture) {
            renderScene(false);
            SDL_RenderPresent(m_renderer);
        } else if (m_surface) {
            m_surface->reshow();
        }
        break;
    default:
        break;
    }
}

bool SdlWindow::isWindowThread() const {
    return std::this_thread::get_id() == m_windowThread;
}

// May be called from other threads, since SDL_PushEvent locks its queue and copies the event.
void SdlWindow::wake() {
    SDL_Event event{};
    event.type = m_wakeEvent;
    SDL_PushEvent(&event);
}

// Requests made before the loop gets to paint share one wake event: the flag's old value tells
// whether one is already on its way.
void SdlWindow::requestRepaint() {
    if (!m_repaintPending.exchange(true)) {
        wake();
    }
}

// Queues the task even when called on the window thread; tasks run in the order they were queued.
// The wake comes after the push, so the loop finds the task when it looks.
void SdlWindow::invokeLater(std::function<void()> task) {
    {
        std::lock_guard lock(m_tasksMutex);
        m_tasks.push_back(std::move(task));
    }
    wake();
}

// On the window thread the task runs directly, because waiting there for the loop would block the
// loop itself. Other threads block until the loop has run the task, so they must not hold a lock
// that it needs. An exception from the task is thrown again in the caller.
void SdlWindow::invokeAndWait(std::function<void()> task) {
    if (isWindowThread()) {
        task();
        return;
    }
    // Shared because std::function needs a callable that can be copied, and a promise can only be
    // moved.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    invokeLater([task = std::move(task), done] {
        try {
            task();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    finished.get();
}

void SdlWindow::runQueuedTasks() {
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard lock(m_tasksMutex);
        // The queue is emptied under the lock but run outside it, so a task may call invokeLater.
        // What it adds waits for its own wake event; a wake that finds the queue empty does
        // nothing.
        tasks.swap(m_tasks);
    }
    for (auto& task : tasks) {
        task();
    }
}

// The status is stored before the deadline, which is what the loop acts on. A second call replaces
// the first. The wake is needed because the loop may be waiting without a limit.
void SdlWindow::requestExitAfter(int status, std::chrono::milliseconds delay) {
    m_deadlineStatus = status;
    m_exitDeadline = steadyNanos() + std::chrono::nanoseconds(delay).count();
    wake();
}

void SdlWindow::requestExit(int status) {
    m_exitStatus = status;
    m_exitRequested = true;
    wake();
}

// Feeds input through SDL's queue, so it passes the bar and dispatch like a user's. The result is
// false when SDL filters the event out or cannot queue it.
bool SdlWindow::postInputEvent(const InputEvent& input) {
    SDL_Event event{};
    const std::uint32_t windowId = SDL_GetWindowID(m_window);
    switch (input.kind) {
    case InputEvent::Kind::KeyPress:
    case InputEvent::Kind::KeyRelease: {
        const bool press = input.kind == InputEvent::Kind::KeyPress;
        event.type = press ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = windowId;
        event.key.state = press ? SDL_PRESSED : SDL_RELEASED;
        // An unknown name gives SDLK_UNKNOWN, which virtualKeyOf turns into 0, so the listener
        // hears nothing of it.
        event.key.keysym.sym = SDL_GetKeyFromName(input.keyName.c_str());
        event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
        break;
    }
    case InputEvent::Kind::MousePress:
    case InputEvent::Kind::MouseRelease: {
        const bool press = input.kind == InputEvent::Kind::MousePress;
        event.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = windowId;
        event.button.button = sdlButtonOf(input.button);
        event.button.state = press ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = input.x;
        // Undoes the shift that dispatchInputEvent will make: row 30 under a 20 pixel bar is
        // posted as 50 and arrives as 30.
        event.button.y = input.y + barHeight();
        break;
    }
    case InputEvent::Kind::MouseMove:
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId;
        // Motion events carry a bit mask of held buttons instead of a number: button 3 becomes the
        // bit value 4.
        event.motion.state = input.button == 0 ? 0 : SDL_BUTTON(sdlButtonOf(input.button));
        event.motion.x = input.x;
        event.motion.y = input.y + barHeight();
        break;
    case InputEvent::Kind::Wheel:
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = windowId;
        // Dispatch turns the sign round again, so the listener receives the number given here.
        event.wheel.y = -input.wheel;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        break;
    // Only the notification is posted; the desktop's real focus does not change.
    case InputEvent::Kind::FocusLost:
    case InputEvent::Kind::FocusGained:
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = input.kind == InputEvent::Kind::FocusLost
                                 ? SDL_WINDOWEVENT_FOCUS_LOST
                                 : SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    }
    return SDL_PushEvent(&event) == 1;
}

// The window still has to be opened before the calls that need an SDL window.
std::unique_ptr<Window> createDesktopWindow() {
    return std::make_unique<SdlWindow>();
}

} // namespace kxemu::platform
