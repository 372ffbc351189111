// Umbrella header of java.lang for ported code.
#pragma once

#include "java/lang/Array.h"
#include "java/lang/Exceptions.h"
#include "java/lang/Integer.h"
#include "java/lang/Runnable.h"
#include "java/lang/String.h"
#include "java/lang/System.h"
#include "java/lang/Thread.h"
#include "java/lang/Throwable.h"
#include "java/lang/types.h"
