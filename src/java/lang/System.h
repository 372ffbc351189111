// java.lang.System: the clock, array copying, and the process's one output sink: every line
// the host, its log and the Java classes print goes through printLine, so tests can capture it.
#pragma once

#include "java/lang/Array.h"

#include <algorithm>
#include <functional>
#include <string>

namespace java::lang {

class System {
public:
    // Wall-clock milliseconds since 1970-01-01 UTC.
    static jlong currentTimeMillis();
    // A monotonic clock in nanoseconds, for measuring intervals.
    static jlong nanoTime();
    // Nothing to collect: references are counted.
    static void gc() {}

    // One whole line on standard output or standard error, flushed, never interleaved with
    // another thread's line.
    static void printLine(bool toStandardError, const std::string& line);
    // Tests capture the output lines here; an empty function restores the streams.
    using OutputSink = std::function<void(bool toStandardError, const std::string& line)>;
    static void setOutputSink(OutputSink sink);

    // Java's System.arraycopy, overlapping ranges included.
    template <class T>
    static void arraycopy(const Array<T>& src, jint srcPos, const Array<T>& dst, jint dstPos,
                          jint length) {
        if (src.isNull() || dst.isNull()) {
            throw NullPointerException("arraycopy: null array");
        }
        if (srcPos < 0 || dstPos < 0 || length < 0 || srcPos > src.length() - length ||
            dstPos > dst.length() - length) {
            throw ArrayIndexOutOfBoundsException(
                "arraycopy: last source index " + String::valueOf(jlong(srcPos) + length) +
                " out of bounds for length " + String::valueOf(src.length()));
        }
        T* from = src.data() + srcPos;
        T* to = dst.data() + dstPos;
        if (from < to) {
            // Overlapping ranges of one array copy as if through a temporary, as in Java.
            std::copy_backward(from, from + length, to + length);
        } else {
            std::copy(from, from + length, to);
        }
    }
};

} // namespace java::lang
