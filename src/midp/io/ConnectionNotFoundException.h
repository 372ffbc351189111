// javax.microedition.io.ConnectionNotFoundException.
#pragma once

#include "java/io/IOException.h"

namespace javax::microedition::io {

// Declares an exception derived from IOException, so a handler for that type catches it too.
KX_JAVA_THROWABLE(ConnectionNotFoundException, java::io::IOException,
                  "javax.microedition.io.ConnectionNotFoundException");

} // namespace javax::microedition::io
