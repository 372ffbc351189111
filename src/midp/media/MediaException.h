// javax.microedition.media.MediaException: the media package's checked exception. The host's
// own players never raise it, but games catch it around player calls.
#pragma once

#include "java/lang/Exceptions.h"

namespace javax::microedition::media {

KX_JAVA_THROWABLE(MediaException, ::java::lang::Exception,
                  "javax.microedition.media.MediaException");

} // namespace javax::microedition::media
