// The host's output: the debug log and the plain lines it writes to standard output and error.
#include "host/Emulator.h"

#include <cstdio>
#include <mutex>

namespace kxemu {

namespace {

// Guards the sink and the streams alike, so lines from several threads never mix.
std::mutex g_outputMutex;
Emulator::OutputSink g_sink;

void writeLine(bool toStandardError, const std::string& line) {
    std::lock_guard lock(g_outputMutex);
    if (g_sink) {
        // The sink runs with the mutex held, so it must not print through these methods itself:
        // the mutex is not recursive.
        g_sink(toStandardError, line);
        return;
    }
    std::FILE* stream = toStandardError ? stderr : stdout;
    std::fputs(line.c_str(), stream);
    std::fputc('\n', stream);
    // Flushed per line, so that output sent to a pipe or file appears at once.
    std::fflush(stream);
}

} // namespace

// An empty sink brings the standard streams back.
void Emulator::setOutputSink(OutputSink sink) {
    std::lock_guard lock(g_outputMutex);
    g_sink = std::move(sink);
}

void Emulator::printLine(const java::lang::String& line) {
    writeLine(false, line.toStdString());
}

void Emulator::printErrorLine(const java::lang::String& line) {
    writeLine(true, line.toStdString());
}

void Emulator::println(const java::lang::String& msg) {
    // Silent until the MIDlet has started; printLine has no such condition.
    if (emuMIDletStarted && emuShowDebugInfo) {
        printLine("[EMU " + msg + "]");
    }
}

void Emulator::printlnClassOpen(const java::lang::String& name) {
    println("class Opened: " + name);
}

} // namespace kxemu
