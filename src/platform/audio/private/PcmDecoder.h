// Sound file decoding: a decoder turns a compressed or wrapped stream (WAV, MP3) into 16-bit
// PCM chunk by chunk. openPcmDecoder recognises the stream by its content, not its name.
#pragma once

#include "platform/audio/private/ByteSource.h"
#include "platform/audio/private/PcmFormat.h"

#include <memory>
#include <string>

namespace kxemu::platform::audio {

class PcmDecoder {
public:
    virtual ~PcmDecoder() = default;

    // The format read() delivers; fixed for the decoder's life.
    virtual const PcmFormat& format() const = 0;
    // Decodes up to `length` bytes of PCM (whole frames only) into `buffer`; returns how many,
    // 0 at the end of the sound. Damaged data ends the sound early; it never fails otherwise.
    // `length` must hold at least one frame.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t length) = 0;
};

// Recognises WAV (RIFF/WAVE: PCM, IEEE float, IMA and Microsoft ADPCM) or MPEG audio (layers
// I-III, with or without an ID3 tag) at the current position of `source` and opens a decoder
// reading from it; `source` must outlive the decoder. Null with `error` set when the data is
// neither or its header is unusable.
std::unique_ptr<PcmDecoder> openPcmDecoder(ByteSource& source, std::string& error);

} // namespace kxemu::platform::audio
