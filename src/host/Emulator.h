// The host: the window showing the phone screen, the screen buffer every MIDP drawing ends in,
// the emulator thread that starts the MIDlet and runs the main loop, the frame hand-over to the
// window, and the shared state every API class reads (canvas size, key codes, flags).
//
// Process-wide state is static, as the API classes expect; it is reached from the game's
// threads, the emulator thread and the window thread, so every field that changes after
// start-up is atomic or guarded.
#pragma once

#include "host/SharedRef.h"
#include "java/lang.h"
#include "platform/raster/Surface.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace javax::microedition::lcdui {
class Canvas;
class Graphics;
class Image;
} // namespace javax::microedition::lcdui

namespace kxemu {

class Emulator {
public:
    // ---- Shared state -------------------------------------------------------------------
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

    // The current phone screen: every Canvas constructor stores itself here.
    static inline SharedRef<javax::microedition::lcdui::Canvas> canvas;
    // The single pending Display.callSerially task.
    static inline SharedRef<java::lang::Runnable> emuSerially;
    // The thread that last called makeMIDletRepaint.
    static inline SharedRef<java::lang::Thread> MIDletThread;
    // The screen buffer and its Graphics (made by emuInit).
    static inline SharedRef<javax::microedition::lcdui::Image> doubleBufferImg;
    static inline SharedRef<javax::microedition::lcdui::Graphics> doubleBufferGfx;

    static constexpr const char* ACCESSIBILITY_DEFAULT_CURSOR_NAME = "Game Pointer";
    static constexpr const char* RECORD_STORE_NAME_SETTINGS = "emu_settings";
    static constexpr jint EMULATOR_SETTING_ITEM_COUNT = 1;
    static constexpr jint RECORD_INDEX_SETTINGS = 1;
    static constexpr jint RECORD_ITEM_SETTING_INDEX_FULL_SCREEN = 0;
    static constexpr jbyte BYTE_TRUE = 1;
    static constexpr jbyte BYTE_FALSE = 0;
    static constexpr jint CURSOR_HOT_SPOT_TOP_LEFT_X = 0;
    static constexpr jint CURSOR_HOT_SPOT_TOP_LEFT_Y = 0;

    // ---- Debug log ----------------------------------------------------------------------
    // "[EMU " + msg + "]" on standard output while the MIDlet has started and -debug is on.
    static void println(const java::lang::String& msg);
    static void printlnClassOpen(const java::lang::String& name);
    // A plain line on standard output / standard error, whole even when threads race.
    static void printLine(const java::lang::String& line);
    static void printErrorLine(const java::lang::String& line);
    // Tests capture the host's output lines here; an empty function restores the streams.
    using OutputSink = std::function<void(bool toStandardError, const std::string& line)>;
    static void setOutputSink(OutputSink sink);

    // ---- Resources and files ------------------------------------------------------------
    // The complete packaged resource `name`; throws IOException
    // "Couldn't find file <name> from filesystem or classpath." when missing.
    static java::lang::Array<jbyte> loadResource(const java::lang::String& name);
    // A file of that path in the working directory if there is one, else the resource; null
    // (after "Error leyendo: " + name) when neither can be read.
    static java::lang::Array<jbyte> loadFile(const java::lang::String& name);
    // Creates or replaces `path` with `data`; "Error Grabando: " + path on failure.
    static void saveFile(const java::lang::String& path, const java::lang::Array<jbyte>& data);
    // Recolours the first palette entries near `from[0]` to `to[0]` in a PNG, in place, and
    // fixes the palette chunk's CRC. Returns `png`.
    // changePal, then decodes the picture (the host's PNG decoder, else the platform picture
    // decoder); null after "Error leyendo data Imagen" when nothing decodes.
    static std::shared_ptr<platform::Surface> loadImage(const java::lang::Array<jbyte>& data,
                                                        const java::lang::Array<jint>& from,
                                                        const java::lang::Array<jint>& to);
    static java::lang::Array<jbyte> changePal(const java::lang::Array<jbyte>& png,
                                              const java::lang::Array<jint>& from,
                                              const java::lang::Array<jint>& to);
};

} // namespace kxemu
