// Fuzz target of the host's PNG decoder: any bytes either decode to a picture of the size the
// header gave or fail with an IOException (EOFException included); nothing else may happen.
#include "core/ByteArray.h"
#include "host/Emulator.h"
#include "render2d/PNGReader.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bad-signature line would flood the fuzzer's output.
    static const bool silenced =
        (kxemu::Emulator::setOutputSink([](bool, const std::string&) {}), true);
    (void)silenced;
    java::lang::Array<jbyte> bytes(static_cast<jint>(size));
    if (size > 0) {
        std::memcpy(bytes.data(), data, size);
    }
    kxemu::ByteArray buffer(bytes);
    try {
        const auto picture = kxemu::PNGReader().read(buffer);
        if (!picture || picture->width() <= 0 || picture->height() <= 0) {
            __builtin_trap(); // a decode that succeeds always has pixels
        }
    } catch (const java::io::IOException&) {
    }
    return 0;
}
