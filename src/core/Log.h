// The host's log: the debug log ("[EMU ...]" lines while the MIDlet runs with -debug) and the
// plain lines the host writes unconditionally, all through java::lang::System's one sink.
#pragma once

#include "java/lang.h"

namespace kxemu {

class Log {
public:
    // "[EMU " + msg + "]" on standard output while the MIDlet has started and -debug is on.
    static void println(const java::lang::String& msg);
    static void printlnClassOpen(const java::lang::String& name);
    // A plain line on standard output / standard error, whole even when threads race.
    static void printLine(const java::lang::String& line);
    static void printErrorLine(const java::lang::String& line);
    // Tests capture the host's output lines here; an empty function restores the streams.
    using OutputSink = java::lang::System::OutputSink;
    static void setOutputSink(OutputSink sink) {
        java::lang::System::setOutputSink(std::move(sink));
    }
};

} // namespace kxemu
