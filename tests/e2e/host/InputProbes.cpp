// Probe MIDlets for input: canvases that report every key, pointer, wheel and visibility call
// they receive, while a thread of their own keeps presenting frames (the -input script and
// -screenshots count those frames). Each starts windowed at the zoom named by KX_E2E_ZOOM.
#include "Report.h"
#include "host/MIDletRegistry.h"
#include "midp/lcdui.h"
#include "midp/midlet.h"
#include "midp/rms.h"
#include "vendor/kxemu/DesktopGameCanvas.h"

#include <cstdlib>

using javax::microedition::lcdui::Canvas;
using javax::microedition::lcdui::Display;
using javax::microedition::lcdui::Graphics;
using javax::microedition::midlet::MIDlet;
using kxemu::Emulator;
using kxprobe::report;

namespace {

std::string xy(jint x, jint y) {
    return std::to_string(x) + " " + std::to_string(y);
}

// Fills the screen with a colour that changes with every key press, so screenshots tell the
// presses apart: 0x101010 times the number of presses so far.
void paintPressCount(Graphics& g, jint width, jint height, int presses) {
    g.setColor((presses & 0xF) * 0x101010);
    g.fillRect(0, 0, width, height);
}

class ReportingCanvas : public Canvas {
public:
    void paint(std::shared_ptr<Graphics> g) override {
        paintPressCount(*g, getWidth(), getHeight(), m_presses);
    }
    void keyPressed(jint code) override {
        ++m_presses;
        report("keyPressed " + std::to_string(code));
    }
    void keyReleased(jint code) override { report("keyReleased " + std::to_string(code)); }
    void pointerPressed(jint x, jint y) override { report("pointerPressed " + xy(x, y)); }
    void pointerReleased(jint x, jint y) override { report("pointerReleased " + xy(x, y)); }
    void pointerDragged(jint x, jint y) override { report("pointerDragged " + xy(x, y)); }
    void showNotify() override { report("showNotify"); }
    void hideNotify() override { report("hideNotify"); }

private:
    std::atomic<int> m_presses{0};
};

class ReportingDesktopCanvas : public kxemu::DesktopGameCanvas {
public:
    ReportingDesktopCanvas() : DesktopGameCanvas(false) {}
    void mouseButtonPressed(jint, jint, jint) override { report("mouseButtonPressed"); }
    void mouseButtonReleased(jint, jint, jint) override { report("mouseButtonReleased"); }
    void mouseDragged(jint, jint) override { report("mouseDragged"); }
    void mouseMoved(jint, jint) override { report("mouseMoved"); }
    void pointerPressed(jint x, jint y) override { report("pointerPressed " + xy(x, y)); }
    void pointerReleased(jint x, jint y) override { report("pointerReleased " + xy(x, y)); }
    void pointerPressed(jint x, jint y, bool right) override {
        report("desktopPressed " + xy(x, y) + (right ? " right" : " left"));
    }
    void pointerReleased(jint x, jint y, bool right) override {
        report("desktopReleased " + xy(x, y) + (right ? " right" : " left"));
    }
    void pointerDragged(jint x, jint y) override { report("pointerDragged " + xy(x, y)); }
    void wheelScrolled(jint x, jint y, bool up) override {
        report("wheelScrolled " + xy(x, y) + (up ? " up" : " down"));
    }
};

// Leaves full screen, sets the zoom, then presents frames until the run ends; reports the
// zoom whenever it changes.
template <class CanvasType> class InputProbeBase : public MIDlet {
protected:
    void startApp() override {
        auto canvas = std::make_shared<CanvasType>();
        Emulator::getEmulator()->setFullScreen(false);
        Display::getDisplay(this)->callSerially([canvas] {
            const char* zoom = std::getenv("KX_E2E_ZOOM");
            Emulator::canvasZoom = zoom ? std::atoi(zoom) : 1;
            Emulator::getEmulator()->resizeWindow();
            report("ready");
            std::make_shared<java::lang::Thread>([canvas] {
                jint shownZoom = 0;
                for (;;) {
                    if (Emulator::canvasZoom != shownZoom) {
                        shownZoom = Emulator::canvasZoom;
                        report("zoom " + std::to_string(shownZoom));
                    }
                    canvas->repaint();
                    java::lang::Thread::sleep(2);
                }
            })->start();
        });
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

class InputProbe : public InputProbeBase<ReportingCanvas> {};
class DesktopInputProbe : public InputProbeBase<ReportingDesktopCanvas> {};

// The phone scheme: the keyboard as a phone keypad with developer controls.
class PhoneInputProbe : public InputProbeBase<ReportingCanvas> {
protected:
    void startApp() override {
        Emulator::emuUsePCKeyboard = false;
        InputProbeBase::startApp();
    }
};

// Writes the settings record with the byte named by KX_E2E_SETTINGS_BYTE and ends.
class SettingsWriter : public MIDlet {
protected:
    void startApp() override {
        using javax::microedition::rms::RecordStore;
        const char* value = std::getenv("KX_E2E_SETTINGS_BYTE");
        java::lang::Array<jbyte> record{static_cast<jbyte>(value ? std::atoi(value) : 0)};
        auto store = RecordStore::openRecordStore(Emulator::RECORD_STORE_NAME_SETTINGS, true);
        if (store->getNumRecords() > 0) {
            store->setRecord(1, record, 0, 1);
        } else {
            store->addRecord(record, 0, 1);
        }
        report("settings written");
        // A notifyDestroyed during startApp would be forgotten.
        Display::getDisplay(this)->callSerially([this] { notifyDestroyed(); });
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

} // namespace

KX_MIDLET(InputProbe);
KX_MIDLET(DesktopInputProbe);
KX_MIDLET(PhoneInputProbe);
KX_MIDLET(SettingsWriter);
