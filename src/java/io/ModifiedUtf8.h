// Java's modified UTF-8 (as in DataInput.readUTF): U+0000 as two bytes, supplementary
// characters as two three-byte surrogates. Shared by the data streams, ByteArray and rms.dat.
#pragma once

#include "java/lang/String.h"

#include <cstdint>
#include <vector>

namespace java::io {

class ModifiedUtf8 {
public:
    // The encoded bytes of `text` (no length prefix).
    static std::vector<std::uint8_t> encode(const java::lang::String& text);
    // Decodes `size` bytes; malformed input throws UTFDataFormatException.
    static java::lang::String decode(const std::uint8_t* bytes, std::size_t size);
};

} // namespace java::io
