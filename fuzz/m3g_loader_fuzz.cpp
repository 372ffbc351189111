// Fuzz target of the M3G loader over byte arrays: any bytes either load (a scene file's roots
// or one image) or fail with an IOException; no other error, crash or unbounded use may happen.
#include "core/Log.h"
#include "java/io/IOException.h"
#include "m3g/Loader.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Background records print a line each; keep the fuzzer's output readable.
    static const bool silenced = (kxemu::Log::setOutputSink([](bool, const std::string&) {}), true);
    (void)silenced;
    java::lang::Array<jbyte> bytes(static_cast<jint>(size));
    if (size > 0) {
        std::memcpy(bytes.data(), data, size);
    }
    try {
        const auto roots = javax::microedition::m3g::Loader::load(bytes, 0);
        for (const auto& root : roots) {
            if (!root) {
                __builtin_trap(); // roots are objects that were read
            }
        }
    } catch (const java::io::IOException&) {
    }
    return 0;
}
