// The host's log lines.
#include "core/Log.h"

#include "core/EmulatorState.h"

namespace kxemu {

void Log::printLine(const java::lang::String& line) {
    java::lang::System::printLine(false, line.toStdString());
}

void Log::printErrorLine(const java::lang::String& line) {
    java::lang::System::printLine(true, line.toStdString());
}

void Log::println(const java::lang::String& msg) {
    // With either flag off the message is dropped, not kept for later. printlnClassOpen passes
    // through this same test, while the host's plain lines go straight to printLine or
    // printErrorLine.
    if (EmulatorState::emuMIDletStarted && EmulatorState::emuShowDebugInfo) {
        printLine("[EMU " + msg + "]");
    }
}

void Log::printlnClassOpen(const java::lang::String& name) {
    println("class Opened: " + name);
}

} // namespace kxemu
