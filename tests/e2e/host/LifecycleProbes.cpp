// Probe MIDlets for the lifecycle: start failures, notifyDestroyed, callSerially, the
// settings Launch stored.
#include "Report.h"
#include "host/MIDletRegistry.h"
#include "midp/lcdui.h"
#include "midp/midlet.h"

using javax::microedition::lcdui::Display;
using javax::microedition::midlet::MIDlet;
using kxprobe::report;

namespace {

// Ends the run from the main loop once it runs.
class Velloq : public MIDlet {
protected:
    void startApp() override {
        report("Velloq started");
        Display::getDisplay(this)->callSerially([this] { notifyDestroyed(); });
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// A registered class that is not a MIDlet.
class NotAMIDlet {
public:
    NotAMIDlet() { report("NotAMIDlet constructed"); }
};

class ThrowingStart : public MIDlet {
protected:
    void startApp() override { throw java::lang::RuntimeException("startApp failed on purpose"); }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// notifyDestroyed inside startApp is forgotten; the one a moment later ends the run.
class DestroyDuringStart : public MIDlet {
protected:
    void startApp() override {
        notifyDestroyed();
        report("notifyDestroyed during startApp");
        std::make_shared<java::lang::Thread>([this] {
            java::lang::Thread::sleep(150);
            report("still running after startApp");
            report("notifyDestroyed at " + std::to_string(kxprobe::steadyNanos()));
            notifyDestroyed();
        })->start();
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// Two tasks queued before the loop runs, and two more queued from inside a task: only the
// second of each pair may run.
class SeriallyTwice : public MIDlet {
protected:
    void startApp() override {
        auto display = Display::getDisplay(this);
        display->callSerially([] { report("task A ran"); });
        display->callSerially([this, display] {
            report("task B ran");
            display->callSerially([] { report("task C ran"); });
            display->callSerially([this] {
                report("task D ran");
                notifyDestroyed();
            });
        });
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// Reports the settings Launch stored and what Canvas makes of them.
class ConfigCanvas : public javax::microedition::lcdui::Canvas {
public:
    void paint(std::shared_ptr<javax::microedition::lcdui::Graphics>) override {}
};

class ConfigProbe : public MIDlet {
protected:
    void startApp() override {
        using kxemu::Emulator;
        report("keypad " + std::to_string(Emulator::keypadUp) + " " +
               std::to_string(Emulator::keypadDown) + " " + std::to_string(Emulator::keypadLeft) +
               " " + std::to_string(Emulator::keypadRight) + " " +
               std::to_string(Emulator::keypadOk));
        report("softkeys " + std::to_string(Emulator::leftSoftkey) + " " +
               std::to_string(Emulator::rightSoftkey));
        report("maxFPS " + std::to_string(Emulator::emuMaxFPS));
        report("debug " + std::to_string(Emulator::emuShowDebugInfo.load()));
        report("keymap " + Emulator::emuKeyMap.toStdString());
        report("pcKeyboard " + std::to_string(Emulator::emuUsePCKeyboard.load()));
        auto canvas = std::make_shared<ConfigCanvas>();
        for (jint code : {-59, -1, -5, 53}) {
            report("gameAction " + std::to_string(code) + " " +
                   std::to_string(canvas->getGameAction(code)));
        }
        Display::getDisplay(this)->callSerially([this] { notifyDestroyed(); });
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

} // namespace

KX_MIDLET(Velloq);
KX_MIDLET(NotAMIDlet);
KX_MIDLET(ThrowingStart);
KX_MIDLET(DestroyDuringStart);
KX_MIDLET(SeriallyTwice);
KX_MIDLET(ConfigProbe);
