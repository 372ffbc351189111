// Piecewise inflating over zlib. With the trailer skipped the stream's body is inflated raw,
// after the header has been checked here, so zlib never computes the Adler-32.
#include "platform/compress/private/Inflater.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace kxemu::platform::compress {

namespace {

constexpr std::size_t ZLIB_HEADER_BYTES = 2;

} // namespace

Inflater::Inflater(ByteSpan stream, Trailer trailer) : m_stream(std::make_unique<z_stream_s>()) {
    *m_stream = z_stream_s{};
    if (!hasZlibHeader(stream) || stream.size() > UINT_MAX) {
        return;
    }
    const bool raw = trailer == Trailer::Skipped;
    const ByteSpan input = raw ? stream.subspan(ZLIB_HEADER_BYTES) : stream;
    if (inflateInit2(m_stream.get(), raw ? -MAX_WBITS : MAX_WBITS) != Z_OK) {
        m_stream.reset();
        return;
    }
    m_stream->next_in = const_cast<Bytef*>(input.data());
    m_stream->avail_in = static_cast<uInt>(input.size());
    m_state = State::Running;
}

Inflater::~Inflater() {
    if (m_stream) {
        inflateEnd(m_stream.get());
    }
}

std::size_t Inflater::inflateInto(std::span<std::uint8_t> out) {
    std::size_t written = 0;
    while (m_state == State::Running && written < out.size()) {
        m_stream->next_out = out.data() + written;
        m_stream->avail_out =
            static_cast<uInt>(std::min<std::size_t>(out.size() - written, UINT_MAX));
        const uInt offered = m_stream->avail_out;
        // Z_BUF_ERROR here means the input ran out before the stream's end: it was cut short.
        const int status = ::inflate(m_stream.get(), Z_NO_FLUSH);
        written += offered - m_stream->avail_out;
        if (status == Z_STREAM_END) {
            m_state = State::Ended;
        } else if (status != Z_OK) {
            m_state = State::Malformed;
        }
    }
    return written;
}

} // namespace kxemu::platform::compress
