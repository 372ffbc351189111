/*
 * Keeps the latest frame, already zoomed, in a surface guarded by one mutex, for an embedding
 * program to copy out. Painting happens inside the copy: the listener's paint may present a new
 * frame, which is then copied in the same call.
 */
#include "platform/window/SurfaceWindow.h"

#include <algorithm>
#include <cstring>

namespace kxemu::platform {

namespace {

// Separate for each thread, so isWindowThread needs no lock.
thread_local const SurfaceWindow* t_copying = nullptr;

} // namespace

SurfaceWindow::SurfaceWindow(std::function<void()> repaintRequested)
    : m_repaintRequested(std::move(repaintRequested)) {}

void SurfaceWindow::present(const Surface& frame, int zoom) {
    zoom = std::max(zoom, 1);
    std::lock_guard lock(m_mutex);
    if (m_shown.width() != frame.width() * zoom || m_shown.height() != frame.height() * zoom) {
        m_shown = Surface(frame.width() * zoom, frame.height() * zoom);
    }
    // Each output pixel takes its source by division: at zoom 2, column 5 comes from column 2.
    for (int y = 0; y < m_shown.height(); ++y) {
        const std::uint32_t* src = frame.row(y / zoom);
        std::uint32_t* out = m_shown.row(y);
        for (int x = 0; x < m_shown.width(); ++x) {
            out[x] = src[x / zoom] | 0xFF000000u;
        }
    }
}

void SurfaceWindow::presentFill(int width, int height, std::uint32_t rgb) {
    present(Surface(std::max(width, 0), std::max(height, 0), rgb), 1);
}

Surface SurfaceWindow::presentedPixels() {
    std::lock_guard lock(m_mutex);
    return m_shown;
}

bool SurfaceWindow::isWindowThread() const {
    return t_copying == this;
}

void SurfaceWindow::requestRepaint() {
    if (m_repaintRequested) {
        m_repaintRequested();
    }
}

// The mutex is recursive, so a task may itself call present or requestExit.
void SurfaceWindow::invokeAndWait(std::function<void()> task) {
    std::lock_guard lock(m_mutex);
    task();
}

void SurfaceWindow::invokeLater(std::function<void()> task) {
    invokeAndWait(std::move(task));
}

void SurfaceWindow::requestExit(int status) {
    std::lock_guard lock(m_mutex);
    m_exitStatus = status;
}

std::optional<int> SurfaceWindow::exitStatus() const {
    std::lock_guard lock(m_mutex);
    return m_exitStatus;
}

void SurfaceWindow::copyFrameTo(Surface& target, WindowListener& listener) {
    std::lock_guard lock(m_mutex);
    t_copying = this;
    listener.paint();
    t_copying = nullptr;
    // Copies the part both surfaces share; the rest of a larger target stays as it was.
    const int width = std::min(target.width(), m_shown.width());
    const int height = std::min(target.height(), m_shown.height());
    for (int y = 0; y < height; ++y) {
        std::memcpy(target.row(y), m_shown.row(y), static_cast<std::size_t>(width) * 4);
    }
}

} // namespace kxemu::platform
