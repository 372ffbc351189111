// The once-per-class trace that stands in for Java's class initialiser: "class Opened: " + the
// Java class name in the debug log the first time a makers' extension class is used.
#pragma once

#include "core/Log.h"
#include "java/lang.h"

#include <mutex>

namespace kxemu {

// Traces "class Opened: " + the Java class name the first time the class is used, as the
// Java class's static initialiser ran once when the class was first touched. One per class,
// at namespace scope; touch() from every constructor and class-level operation.
class ClassOpenTrace {
public:
    constexpr explicit ClassOpenTrace(const char* javaName) : m_javaName(javaName) {}
    ClassOpenTrace(const ClassOpenTrace&) = delete;
    ClassOpenTrace& operator=(const ClassOpenTrace&) = delete;

    void touch() {
        std::call_once(m_once, [this] { Log::printlnClassOpen(m_javaName); });
    }

private:
    const char* m_javaName;
    std::once_flag m_once;
};

} // namespace kxemu
