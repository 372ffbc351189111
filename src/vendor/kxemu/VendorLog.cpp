// Forwards the vendor classes' log lines to the host's log sink. Kept in this one file so that
// the extension classes themselves do not depend on the host shell.
#include "vendor/kxemu/VendorLog.h"

#include "host/Emulator.h"

namespace kxemu {

void VendorLog::println(const java::lang::String& msg) {
    Emulator::println(msg);
}

void VendorLog::printlnClassOpen(const java::lang::String& name) {
    Emulator::printlnClassOpen(name);
}

} // namespace kxemu
