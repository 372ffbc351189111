// SectionBuffer: one spare buffer per thread, taken while a section is parsed and given back
// after, so a nested load never sees bytes that are still in use.
#include "m3g/loader/private/SectionBuffer.h"

#include <utility>

namespace javax::microedition::m3g::loader {

namespace {

// Handset scene files inflate to a few hundred KB; larger buffers are not kept.
constexpr std::size_t kLargestKept = std::size_t{1} << 20;

struct Spare {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t capacity = 0;
};

thread_local Spare t_spare;

} // namespace

SectionBuffer::SectionBuffer(std::size_t size) : m_size(size) {
    if (t_spare.capacity >= size) {
        m_data = std::move(t_spare.data);
        m_capacity = std::exchange(t_spare.capacity, 0);
    } else {
        m_data = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        m_capacity = size;
    }
}

SectionBuffer::~SectionBuffer() {
    if (m_capacity <= kLargestKept && m_capacity > t_spare.capacity) {
        t_spare.data = std::move(m_data);
        t_spare.capacity = m_capacity;
    }
}

} // namespace javax::microedition::m3g::loader
