// Probe MIDlets for frames: the pace of presented frames, and what the window shows.
#include "Report.h"
#include "host/MIDletRegistry.h"
#include "midp/lcdui.h"
#include "midp/midlet.h"

#include <cstdio>
#include <cstdlib>

using javax::microedition::lcdui::Canvas;
using javax::microedition::lcdui::Display;
using javax::microedition::lcdui::Graphics;
using javax::microedition::midlet::MIDlet;
using kxemu::Emulator;
using kxprobe::report;

namespace {

// A canvas filled with one colour.
class PlainCanvas : public Canvas {
public:
    void paint(std::shared_ptr<Graphics> g) override {
        g->setColor(0x204060);
        g->fillRect(0, 0, getWidth(), getHeight());
    }
};

// Paints eight frames from its own thread and reports when each repaint() returned.
class PacedFrames : public MIDlet {
protected:
    void startApp() override {
        auto canvas = std::make_shared<PlainCanvas>();
        std::make_shared<java::lang::Thread>([this, canvas] {
            for (int frame = 0; frame < 8; ++frame) {
                canvas->repaint();
                report("frame " + std::to_string(frame) + " at " +
                       std::to_string(kxprobe::steadyNanos()));
            }
            notifyDestroyed();
        })->start();
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// Every canvas pixel gets its own colour: red = x, green = y (low bytes), blue = their high
// bits. The test computes the same function.
class PatternCanvas : public Canvas {
public:
    void paint(std::shared_ptr<Graphics> g) override {
        for (jint y = 0; y < getHeight(); ++y) {
            for (jint x = 0; x < getWidth(); ++x) {
                g->setColor(((x & 0xFF) << 16) | ((y & 0xFF) << 8) | ((x >> 8) << 4) | (y >> 8));
                g->fillRect(x, y, 1, 1);
            }
        }
    }
};

// Writes the pixels the window shows to "window.argb": width, height (int32), then ARGB.
void dumpPresentedPixels() {
    const kxemu::platform::Surface pixels = Emulator::getEmulator()->emuPresentedPixels();
    std::FILE* file = std::fopen("window.argb", "wb");
    if (!file) {
        report("cannot write window.argb");
        return;
    }
    const std::int32_t size[2] = {pixels.width(), pixels.height()};
    std::fwrite(size, sizeof size, 1, file);
    std::fwrite(pixels.pixels(), 4, static_cast<std::size_t>(pixels.width()) * pixels.height(),
                file);
    std::fclose(file);
    report("window " + std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()));
}

// Paints the pattern once, dumps what the window shows and ends the run.
void paintPatternAndDump(MIDlet* midlet) {
    auto canvas = std::make_shared<PatternCanvas>();
    std::make_shared<java::lang::Thread>([midlet, canvas] {
        canvas->repaint();
        dumpPresentedPixels();
        midlet->notifyDestroyed();
    })->start();
}

// Leaves full screen for a window and shows the pattern at the zoom named by KX_E2E_ZOOM.
class ZoomProbe : public MIDlet {
protected:
    void startApp() override {
        Emulator::getEmulator()->setFullScreen(false);
        // The main loop carries out the switch before it runs this task.
        Display::getDisplay(this)->callSerially([this] {
            const char* zoom = std::getenv("KX_E2E_ZOOM");
            Emulator::canvasZoom = zoom ? std::atoi(zoom) : 1;
            Emulator::getEmulator()->resizeWindow();
            paintPatternAndDump(this);
        });
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// Shows the pattern in the start-up mode (full screen without saved settings).
class FullScreenProbe : public MIDlet {
protected:
    void startApp() override {
        report("full screen " + std::to_string(Emulator::getFullScreen()) + " zoom " +
               std::to_string(Emulator::canvasZoom));
        paintPatternAndDump(this);
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// Repaints the plain canvas from its own thread until the run ends, with the phone key scheme,
// whose I key simulates an incoming call.
class PhoneKeys : public MIDlet {
protected:
    void startApp() override {
        Emulator::emuUsePCKeyboard = false;
        auto canvas = std::make_shared<PlainCanvas>();
        std::make_shared<java::lang::Thread>([canvas] {
            for (;;) {
                canvas->repaint();
                java::lang::Thread::sleep(5);
            }
        })->start();
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// Repaints in a loop until the window closes; StuckLooper's destroyApp then never returns.
class Looper : public MIDlet {
public:
    explicit Looper(bool hangInDestroy = false) : m_hangInDestroy(hangInDestroy) {}

protected:
    void startApp() override {
        auto canvas = std::make_shared<PlainCanvas>();
        std::make_shared<java::lang::Thread>([canvas] {
            canvas->repaint();
            report("looping");
            for (;;) {
                canvas->repaint();
                java::lang::Thread::sleep(5);
            }
        })->start();
    }
    void pauseApp() override {}
    void destroyApp(bool unconditional) override {
        report(std::string("destroyApp(") + (unconditional ? "true" : "false") + ")");
        while (m_hangInDestroy) {
            java::lang::Thread::sleep(100);
        }
    }

private:
    const bool m_hangInDestroy;
};

class StuckLooper : public Looper {
public:
    StuckLooper() : Looper(true) {}
};

} // namespace

KX_MIDLET(PacedFrames);
KX_MIDLET(PhoneKeys);
KX_MIDLET(Looper);
KX_MIDLET(StuckLooper);
KX_MIDLET(ZoomProbe);
KX_MIDLET(FullScreenProbe);
