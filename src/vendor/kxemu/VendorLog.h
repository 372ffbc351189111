// The debug log as the makers' extension classes write to it, and the once-per-class trace
// that stands in for Java's class initialiser. The one place this layer reaches the log sink.
#pragma once

#include "java/lang.h"

#include <mutex>

namespace kxemu {

class VendorLog {
public:
    VendorLog() = delete;

    // "[EMU " + msg + "]" while the MIDlet runs with the debug log on.
    static void println(const java::lang::String& msg);
    // println("class Opened: " + name).
    static void printlnClassOpen(const java::lang::String& name);
};

// Traces "class Opened: " + the Java class name the first time the class is used, as the
// Java class's static initialiser ran once when the class was first touched. One per class,
// at namespace scope; touch() from every constructor and class-level operation.
class ClassOpenTrace {
public:
    constexpr explicit ClassOpenTrace(const char* javaName) : m_javaName(javaName) {}
    ClassOpenTrace(const ClassOpenTrace&) = delete;
    ClassOpenTrace& operator=(const ClassOpenTrace&) = delete;

    void touch() {
        std::call_once(m_once, [this] { VendorLog::printlnClassOpen(m_javaName); });
    }

private:
    const char* m_javaName;
    std::once_flag m_once;
};

} // namespace kxemu
