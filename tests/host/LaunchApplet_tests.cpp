// The embedding entry point: the host draws into the embedding program's surface with the
// fixed start-up arguments, and the end of the MIDlet leaves the process running. Each run
// happens in a child process of its own (the host's state is process-wide).
#include "host/Emulator.h"
#include "host/LaunchApplet.h"
#include "host/MIDletRegistry.h"
#include "midp/lcdui.h"
#include "midp/midlet.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>

using javax::microedition::lcdui::Canvas;
using javax::microedition::lcdui::Graphics;
using kxemu::Emulator;

namespace {

class QuarnelCanvas : public Canvas {
public:
    void paint(std::shared_ptr<Graphics> g) override {
        g->setColor(0x336699);
        g->fillRect(0, 0, getWidth(), getHeight());
        g->setColor(0xFF0000);
        g->fillRect(getWidth() - 1, getHeight() - 1, 1, 1);
    }
};

// Paints three frames, then ends.
class Quarnel : public javax::microedition::midlet::MIDlet {
protected:
    void startApp() override {
        auto canvas = std::make_shared<QuarnelCanvas>();
        std::make_shared<java::lang::Thread>([this, canvas] {
            for (int i = 0; i < 3; ++i) {
                canvas->repaint();
            }
            notifyDestroyed();
        })->start();
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// The embedding program: copies a frame whenever the host asks for a repaint, until the
// MIDlet has stopped. Returns a description of what went wrong, or nothing.
std::string embedAndCheck() {
    std::mutex mutex;
    std::condition_variable changed;
    bool frameWaiting = false;
    kxemu::LaunchApplet applet([&] {
        std::lock_guard lock(mutex);
        frameWaiting = true;
        changed.notify_all();
    });
    applet.init();
    kxemu::platform::Surface target(480, 360, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int copies = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return frameWaiting; });
            frameWaiting = false;
        }
        applet.paint(target);
        ++copies;
        const bool ended = !Emulator::emuMIDletStarted && Emulator::emuForceExit;
        if (ended || std::chrono::steady_clock::now() > deadline) {
            break;
        }
    }
    if (target.pixels()[0] != 0xFF336699u) {
        return "first pixel " + std::to_string(target.pixels()[0]);
    }
    if (target.row(359)[479] != 0xFFFF0000u) {
        return "the frame is not 480x360 at zoom 1";
    }
    if (applet.exitStatus()) {
        return "the host asked to end the process";
    }
    return {};
}

} // namespace

KX_MIDLET(Quarnel);

TEST(LaunchAppletDeathTest, DrawsIntoTheEmbeddersSurfaceAndLeavesTheProcessRunning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string problem = embedAndCheck();
            if (!problem.empty()) {
                std::fprintf(stderr, "%s\n", problem.c_str());
                std::_Exit(1);
            }
            std::fprintf(stderr, "embedded run ended\n");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "embedded run ended");
}
