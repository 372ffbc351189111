// The desktop window on SDL2: the phone screen shown through a presenter (private/Presenter.h),
// SDL's event loop on the window thread, and user events that wake that loop for repaints,
// queued tasks and the exit request.
//
// Without a menu bar the frame is scaled into the window surface; with one attached the window
// presents through an SDL renderer: the scaled screen goes into a streaming texture below the
// bar, and the bar is drawn over it.
#pragma once

#include "platform/window/Window.h"
#include "platform/window/private/MenuBarView.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace kxemu::platform {

class SdlGlDisplay;
class SurfacePresenter;
class TexturePresenter;

class SdlWindow final : public Window {
public:
    SdlWindow();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool open(bool headless, std::string& error) override;
    void useOpenGl(std::function<void()> whileDriverLoads) override {
        m_openGl = true;
        m_whileDriverLoads = std::move(whileDriverLoads);
    }
    std::shared_ptr<GlDisplay> glDisplay() override;

    void setTitle(const std::string& utf8) override;
    void setIcon(const Surface& picture) override;
    void setAlwaysOnTop(bool onTop) override;
    void setDecorated(bool decorated) override;
    void setContentSize(int width, int height) override;
    void show() override;
    void enterFullScreen(const DisplayMode* mode) override;
    void leaveFullScreen() override;
    std::vector<DisplayMode> displayModes() override;

    std::shared_ptr<Cursor> createCursor(const Surface& picture, int hotX, int hotY) override;
    std::shared_ptr<Cursor> defaultCursor() override;
    void setCursor(const std::shared_ptr<Cursor>& cursor) override;
    void showInformation(const std::string& title, const std::string& text) override;
    FileChoice chooseFileToOpen(const std::string& title) override;
    bool attachMenuBar(const std::shared_ptr<MenuBar>& bar,
                       const std::function<void(const MenuItem&)>& chosen) override;

    void present(const Surface& frame, int zoom) override;
    void presentFill(int width, int height, std::uint32_t rgb) override;
    Surface presentedPixels() override;

    int runEventLoop(WindowListener& listener) override;

    bool isWindowThread() const override;
    void requestRepaint() override;
    void invokeAndWait(std::function<void()> task) override;
    void invokeLater(std::function<void()> task) override;
    void requestExit(int status) override;
    void requestExitAfter(int status, std::chrono::milliseconds delay) override;

    bool postInputEvent(const InputEvent& input) override;

    // Where the attached menu bar last showed a title or an item; none without a bar or when
    // it was not shown (window thread).
    std::optional<WindowRect> menuBounds(const Menu& menu) const;
    std::optional<WindowRect> menuBounds(const MenuItem& item) const;

private:
    // Centres the window, frame included, on its display (one taller than the display keeps
    // its title bar on it). Computed here: not every window manager, nor none at all, honours
    // SDL_WINDOWPOS_CENTERED after a resize.
    void centreOnDisplay(int width, int height);
    SDL_Window* m_window = nullptr;
    bool m_headless = false;
    // OpenGL mode: the window is an OpenGL window and, once its context exists, the drawable
    // shows the frames instead of the presenters.
    bool m_openGl = false;
    std::function<void()> m_whileDriverLoads;
    // Why the window could not be made an OpenGL window (empty when it is one).
    std::string m_openGlError;
    std::shared_ptr<SdlGlDisplay> m_gl;
    std::thread::id m_windowThread;
    std::uint32_t m_wakeEvent = 0;
    std::atomic<bool> m_repaintPending{false};
    std::atomic<bool> m_exitRequested{false};
    std::atomic<int> m_exitStatus{0};
    // Steady-clock time (ns) by which the loop ends with m_deadlineStatus; 0 = none.
    std::atomic<std::int64_t> m_exitDeadline{0};
    std::atomic<int> m_deadlineStatus{0};
    std::mutex m_tasksMutex;
    std::deque<std::function<void()>> m_tasks;
    // The present path: the window surface, or with a menu bar the renderer's texture.
    std::unique_ptr<SurfacePresenter> m_surface;
    std::unique_ptr<TexturePresenter> m_texture;
    // The cursor shown now, kept alive while SDL uses it.
    std::shared_ptr<Cursor> m_cursor;
    // The menu-bar path: the bar, the renderer it draws with, and the scaled screen below it.
    std::unique_ptr<MenuBarView> m_bar;
    SDL_Renderer* m_renderer = nullptr;
    std::int64_t m_lastBarFrame = 0;

    void wake();
    void runQueuedTasks();
    void dispatch(const SDL_Event& event, WindowListener& listener);
    void dispatchWindowEvent(const SDL_Event& event, WindowListener& listener);
    void dispatchInputEvent(const SDL_Event& event, WindowListener& listener);
    int barHeight() const;
    void renderScene(bool newBarFrame);
    void showScene();
    int eventWaitMillis(std::int64_t deadline) const;
    void drawBarIfDue();
    bool drawnWithOpenGl() const;
};

} // namespace kxemu::platform
