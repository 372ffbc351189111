/*
 * Turns a Java input stream into a byte source, copying through a chunk buffer and remembering the
 * end, so a stream that failed or ran dry is not read again.
 */
#include "midp/media/private/StreamByteSource.h"

#include <algorithm>
#include <cstring>

namespace javax::microedition::media {

StreamByteSource::StreamByteSource(std::shared_ptr<java::io::InputStream> stream)
    : m_stream(std::move(stream)), m_ended(!m_stream) {}

std::size_t StreamByteSource::read(std::uint8_t* buffer, std::size_t length) {
    if (m_ended || length == 0) {
        return 0;
    }
    // A request larger than m_chunk is served in part, so callers must loop until they get 0.
    const jint want = static_cast<jint>(std::min<std::size_t>(length, m_chunk.length()));
    jint got = -1;
    try {
        got = m_stream->read(m_chunk, 0, want);
    } catch (const java::lang::Throwable&) {
        got = -1;
    }
    if (got <= 0) {
        // InputStream.read returns 0 only for a zero-length request; anything else ends it.
        m_ended = true;
        return 0;
    }
    std::memcpy(buffer, m_chunk.data(), static_cast<std::size_t>(got));
    return static_cast<std::size_t>(got);
}

} // namespace javax::microedition::media
