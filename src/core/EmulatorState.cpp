// Resetting the shared state to its start-of-process values.
#include "core/EmulatorState.h"

namespace kxemu {

// These values repeat the initialisers in the header, so a changed default or a new field has to
// be entered in both places. The fields are reset one by one, not as a single step, and the two
// strings are unguarded, so no other thread should be using them meanwhile.
void EmulatorState::emuResetState() {
    canvasWidth = 800;
    canvasHeight = 600;
    canvasZoom = 1;
    keypadUp = -1;
    keypadDown = -2;
    keypadLeft = -3;
    keypadRight = -4;
    keypadOk = -5;
    leftSoftkey = -6;
    rightSoftkey = -7;
    emuMaxFPS = -1;
    lastMouseX = 0;
    lastMouseY = 0;
    emuHandsetFont = java::lang::String();
    emuKeyMap = "Generic";
    for (std::atomic<bool>* flag :
         {&emuMIDletStarted, &emuForceExit, &emuCloseMIDletRequest, &emuPaintRunning, &emuMakePaint,
          &emuMIDletPaused, &emuRunOneTick, &emuMakeScreenShot, &emuEraseScreenRequest,
          &emuPauseEventRunning, &emuFullScreenEnabled, &F11pressed, &emuCanvasRotated,
          &emuAlwaysOnTop, &emuShowDebugInfo, &emuHeadless, &emuEmbedded}) {
        *flag = false;
    }
    emuUsePCKeyboard = true;
    emuHasPointerEvents = true;
    emuMaxFrames = 0;
    // Also forgets a canvas that was constructed but not yet owned.
    canvas.set(nullptr);
    emuSerially.set(nullptr);
    MIDletThread.set(nullptr);
    doubleBufferImg.set(nullptr);
    doubleBufferGfx.set(nullptr);
}

} // namespace kxemu
