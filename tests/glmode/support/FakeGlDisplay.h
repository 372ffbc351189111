// A display layer without a desktop, for tests: it says what it was asked, in the same call
// log as the recording OpenGL table when one is in use ("display.update()" between the GL
// calls), and can be told to fail the creation of its context or to report window states.
#pragma once

#include "platform/gl/private/RecordingGl.h"
#include "platform/window/GlDisplay.h"

#include <string>
#include <vector>

namespace kxtest {

class FakeGlDisplay final : public kxemu::platform::GlDisplay {
public:
    // What create() does: succeed (the caller makes its own context current) or fail.
    bool createFails = false;
    bool closeRequested = false;
    bool visible = true;
    bool dirty = false;
    bool grabbed = false;
    // Message boxes shown, as "title: text"; grab changes as "grab on" / "grab off".
    std::vector<std::string> events;

    // `recorder`: where the display's calls join the OpenGL calls (may be null).
    explicit FakeGlDisplay(kxemu::platform::gl::RecordingGl* recorder = nullptr)
        : m_recorder(recorder) {}

    void setDisplayMode(int width, int height) override {
        m_width = width;
        m_height = height;
        note("display.setDisplayMode(" + std::to_string(width) + ", " + std::to_string(height) +
             ")");
    }
    int displayWidth() const override { return m_width; }
    int displayHeight() const override { return m_height; }
    void setVSyncEnabled(bool enabled) override {
        note(std::string("display.setVSyncEnabled(") + (enabled ? "true" : "false") + ")");
    }
    bool create(std::string& error) override {
        note("display.create()");
        if (createFails) {
            error = "no OpenGL context (simulated)";
            return false;
        }
        m_created = true;
        return true;
    }
    void destroy() override {
        note("display.destroy()");
        m_created = false;
    }
    bool isCreated() const override { return m_created; }
    void update() override { note("display.update()"); }
    bool isCloseRequested() const override { return closeRequested; }
    bool isVisible() const override { return visible; }
    bool isDirty() const override { return dirty; }
    void setFullscreen(bool fullscreen) override {
        note(std::string("display.setFullscreen(") + (fullscreen ? "true" : "false") + ")");
    }
    bool isGrabbed() const override { return grabbed; }
    void setGrabbed(bool on) override {
        grabbed = on;
        events.push_back(on ? "grab on" : "grab off");
    }
    void showMessageBox(const std::string& title, const std::string& text) override {
        events.push_back(title + ": " + text);
    }

private:
    kxemu::platform::gl::RecordingGl* m_recorder;
    int m_width = 0;
    int m_height = 0;
    bool m_created = false;

    void note(std::string call) {
        if (m_recorder) {
            m_recorder->record(std::move(call));
        }
    }
};

} // namespace kxtest
