// A zlib stream inflated piece by piece into buffers the caller hands over, for readers that
// decode as the data arrives (PNG rows in strips) or do not know the size in advance.
#pragma once

#include "platform/compress/private/Zlib.h"

#include <memory>

struct z_stream_s;

namespace kxemu::platform::compress {

class Inflater {
public:
    enum class Trailer {
        Checked, // the Adler-32 at the end is verified: a wrong one makes the stream Malformed
        Skipped, // the sum is neither computed nor read, for readers that stop before the end
    };
    enum class State { Running, Ended, Malformed };

    // Reads `stream`, which must outlive the inflater. A stream without a valid zlib header
    // (hasZlibHeader) starts Malformed.
    explicit Inflater(ByteSpan stream, Trailer trailer = Trailer::Checked);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Fills `out` as far as the stream goes and returns how many bytes it wrote; fewer than
    // out.size() means the stream has Ended or is Malformed (cut short included).
    std::size_t inflateInto(std::span<std::uint8_t> out);
    State state() const { return m_state; }

private:
    std::unique_ptr<z_stream_s> m_stream;
    State m_state = State::Malformed;
};

} // namespace kxemu::platform::compress
