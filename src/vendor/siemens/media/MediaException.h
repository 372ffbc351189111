// com.siemens.mp.media.MediaException: the checked exception of Siemens' media package.
#pragma once

#include "java/lang/Exceptions.h"

namespace com::siemens::mp::media {

KX_JAVA_THROWABLE(MediaException, ::java::lang::Exception, "com.siemens.mp.media.MediaException");

} // namespace com::siemens::mp::media
