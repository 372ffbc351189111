// A Window that records what the host asks of it instead of showing anything. The calling
// thread counts as the window thread, so tasks run at once.
#pragma once

#include "platform/window/Window.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kxtest {

// Stands in for a real window in host tests: calls from the host end up as plain values in a Log
// that the test owns and reads. Tasks run inside the call that hands them over, so their effects
// are visible as soon as it returns. The exit fields can be written from another thread and are
// guarded by a mutex; the other fields have no lock.
class RecordingWindow : public kxemu::platform::Window {
public:
    struct Log {
        bool opened = false;
        std::string title;
        bool decorated = true;
        bool shown = false;
        int contentWidth = 0;
        int contentHeight = 0;
        int fullScreenEntries = 0;
        // Empty before the first full-screen entry and also when the display keeps its mode, so it
        // has to be read together with fullScreen.
        std::optional<kxemu::platform::DisplayMode> fullScreenMode;
        bool fullScreen = false;
        std::vector<kxemu::platform::DisplayMode> offeredModes;
        int presents = 0;
        int lastZoom = 0;
        kxemu::platform::Surface lastFrame;
        int repaintRequests = 0;
        // Set from any thread: read through exitStatus().
        std::optional<int> exitStatusValue;
        std::optional<int> exitDeadlineStatus;
        // Mutable so that the const accessor below can lock it.
        mutable std::mutex exitMutex;
        std::optional<int> exitStatus() const {
            std::lock_guard lock(exitMutex);
            return exitStatusValue;
        }
    };

    // The log outlives the window, which the Emulator owns.
    explicit RecordingWindow(Log& log) : m_log(log) {}

    bool open(bool, std::string&) override {
        m_log.opened = true;
        return true;
    }
    void setTitle(const std::string& utf8) override { m_log.title = utf8; }
    void setIcon(const kxemu::platform::Surface&) override {}
    void setAlwaysOnTop(bool) override {}
    void setDecorated(bool decorated) override { m_log.decorated = decorated; }
    void setContentSize(int width, int height) override {
        m_log.contentWidth = width;
        m_log.contentHeight = height;
    }
    void show() override { m_log.shown = true; }
    void enterFullScreen(const kxemu::platform::DisplayMode* mode) override {
        ++m_log.fullScreenEntries;
        m_log.fullScreen = true;
        // Copies the mode, so the log does not depend on how long the caller's pointer stays
        // valid.
        m_log.fullScreenMode = mode ? std::optional(*mode) : std::nullopt;
    }
    // The last mode stays in the log; only the flag changes.
    void leaveFullScreen() override { m_log.fullScreen = false; }
    std::vector<kxemu::platform::DisplayMode> displayModes() override { return m_log.offeredModes; }
    void present(const kxemu::platform::Surface& frame, int zoom) override {
        ++m_log.presents;
        m_log.lastZoom = zoom;
        m_log.lastFrame = frame;
    }
    void presentFill(int width, int height, std::uint32_t rgb) override {
        // Goes through present, so a fill counts as a frame too, at zoom 1. The alpha is forced
        // on: 0xAAAAAA is recorded as 0xFFAAAAAA.
        present(kxemu::platform::Surface(width, height, rgb | 0xFF000000u), 1);
    }
    kxemu::platform::Surface presentedPixels() override { return m_log.lastFrame; }
    int runEventLoop(kxemu::platform::WindowListener&) override {
        // Does not loop: it returns the requested status, or 0 when there is none.
        return m_log.exitStatus().value_or(0);
    }
    bool isWindowThread() const override { return true; }
    void requestRepaint() override { ++m_log.repaintRequests; }
    // Runs before returning, so a caller must not hold a plain mutex that the task also locks.
    void invokeAndWait(std::function<void()> task) override { task(); }
    void invokeLater(std::function<void()> task) override { task(); }
    void requestExit(int status) override {
        std::lock_guard lock(m_log.exitMutex);
        m_log.exitStatusValue = status;
    }
    // No timer is started and the delay is dropped. The status is kept apart from exitStatusValue
    // so that a test can tell a deadline from a real end.
    void requestExitAfter(int status, std::chrono::milliseconds) override {
        std::lock_guard lock(m_log.exitMutex);
        m_log.exitDeadlineStatus = status;
    }

private:
    Log& m_log;
};

} // namespace kxtest
