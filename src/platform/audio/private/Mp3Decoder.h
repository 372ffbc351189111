// MPEG audio (layers I-III, MPEG 1, 2 and 2.5) decoded with libmpg123 in feed mode, one frame
// at a time, to 16-bit PCM at the stream's own rate and channel count.
#pragma once

#include "platform/audio/private/PcmDecoder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kxemu::platform::audio {

class Mp3Decoder final : public PcmDecoder {
public:
    // Feeds `head` (bytes already taken from `source`), then `source`, until the first frame
    // gives the format. Null with `error` set when no MPEG audio frame turns up.
    static std::unique_ptr<Mp3Decoder> open(ByteSource& source, std::vector<std::uint8_t> head,
                                            std::string& error);

    struct Handle;
    Mp3Decoder(ByteSource& source, std::unique_ptr<Handle> handle);
    ~Mp3Decoder() override;
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    const PcmFormat& format() const override { return m_format; }
    std::size_t read(std::uint8_t* buffer, std::size_t length) override;

private:
    enum class Step { Frame, NeedMore, NewFormat, End };
    Step decodeFrame();
    bool feedMore();
    bool findFormat(std::string& error);

    ByteSource& m_source;
    std::unique_ptr<Handle> m_handle;
    PcmFormat m_format;
    bool m_sourceEnded = false;
    bool m_ended = false;
    std::vector<std::uint8_t> m_input;
    std::vector<std::uint8_t> m_pending;
    std::size_t m_pendingPosition = 0;
};

} // namespace kxemu::platform::audio
