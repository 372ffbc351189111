// The java.lang exception hierarchy that ported code throws and catches. Each type keeps its
// Java class name for printed traces.
#pragma once

#include "java/lang/Throwable.h"

// Declares an exception class `Name` deriving from `Base` whose Java name is `JavaName`.
#define KX_JAVA_THROWABLE(Name, Base, JavaName)                                                    \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        Name() = default;                                                                          \
        explicit Name(::java::lang::String message) : Base(std::move(message)) {}                  \
        const char* getClassName() const noexcept override { return JavaName; }                    \
    }

namespace java::lang {

// Base of what ordinary handlers catch. Each class must follow its base here, because the macro
// derives from a complete type, and a catch of any base by reference also takes everything
// declared beneath it.
KX_JAVA_THROWABLE(Exception, Throwable, "java.lang.Exception");
// A branch beside Exception, so a handler for Exception lets InternalError and OutOfMemoryError
// pass.
KX_JAVA_THROWABLE(Error, Throwable, "java.lang.Error");
KX_JAVA_THROWABLE(InternalError, Error, "java.lang.InternalError");
KX_JAVA_THROWABLE(OutOfMemoryError, Error, "java.lang.OutOfMemoryError");
KX_JAVA_THROWABLE(RuntimeException, Exception, "java.lang.RuntimeException");
// Sits directly under Exception, as do the next two, so a handler for RuntimeException does not
// take it.
KX_JAVA_THROWABLE(InterruptedException, Exception, "java.lang.InterruptedException");
KX_JAVA_THROWABLE(ClassNotFoundException, Exception, "java.lang.ClassNotFoundException");
KX_JAVA_THROWABLE(InstantiationException, Exception, "java.lang.InstantiationException");
KX_JAVA_THROWABLE(IllegalArgumentException, RuntimeException, "java.lang.IllegalArgumentException");
// Integer::parseInt reports bad text, a bad radix and out-of-range values with this; a handler for
// IllegalArgumentException takes it too.
KX_JAVA_THROWABLE(NumberFormatException, IllegalArgumentException,
                  "java.lang.NumberFormatException");
// Thread::start throws this on a second start. It is unrelated to IllegalStateException, which the
// same method throws for a thread not owned by a shared pointer.
KX_JAVA_THROWABLE(IllegalThreadStateException, IllegalArgumentException,
                  "java.lang.IllegalThreadStateException");
KX_JAVA_THROWABLE(IllegalStateException, RuntimeException, "java.lang.IllegalStateException");
KX_JAVA_THROWABLE(NullPointerException, RuntimeException, "java.lang.NullPointerException");
KX_JAVA_THROWABLE(IndexOutOfBoundsException, RuntimeException,
                  "java.lang.IndexOutOfBoundsException");
// Shares its base with StringIndexOutOfBoundsException, so one handler for
// IndexOutOfBoundsException covers array elements, string positions and stream ranges.
KX_JAVA_THROWABLE(ArrayIndexOutOfBoundsException, IndexOutOfBoundsException,
                  "java.lang.ArrayIndexOutOfBoundsException");
KX_JAVA_THROWABLE(StringIndexOutOfBoundsException, IndexOutOfBoundsException,
                  "java.lang.StringIndexOutOfBoundsException");
// Raised when an Array is built with a length below zero. It is not an index error, so a handler
// for IndexOutOfBoundsException misses it.
KX_JAVA_THROWABLE(NegativeArraySizeException, RuntimeException,
                  "java.lang.NegativeArraySizeException");
KX_JAVA_THROWABLE(ArithmeticException, RuntimeException, "java.lang.ArithmeticException");
KX_JAVA_THROWABLE(ClassCastException, RuntimeException, "java.lang.ClassCastException");
KX_JAVA_THROWABLE(SecurityException, RuntimeException, "java.lang.SecurityException");
KX_JAVA_THROWABLE(UnsupportedOperationException, RuntimeException,
                  "java.lang.UnsupportedOperationException");

} // namespace java::lang
