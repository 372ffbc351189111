// The buffer a compressed section is inflated into. Each thread keeps its last one (up to a
// cap) for the next load, so loading file after file does not map and fault in fresh pages
// for every section; a load nested in another (an external reference) gets a buffer of its
// own, as the outer load's buffer is in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace javax::microedition::m3g::loader {

class SectionBuffer {
public:
    // A buffer of `size` bytes, not zeroed.
    explicit SectionBuffer(std::size_t size);
    // Hands the bytes back to the thread when they are within the cap.
    ~SectionBuffer();
    SectionBuffer(const SectionBuffer&) = delete;
    SectionBuffer& operator=(const SectionBuffer&) = delete;

    std::span<std::uint8_t> bytes() const { return {m_data.get(), m_size}; }

private:
    std::unique_ptr<std::uint8_t[]> m_data;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

} // namespace javax::microedition::m3g::loader
