// The rms.dat reader on arbitrary bytes. Any input must either load or be refused with an
// IOException that leaves no store behind; whatever loads must write back, and that image
// must load again to the very same bytes (so a file the host accepted can always be saved).
#include "java/io/IOException.h"
#include "midp/rms/RmsTables.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using kxemu::rms::RmsTables;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto loaded = std::make_unique<RmsTables>();
    static const auto reloaded = std::make_unique<RmsTables>();
    try {
        loaded->read(data, size);
    } catch (const java::io::IOException&) {
        if (loaded->numRecordStores() != 0) {
            __builtin_trap();
        }
        return 0;
    }
    const std::vector<std::uint8_t> image = loaded->write();
    reloaded->read(image.data(), image.size());
    if (reloaded->numRecordStores() != loaded->numRecordStores() || reloaded->write() != image) {
        __builtin_trap();
    }
    return 0;
}
