// Keeps exactly the bytes between the mark and the furthest point read, the same contract as
// a marked java.io.BufferedInputStream.
#include "platform/audio/private/RewindableSource.h"

#include <algorithm>
#include <cstring>

namespace kxemu::platform::audio {

std::size_t MemoryByteSource::read(std::uint8_t* buffer, std::size_t length) {
    const std::size_t n = std::min(length, m_size - m_position);
    if (n > 0) {
        std::memcpy(buffer, m_data + m_position, n);
    }
    m_position += n;
    return n;
}

RewindableSource::RewindableSource(std::unique_ptr<ByteSource> inner) : m_inner(std::move(inner)) {}

void RewindableSource::mark(std::size_t readLimit) {
    // Bytes not yet replayed stay available after the new mark.
    m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(m_replayPosition));
    m_replayPosition = 0;
    m_readLimit = readLimit;
    m_marked = true;
}

bool RewindableSource::reset(std::string& error) {
    if (!m_marked) {
        error = "Resetting to invalid mark";
        return false;
    }
    m_replayPosition = 0;
    return true;
}

std::size_t RewindableSource::read(std::uint8_t* buffer, std::size_t length) {
    std::size_t total = 0;
    if (m_replayPosition < m_kept.size()) {
        total = std::min(length, m_kept.size() - m_replayPosition);
        std::memcpy(buffer, m_kept.data() + m_replayPosition, total);
        m_replayPosition += total;
        if (!m_marked && m_replayPosition == m_kept.size()) {
            m_kept.clear();
            m_replayPosition = 0;
        }
    }
    if (total == length) {
        return total;
    }
    const std::size_t fresh = m_inner->read(buffer + total, length - total);
    if (m_marked) {
        if (m_kept.size() + fresh > m_readLimit) {
            // Read past the limit: the mark is gone, and so is the memory it held.
            m_marked = false;
            m_kept.clear();
            m_kept.shrink_to_fit();
            m_replayPosition = 0;
        } else {
            m_kept.insert(m_kept.end(), buffer + total, buffer + total + fresh);
            m_replayPosition = m_kept.size();
        }
    }
    return total + fresh;
}

} // namespace kxemu::platform::audio
