// The process-wide state every API class reads: canvas size, key codes, the emu* flags, the
// current canvas, the screen buffer. It lives below the API so the API never reaches up into
// the window host; Emulator derives from it, so `Emulator::canvasWidth` names the same field.
//
// Reached from the game's threads, the emulator thread and the window thread: every field that
// changes after start-up is atomic or guarded.
#pragma once

#include "core/CanvasSlot.h"
#include "core/SharedRef.h"
#include "java/lang.h"

#include <atomic>

namespace javax::microedition::lcdui {
class Graphics;
class Image;
} // namespace javax::microedition::lcdui

namespace kxemu {

class EmulatorState {
public:
    static inline std::atomic<jint> canvasWidth{800};
    static inline std::atomic<jint> canvasHeight{600};
    static inline std::atomic<jint> canvasZoom{1};
    static inline std::atomic<jint> keypadUp{-1};
    static inline std::atomic<jint> keypadDown{-2};
    static inline std::atomic<jint> keypadLeft{-3};
    static inline std::atomic<jint> keypadRight{-4};
    static inline std::atomic<jint> keypadOk{-5};
    static inline std::atomic<jint> leftSoftkey{-6};
    static inline std::atomic<jint> rightSoftkey{-7};
    static inline std::atomic<jint> emuMaxFPS{-1};
    static inline std::atomic<jint> lastMouseX{0};
    static inline std::atomic<jint> lastMouseY{0};
    // Set during start-up, before other threads exist.
    static inline java::lang::String emuHandsetFont;
    static inline java::lang::String emuKeyMap{"Generic"};

    static inline std::atomic<bool> emuMIDletStarted{false};
    static inline std::atomic<bool> emuForceExit{false};
    static inline std::atomic<bool> emuCloseMIDletRequest{false};
    static inline std::atomic<bool> emuPaintRunning{false};
    static inline std::atomic<bool> emuMakePaint{false};
    static inline std::atomic<bool> emuMIDletPaused{false};
    static inline std::atomic<bool> emuRunOneTick{false};
    static inline std::atomic<bool> emuMakeScreenShot{false};
    static inline std::atomic<bool> emuEraseScreenRequest{false};
    static inline std::atomic<bool> emuPauseEventRunning{false};
    static inline std::atomic<bool> emuFullScreenEnabled{false};
    static inline std::atomic<bool> F11pressed{false};
    static inline std::atomic<bool> emuCanvasRotated{false};
    static inline std::atomic<bool> emuAlwaysOnTop{false};
    static inline std::atomic<bool> emuShowDebugInfo{false};
    static inline std::atomic<bool> emuUsePCKeyboard{true};
    static inline std::atomic<bool> emuHasPointerEvents{true};
    // Automation: -headless (no visible window) and -frames N (end after N presented frames,
    // 0 = never).
    static inline std::atomic<bool> emuHeadless{false};
    static inline std::atomic<jint> emuMaxFrames{0};
    // While a browser-style embedding (LaunchApplet) runs the host: no font files are read.
    static inline std::atomic<bool> emuEmbedded{false};

    // The current phone screen: every Canvas constructor stores itself here.
    static inline CanvasSlot canvas;
    // The single pending Display.callSerially task.
    static inline SharedRef<java::lang::Runnable> emuSerially;
    // The thread that last called makeMIDletRepaint.
    static inline SharedRef<java::lang::Thread> MIDletThread;
    // The screen buffer and its Graphics (made by emuInit).
    static inline SharedRef<javax::microedition::lcdui::Image> doubleBufferImg;
    static inline SharedRef<javax::microedition::lcdui::Graphics> doubleBufferGfx;

    // Every field above back to its value at process start, for tests that run one host after
    // another in one process.
    static void emuResetState();
};

} // namespace kxemu
