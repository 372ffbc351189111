// A Window without a desktop: frames go into a surface that an embedding program copies from
// when it draws (as an applet draws inside its page). There is no toolkit thread: tasks run at
// once on the calling thread, serialised with the embedder's copies, and the window thread is
// whichever thread is inside copyFrameTo.
#pragma once

#include "platform/window/Window.h"

#include <functional>
#include <mutex>
#include <optional>

namespace kxemu::platform {

class SurfaceWindow final : public Window {
public:
    // `repaintRequested` is called, on any thread, when a frame waits to be shown.
    explicit SurfaceWindow(std::function<void()> repaintRequested);

    bool open(bool, std::string&) override { return true; }
    void setTitle(const std::string&) override {}
    void setIcon(const Surface&) override {}
    void setAlwaysOnTop(bool) override {}
    void setDecorated(bool) override {}
    void setContentSize(int, int) override {}
    void show() override {}
    void enterFullScreen(const DisplayMode*) override {}
    void leaveFullScreen() override {}
    std::vector<DisplayMode> displayModes() override { return {}; }

    void present(const Surface& frame, int zoom) override;
    void presentFill(int width, int height, std::uint32_t rgb) override;
    Surface presentedPixels() override;

    // Nothing to run: the embedder drives painting through copyFrameTo.
    int runEventLoop(WindowListener&) override { return m_exitStatus.value_or(0); }

    bool isWindowThread() const override;
    void requestRepaint() override;
    void invokeAndWait(std::function<void()> task) override;
    void invokeLater(std::function<void()> task) override;
    // Records the status; the embedding program's process goes on.
    void requestExit(int status) override;
    void requestExitAfter(int status, std::chrono::milliseconds) override { requestExit(status); }

    // On the embedder's thread: lets `listener` paint (showing a waiting frame), then copies
    // the shown frame into the top-left corner of `target`.
    void copyFrameTo(Surface& target, WindowListener& listener);
    std::optional<int> exitStatus() const;

private:
    std::function<void()> m_repaintRequested;
    mutable std::recursive_mutex m_mutex;
    Surface m_shown;
    std::optional<int> m_exitStatus;
};

} // namespace kxemu::platform
