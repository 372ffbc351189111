// javax.microedition.lcdui.Display: the MIDlet's display. Every getDisplay call gives a new,
// interchangeable object; the screen is always the current Canvas, so setCurrent does nothing.
#pragma once

#include "java/lang.h"

#include <functional>
#include <memory>

namespace javax::microedition::midlet {
class MIDlet;
} // namespace javax::microedition::midlet

namespace javax::microedition::lcdui {

class Displayable;

class Display {
public:
    static std::shared_ptr<Display> getDisplay(const std::shared_ptr<midlet::MIDlet>& midlet);
    static std::shared_ptr<Display> getDisplay(midlet::MIDlet* midlet);

    // Queues `r` to run once on the emulator thread, replacing a task that has not run yet.
    void callSerially(std::shared_ptr<java::lang::Runnable> r);
    // The same for a plain callable.
    void callSerially(std::function<void()> task);

    void setCurrent(const std::shared_ptr<Displayable>&) {}
    std::shared_ptr<Displayable> getCurrent() const { return nullptr; }
    bool isColor() const { return true; }
    jint numColors() const { return 65536; }
    jint numAlphaLevels() const { return 1; }
    jint getColor(jint) const { return 0; }
    jint getBorderStyle(bool) const { return 0; }
    jint getBestImageWidth(jint) const { return 0; }
    jint getBestImageHeight(jint) const { return 0; }
    bool flashBacklight(jint) { return false; }
    bool vibrate(jint) { return false; }
};

} // namespace javax::microedition::lcdui
