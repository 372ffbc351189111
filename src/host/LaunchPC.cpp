/*
 * Starts the game on the desktop with fixed settings and ends the process with the window loop's
 * status, 1 when set-up fails or -2 when there is no main class. The settings are in place before
 * emuInit() and setupWindow() run.
 */
#include "host/LaunchPC.h"

#include "host/Emulator.h"
#include "host/GameInfo.h"
#include "host/Launch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kxemu {

void LaunchPC::main(int argc, char* argv[]) {
    Emulator emulator;
    Emulator::canvasWidth = 800;
    Emulator::canvasHeight = 600;
    Emulator::canvasZoom = 1;
    Emulator::emuShowDebugInfo = false;
    Emulator::emuUsePCKeyboard = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-headless") == 0) {
            Emulator::emuHeadless = true;
        } else if (std::strcmp(argv[i], "-frames") == 0 && i + 1 < argc) {
            // Text that is not a number and negative values both become 0; a final -frames without
            // a value is ignored.
            Emulator::emuMaxFrames = std::max(std::atoi(argv[++i]), 0);
        }
    }
    try {
        emulator.emuInit();
        emulator.setupWindow(false);
    } catch (const java::lang::IllegalStateException& error) {
        Emulator::printErrorLine("KorvexEmu: " + error.getMessage() +
                                 ". Without a display, run with -headless.");
        Launch::exitProcess(1);
    }
    if (GameInfo::mainClass() == nullptr) {
        Emulator::printErrorLine("KorvexEmu: the game names no main class (KX_GAME_INFO).");
        Launch::exitProcess(-2);
    }
    emulator.emuStart(GameInfo::mainClass());
    Launch::exitProcess(emulator.emuRunWindowLoop());
}

} // namespace kxemu
