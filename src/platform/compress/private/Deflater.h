// A zlib stream deflated from pieces handed over one after another, for writers that produce
// their data in bands (the PNG encoders) and for whole buffers (compress::deflate).
#pragma once

#include "platform/compress/private/Zlib.h"

#include <memory>
#include <string>

struct z_stream_s;

namespace kxemu::platform::compress {

class Deflater {
public:
    // `level` as zlib takes it: -1 for its default, 0 (stored) to 9 (smallest).
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Compresses the next piece; `last` ends the stream with its Adler-32. False once zlib has
    // failed (error() says why); the output is then incomplete.
    bool add(ByteSpan bytes, bool last);
    // The stream written so far (complete after add(..., true)); leaves the deflater empty.
    std::vector<std::uint8_t> takeOutput();
    const std::string& error() const { return m_error; }

private:
    std::unique_ptr<z_stream_s> m_stream;
    std::vector<std::uint8_t> m_out;
    std::size_t m_used = 0;
    std::string m_error;

    bool fail(const char* description);
};

} // namespace kxemu::platform::compress
