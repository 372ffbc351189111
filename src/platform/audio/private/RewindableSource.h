// A ByteSource that can go back to a mark: it remembers the bytes read since the mark, up to a
// read limit, so a sound can play again from the top without holding more than the
// compressed data in memory. Past the limit the mark is lost and rewinding fails.
#pragma once

#include "platform/audio/private/ByteSource.h"

#include <memory>
#include <string>
#include <vector>

namespace kxemu::platform::audio {

class RewindableSource final : public ByteSource {
public:
    explicit RewindableSource(std::unique_ptr<ByteSource> inner);

    // Remembers the current position; up to `readLimit` bytes may be read before rewinding.
    void mark(std::size_t readLimit);
    // Goes back to the mark. False with `error` set when there is no valid mark.
    bool reset(std::string& error);
    bool markSupported() const { return true; }

    std::size_t read(std::uint8_t* buffer, std::size_t length) override;

private:
    std::unique_ptr<ByteSource> m_inner;
    // Bytes read since the mark; replayed from m_replayPosition after a reset.
    std::vector<std::uint8_t> m_kept;
    std::size_t m_replayPosition = 0;
    std::size_t m_readLimit = 0;
    bool m_marked = false;
};

} // namespace kxemu::platform::audio
