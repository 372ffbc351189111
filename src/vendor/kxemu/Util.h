// com.derazodu.Util: lets the game ask for full screen. setFullscreen rebuilds the window on a
// thread of its own; as the desktop host keeps its current mode on a rebuild, switching modes
// goes through Emulator::setFullScreen.
#pragma once

#include "java/lang.h"

namespace com::derazodu {

class Util : public java::lang::Runnable {
public:
    explicit Util(bool fullScreen) : fullScreen(fullScreen) {}

    static bool getFullscreen();
    // Returns at once; the rebuild runs on a new thread.
    static void setFullscreen(bool fs);

    void run() override;

private:
    bool fullScreen = false;
};

} // namespace com::derazodu
