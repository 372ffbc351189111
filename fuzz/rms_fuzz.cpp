// The rms.dat reader on arbitrary bytes. Any input must either load or be refused with an
// IOException that leaves no store behind. Whatever loads must save back to the bytes it was
// read from, except the contents of the magic, of the reserved field and of the trailer (which
// reading ignores) and a store count below zero (which means no stores and is written as 0),
// so that a file which loads can never lose or change anything at the next save.
#include "java/io/IOException.h"
#include "midp/rms/private/RmsTables.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using kxemu::rms::RmsTables;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sizes of the fields around the stores in the writer's own image.
constexpr std::size_t WRITTEN_MAGIC = 2 + 8;
constexpr std::size_t RESERVED = 4;
constexpr std::size_t WRITTEN_TRAILER = 2 + 4;

std::size_t stringSizeAt(const std::uint8_t* data) {
    return 2 + ((std::size_t{data[0]} << 8) | data[1]);
}

// `data` with its magic, reserved field and trailer replaced by the writer's, and a negative
// store count by 0; empty when the fields around the stores cannot be the ones that loaded.
Bytes asTheWriterWouldWrite(const std::uint8_t* data, std::size_t size, const Bytes& image) {
    const std::size_t stores = image.size() - WRITTEN_MAGIC - RESERVED - WRITTEN_TRAILER;
    const std::size_t storesAt = stringSizeAt(data) + RESERVED;
    const std::size_t trailerAt = storesAt + stores;
    if (trailerAt + 2 > size || trailerAt + stringSizeAt(data + trailerAt) != size) {
        return {};
    }
    Bytes expected(image.begin(), image.begin() + WRITTEN_MAGIC + RESERVED);
    expected.insert(expected.end(), data + storesAt, data + trailerAt);
    if (static_cast<std::int8_t>(expected[WRITTEN_MAGIC + RESERVED]) < 0) {
        std::memset(&expected[WRITTEN_MAGIC + RESERVED], 0, 4);
    }
    expected.insert(expected.end(), image.end() - WRITTEN_TRAILER, image.end());
    return expected;
}

} // namespace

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
    const Bytes image = loaded->write();
    if (image != asTheWriterWouldWrite(data, size, image)) {
        __builtin_trap(); // loaded, but the next save would change it
    }
    reloaded->read(image.data(), image.size());
    if (reloaded->numRecordStores() != loaded->numRecordStores() || reloaded->write() != image) {
        __builtin_trap();
    }
    return 0;
}
