// javax.microedition.midlet.MIDletStateChangeException.
#pragma once

#include "java/lang/Exceptions.h"

namespace javax::microedition::midlet {

// Defines an Exception subclass through the shared throwable macro, passing the Java class name as
// text.
KX_JAVA_THROWABLE(MIDletStateChangeException, java::lang::Exception,
                  "javax.microedition.midlet.MIDletStateChangeException");

} // namespace javax::microedition::midlet
