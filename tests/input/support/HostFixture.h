// A host on a recording window that also records cursors, with the shared state reset and the
// host's output captured.
#pragma once

#include "host/Emulator.h"
#include "host/support/RecordingWindow.h"
#include "midp/lcdui.h"

#include <gtest/gtest.h>

namespace kxtest {

// A cursor that remembers what it was made from.
struct RecordedCursor : kxemu::platform::Cursor {
    std::string what;
    int hotX = 0;
    int hotY = 0;
    kxemu::platform::Surface picture;
};

class CursorWindow : public RecordingWindow {
public:
    struct Cursors {
        std::vector<std::shared_ptr<kxemu::platform::Cursor>> set;
    };
    CursorWindow(Log& log, Cursors& cursors) : RecordingWindow(log), m_cursors(cursors) {}
    std::shared_ptr<kxemu::platform::Cursor> createCursor(const kxemu::platform::Surface& picture,
                                                          int hotX, int hotY) override {
        auto cursor = std::make_shared<RecordedCursor>();
        cursor->what = "custom";
        cursor->hotX = hotX;
        cursor->hotY = hotY;
        cursor->picture = picture;
        return cursor;
    }
    std::shared_ptr<kxemu::platform::Cursor> defaultCursor() override {
        auto cursor = std::make_shared<RecordedCursor>();
        cursor->what = "default";
        return cursor;
    }
    void setCursor(const std::shared_ptr<kxemu::platform::Cursor>& cursor) override {
        m_cursors.set.push_back(cursor);
    }

private:
    Cursors& m_cursors;
};

class HostFixture : public testing::Test {
protected:
    RecordingWindow::Log window;
    CursorWindow::Cursors cursors;
    std::unique_ptr<kxemu::Emulator> emulator;
    std::vector<std::string> output;

    void SetUp() override {
        using kxemu::Emulator;
        Emulator::emuResetState();
        Emulator::canvasWidth = 240;
        Emulator::canvasHeight = 320;
        Emulator::setOutputSink([this](bool, const std::string& line) { output.push_back(line); });
        emulator = std::make_unique<Emulator>(std::make_unique<CursorWindow>(window, cursors));
        // After the constructor, which turns the debug log off.
        Emulator::emuShowDebugInfo = true;
        // A saved windowed preference, so that emuInit keeps the window as the test sets it.
        Emulator::saveSettings();
    }
    void TearDown() override {
        emulator.reset();
        kxemu::Emulator::setOutputSink({});
        kxemu::Emulator::emuResetState();
    }
    bool printed(const std::string& line) const {
        return std::find(output.begin(), output.end(), line) != output.end();
    }
};

} // namespace kxtest
