// java.io's exceptions.
#pragma once

#include "java/lang/Exceptions.h"

namespace java::io {

// Declares the stream exceptions under their Java names; the other three derive from IOException,
// so its handlers catch them too.
KX_JAVA_THROWABLE(IOException, ::java::lang::Exception, "java.io.IOException");
KX_JAVA_THROWABLE(EOFException, IOException, "java.io.EOFException");
KX_JAVA_THROWABLE(UTFDataFormatException, IOException, "java.io.UTFDataFormatException");
KX_JAVA_THROWABLE(InterruptedIOException, IOException, "java.io.InterruptedIOException");

} // namespace java::io
