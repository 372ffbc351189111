// A streaming RIFF/WAVE reader: PCM (8, 16, 24, 32 bits), IEEE float (32, 64 bits), IMA ADPCM
// and Microsoft ADPCM, also inside WAVE_FORMAT_EXTENSIBLE, all delivered as 16-bit PCM.
// Only one block of the file is held in memory at a time.
#pragma once

#include "platform/audio/private/PcmDecoder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kxemu::platform::audio {

class WavDecoder final : public PcmDecoder {
public:
    enum class Encoding { Pcm, Float, ImaAdpcm, MsAdpcm };

    struct Layout {
        Encoding encoding = Encoding::Pcm;
        PcmFormat format;
        int bitsPerSample = 16;
        int blockAlign = 0;
        int samplesPerBlock = 0;                // ADPCM only
        std::vector<std::int16_t> coefficients; // MS ADPCM: pairs c1, c2
    };

    // Reads the chunks after "RIFF....WAVE" (already consumed from `source`) up to the start of
    // the sample data. Null with `error` set when the header is missing or unusable.
    static std::unique_ptr<WavDecoder> open(ByteSource& source, std::string& error);

    WavDecoder(ByteSource& source, Layout layout, std::uint64_t dataBytes);

    const PcmFormat& format() const override { return m_layout.format; }
    std::size_t read(std::uint8_t* buffer, std::size_t length) override;

    const Layout& layout() const { return m_layout; }

private:
    bool decodeMore();
    std::size_t readData(std::uint8_t* buffer, std::size_t length);
    void decodePcm(const std::uint8_t* bytes, std::size_t frames);
    void decodeImaBlock(const std::uint8_t* block, std::size_t size);
    void decodeMsBlock(const std::uint8_t* block, std::size_t size);

    ByteSource& m_source;
    Layout m_layout;
    std::uint64_t m_dataRemaining = 0;
    std::vector<std::uint8_t> m_raw;
    std::vector<std::int16_t> m_pending;
    std::size_t m_pendingPosition = 0;
};

} // namespace kxemu::platform::audio
