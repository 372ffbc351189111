/*
 * Provides the clocks and the single path for printed lines. One mutex covers both the sink and
 * the streams, so lines from different threads come out whole and the sink cannot be swapped
 * during a call.
 */
#include "java/lang/System.h"

#include <chrono>
#include <cstdio>
#include <mutex>

namespace java::lang {

namespace {

std::mutex g_outputMutex;
System::OutputSink g_sink;

} // namespace

void System::setOutputSink(OutputSink sink) {
    std::lock_guard lock(g_outputMutex);
    g_sink = std::move(sink);
}

void System::printLine(bool toStandardError, const std::string& line) {
    std::lock_guard lock(g_outputMutex);
    if (g_sink) {
        // Runs with the mutex held, so a sink must not call printLine or setOutputSink itself.
        g_sink(toStandardError, line);
        return;
    }
    std::FILE* stream = toStandardError ? stderr : stdout;
    std::fputs(line.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

jlong System::currentTimeMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

jlong System::nanoTime() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace java::lang
