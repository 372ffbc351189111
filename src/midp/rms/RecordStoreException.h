// The record-store exceptions the game can catch: RecordStoreException and the four kinds
// derived from it.
#pragma once

#include "java/lang/Exceptions.h"

namespace javax::microedition::rms {

KX_JAVA_THROWABLE(RecordStoreException, ::java::lang::Exception,
                  "javax.microedition.rms.RecordStoreException");
KX_JAVA_THROWABLE(RecordStoreFullException, RecordStoreException,
                  "javax.microedition.rms.RecordStoreFullException");
KX_JAVA_THROWABLE(RecordStoreNotFoundException, RecordStoreException,
                  "javax.microedition.rms.RecordStoreNotFoundException");
KX_JAVA_THROWABLE(RecordStoreNotOpenException, RecordStoreException,
                  "javax.microedition.rms.RecordStoreNotOpenException");
KX_JAVA_THROWABLE(InvalidRecordIDException, RecordStoreException,
                  "javax.microedition.rms.InvalidRecordIDException");

} // namespace javax::microedition::rms
