// Piecewise deflating over zlib, writing straight into one growing output buffer.
#include "platform/compress/private/Deflater.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <zlib.h>

namespace kxemu::platform::compress {

namespace {

constexpr std::size_t MIN_OUTPUT_GROWTH = 16384;

} // namespace

Deflater::Deflater(int level) : m_stream(std::make_unique<z_stream_s>()) {
    *m_stream = z_stream_s{};
    if (deflateInit(m_stream.get(), level) != Z_OK) {
        m_stream.reset();
        m_error = "deflateInit failed";
    }
}

Deflater::~Deflater() {
    if (m_stream) {
        deflateEnd(m_stream.get());
    }
}

bool Deflater::fail(const char* description) {
    m_error = description;
    deflateEnd(m_stream.get());
    m_stream.reset();
    return false;
}

bool Deflater::add(ByteSpan bytes, bool last) {
    if (!m_stream) {
        return false;
    }
    if (bytes.size() > UINT_MAX) {
        return fail("piece too large for zlib");
    }
    z_stream_s& z = *m_stream;
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    if (last && m_out.empty()) {
        // One piece: room for the worst case up front, so the output is written in one go.
        m_out.resize(deflateBound(&z, z.avail_in));
    }
    const int flush = last ? Z_FINISH : Z_NO_FLUSH;
    for (;;) {
        if (m_used == m_out.size()) {
            m_out.resize(m_out.size() + std::max(m_out.size(), MIN_OUTPUT_GROWTH));
        }
        z.next_out = m_out.data() + m_used;
        z.avail_out = static_cast<uInt>(std::min<std::size_t>(m_out.size() - m_used, UINT_MAX));
        const uInt offered = z.avail_out;
        const int status = ::deflate(&z, flush);
        m_used += offered - z.avail_out;
        if (status == Z_STREAM_ERROR) {
            return fail(z.msg ? z.msg : "deflate failed");
        }
        // Without Z_FINISH, room left over means zlib has taken all the input.
        const bool done = last ? status == Z_STREAM_END : z.avail_out > 0;
        if (done) {
            return true;
        }
    }
}

std::vector<std::uint8_t> Deflater::takeOutput() {
    m_out.resize(m_used);
    m_used = 0;
    return std::exchange(m_out, {});
}

} // namespace kxemu::platform::compress
