// The program's entry point: prints the banner, scans the options into the host's settings,
// picks a handset font, prints the configuration, builds the screen buffer and the window and
// starts the MIDlet named by -MIDletClass or by the manifest.
#pragma once

#include "java/lang.h"
#include "platform/window/Window.h"

#include <exception>
#include <memory>

namespace kxemu {

class Emulator;

class Launch {
public:
    // Runs the whole program on the calling thread (which becomes the window thread) and
    // ends the process with the run's status.
    [[noreturn]] static void main(int argc, char* argv[]);

    // The start-up work; returns once the emulator thread runs.
    explicit Launch(const java::lang::Array<java::lang::String>& args);
    // The same on a given window (an embedding program's surface).
    Launch(const java::lang::Array<java::lang::String>& args,
           std::unique_ptr<platform::Window> window);
    ~Launch();
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // The MIDlet class named by the manifest's "MIDlet-1:" attribute (name, icon, class),
    // or null after saying on standard error what is wrong with it.
    static java::lang::String manifestClassName(const java::lang::String& manifest);

    // False when start-up failed (a message was printed); the process should end with
    // status 1.
    bool started() const { return m_started; }

    // Ends the process with `status` once standard output and error are flushed, without
    // unwinding the game's threads that still run.
    [[noreturn]] static void exitProcess(int status);

private:
    [[noreturn]] static void exitWithFailure(const std::exception& error);

    // Passed to setupWindow; the desktop host ignores it.
    bool PC_FULLCREEN = false;
    bool m_openGLRequested = false;
    bool m_started = false;
    java::lang::String m_className;
    java::lang::String m_inputScriptPath;
    java::lang::String m_screenshotFrames;
    std::unique_ptr<Emulator> m_emulator;

    static void printBanner();
    // False when an option of the host's automation (-frames, -input) is unusable; a
    // message says which.
    bool scanOptions(const java::lang::Array<java::lang::String>& args);
    static void chooseHandsetFont();
    static void printConfiguration();
    bool buildScreenAndWindow();
    java::lang::String classToLaunch() const;
};

} // namespace kxemu
