// Loading and storing unsigned numbers of 1 to 8 bytes in either byte order: the one place the
// data streams, ByteArray and the file formats built on them turn bytes into numbers.
#pragma once

#include <cstdint>

namespace java::io {

// `size` bytes from `p`, most significant first.
constexpr std::uint64_t loadBigEndian(const std::uint8_t* p, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | p[i];
    }
    return value;
}

// `size` bytes from `p`, least significant first.
constexpr std::uint64_t loadLittleEndian(const std::uint8_t* p, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

// The low `size` bytes of `value` to `p`, most significant first.
constexpr void storeBigEndian(std::uint8_t* p, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
    }
}

// The low `size` bytes of `value` to `p`, least significant first.
constexpr void storeLittleEndian(std::uint8_t* p, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace java::io
