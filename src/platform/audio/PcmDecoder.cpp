// The first bytes decide: "RIFF....WAVE" is a WAV file, anything else is offered to the MPEG
// decoder, which finds frames after tags or junk and fails when there are none.
#include "platform/audio/private/PcmDecoder.h"

#include "platform/audio/private/Mp3Decoder.h"
#include "platform/audio/private/WavDecoder.h"

#include <cstring>
#include <vector>

namespace kxemu::platform::audio {

std::unique_ptr<PcmDecoder> openPcmDecoder(ByteSource& source, std::string& error) {
    std::vector<std::uint8_t> head(12);
    std::size_t got = 0;
    while (got < head.size()) {
        const std::size_t n = source.read(head.data() + got, head.size() - got);
        if (n == 0) {
            break;
        }
        got += n;
    }
    head.resize(got);
    if (got == 12 && std::memcmp(head.data(), "RIFF", 4) == 0 &&
        std::memcmp(head.data() + 8, "WAVE", 4) == 0) {
        return WavDecoder::open(source, error);
    }
    return Mp3Decoder::open(source, std::move(head), error);
}

} // namespace kxemu::platform::audio
