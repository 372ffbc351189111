// Where a decoder reads compressed sound from: the game's resource stream, a byte buffer, or
// a rewindable wrapper of either.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kxemu::platform::audio {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `length` bytes into `buffer`; returns how many, 0 only at the end of the data.
    // Read errors count as the end of the data.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t length) = 0;
};

// A ByteSource over memory the caller keeps alive.
class MemoryByteSource final : public ByteSource {
public:
    MemoryByteSource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::size_t read(std::uint8_t* buffer, std::size_t length) override;

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
};

} // namespace kxemu::platform::audio
