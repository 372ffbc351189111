// Chunks other than "fmt " and "data" are skipped; the data chunk's declared size bounds what
// is played (0xFFFFFFFF, as streaming writers leave it, or a size past the file's end means
// "until the end"). ADPCM blocks are decoded one at a time into a small pending buffer.
#include "platform/audio/private/WavDecoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace kxemu::platform::audio {

namespace {

// Format tags that parseFormat acts on; the extensible tag names no encoding itself and is
// replaced by the tag at the start of its sub-format GUID.
constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatMsAdpcm = 0x0002;
constexpr std::uint16_t kFormatFloat = 0x0003;
constexpr std::uint16_t kFormatImaAdpcm = 0x0011;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// More than any real fmt chunk needs (MS ADPCM with its 7 coefficient pairs is 50 bytes).
constexpr std::size_t kMaxFmtBytes = 1024;
// One refill of PCM or float data covers at most this many frames, which bounds m_raw and
// m_pending however long the sound is.
constexpr std::size_t kPcmFramesPerRead = 1024;

// IMA step sizes, each roughly a tenth larger than the one before. Valid indexes are 0 to 88, and
// decodeImaBlock clamps to that range before every lookup.
constexpr std::array<int, 89> kImaSteps = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole nibble. Bit 3 is only the sign, so both halves match: small differences
// move to a finer step, large ones to a coarser step.
constexpr std::array<int, 16> kImaIndexChange = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                 -1, -1, -1, -1, 2, 4, 6, 8};
// Multipliers in 1/256 units, indexed by the unsigned nibble: 230 shrinks the step to about 0.9 of
// its size, and 768, for nibble 8 (that is, -8), triples it.
constexpr std::array<int, 16> kMsAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                               768, 614, 512, 409, 307, 230, 230, 230};
// Seven predictor pairs laid flat, pair n at 2n and 2n + 1, in 1/256 units. Pair 1 (512, -256)
// means twice the last sample minus the one before, a straight-line prediction.
constexpr std::array<std::int16_t, 14> kMsStandardCoefficients = {
    256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};

std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::int16_t s16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(u16(p));
}
// The bytes are widened before shifting because a top byte of 0x80 or more would not fit a signed
// int after a shift by 24.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int16_t clamp16(std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
}

// A source may return fewer bytes than asked for, so this repeats until the buffer is full or a
// read returns 0, which counts as the end. A result below length therefore means the data ran out.
std::size_t readFully(ByteSource& source, std::uint8_t* buffer, std::size_t length) {
    std::size_t got = 0;
    while (got < length) {
        const std::size_t n = source.read(buffer + got, length - got);
        if (n == 0) {
            break;
        }
        got += n;
    }
    return got;
}

// Moves forward by reading and discarding. A length of 0 succeeds without touching the source;
// false means the source ended first.
bool skip(ByteSource& source, std::uint64_t length) {
    std::array<std::uint8_t, 4096> sink{};
    while (length > 0) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, sink.size()));
        const std::size_t n = source.read(sink.data(), want);
        if (n == 0) {
            return false;
        }
        length -= n;
    }
    return true;
}

// Fills layout from the fmt chunk body. The common fields come first, then the extensible tag is
// resolved, and only then is the encoding chosen, because the checks and the block size depend on
// the real tag.
bool parseFormat(const std::vector<std::uint8_t>& fmt, WavDecoder::Layout& layout,
                 std::string& error) {
    if (fmt.size() < 16) {
        error = "WAV format chunk too short";
        return false;
    }
    std::uint16_t tag = u16(&fmt[0]);
    layout.format.channels = u16(&fmt[2]);
    const std::uint32_t rate = u32(&fmt[4]);
    // A rate beyond the maximum becomes one past it, so a huge 32-bit value cannot turn negative
    // as an int before isPlayable sees it. The error message still prints the rate from the file.
    layout.format.sampleRateHz = rate > static_cast<std::uint32_t>(kMaxSampleRateHz)
                                     ? kMaxSampleRateHz + 1
                                     : static_cast<int>(rate);
    layout.blockAlign = u16(&fmt[12]);
    layout.bitsPerSample = u16(&fmt[14]);
    const std::uint16_t extraSize = fmt.size() >= 18 ? u16(&fmt[16]) : 0;
    const std::uint8_t* extra = fmt.size() >= 18 ? &fmt[18] : nullptr;
    // The extension's declared size is cut to the bytes present, so a chunk that promises more
    // than it holds fails the size tests below instead of being read past its end.
    const std::size_t extraAvailable =
        fmt.size() >= 18 ? std::min<std::size_t>(extraSize, fmt.size() - 18) : 0;
    if (tag == kFormatExtensible) {
        // The extension is 22 bytes: 2 for valid bits, 4 for the channel mask and 16 for the GUID,
        // which puts the tag at offset 6. The first two fields are not used.
        if (extraAvailable < 22) {
            error = "WAV extensible format chunk too short";
            return false;
        }
        tag = u16(extra + 6); // the sub-format GUID starts with the plain format tag
    }
    if (!isPlayable(layout.format)) {
        error = "unsupported WAV format: " + std::to_string(rate) + " Hz, " +
                std::to_string(layout.format.channels) + " channels";
        return false;
    }
    const int channels = layout.format.channels;
    switch (tag) {
    case kFormatPcm:
        layout.encoding = WavDecoder::Encoding::Pcm;
        if (layout.bitsPerSample != 8 && layout.bitsPerSample != 16 && layout.bitsPerSample != 24 &&
            layout.bitsPerSample != 32) {
            error = "unsupported WAV sample size: " + std::to_string(layout.bitsPerSample);
            return false;
        }
        // The file's own block size is replaced by the computed frame size, for example 2 * 24 / 8
        // = 6 for 24-bit stereo. This also keeps the division in decodeMore from meeting a zero.
        layout.blockAlign = channels * layout.bitsPerSample / 8;
        return true;
    case kFormatFloat:
        layout.encoding = WavDecoder::Encoding::Float;
        if (layout.bitsPerSample != 32 && layout.bitsPerSample != 64) {
            error = "unsupported WAV float size: " + std::to_string(layout.bitsPerSample);
            return false;
        }
        layout.blockAlign = channels * layout.bitsPerSample / 8;
        return true;
    case kFormatImaAdpcm:
        layout.encoding = WavDecoder::Encoding::ImaAdpcm;
        // After a 4-byte header per channel, a block must hold at least one group of 4 bytes per
        // channel and only whole groups, so stereo sizes are 16, 24, 32 and so on.
        if (layout.bitsPerSample != 4 || layout.blockAlign <= 4 * channels ||
            (layout.blockAlign - 4 * channels) % (4 * channels) != 0) {
            error = "unsupported IMA ADPCM layout";
            return false;
        }
        // Two samples per data byte plus the one in the header: a stereo block of 512 bytes gives
        // 504 * 2 / 2 + 1 = 505 frames.
        layout.samplesPerBlock = (layout.blockAlign - 4 * channels) * 2 / channels + 1;
        return true;
    case kFormatMsAdpcm: {
        layout.encoding = WavDecoder::Encoding::MsAdpcm;
        // decodeMsBlock keeps its state in arrays of two, hence the limit on channels. Its header
        // takes 7 bytes per channel.
        if (layout.bitsPerSample != 4 || channels > 2 || layout.blockAlign < 7 * channels) {
            error = "unsupported MS ADPCM layout";
            return false;
        }
        // The header itself carries two samples per channel: a mono block of 256 bytes gives 249 *
        // 2 + 2 = 500 frames.
        layout.samplesPerBlock = (layout.blockAlign - 7 * channels) * 2 / channels + 2;
        // The extension holds 2 bytes of samples per block, a 2-byte pair count, then 4 bytes per
        // pair. An absent, empty or cut-off table falls back to the standard pairs.
        const std::size_t count = extraAvailable >= 4 ? u16(extra + 2) : 0;
        if (count > 0 && extraAvailable >= 4 + count * 4) {
            for (std::size_t i = 0; i < count * 2; ++i) {
                layout.coefficients.push_back(s16(extra + 4 + i * 2));
            }
        } else {
            layout.coefficients.assign(kMsStandardCoefficients.begin(),
                                       kMsStandardCoefficients.end());
        }
        return true;
    }
    default:
        error = "unsupported WAV encoding: " + std::to_string(tag);
        return false;
    }
}

} // namespace

// Expects the source just past the 12-byte RIFF/WAVE header, which openPcmDecoder has consumed. It
// walks the chunks up to "data" and leaves the source at the first sound byte. The decoder goes on
// reading from there, so the source must outlive it.
std::unique_ptr<WavDecoder> WavDecoder::open(ByteSource& source, std::string& error) {
    WavDecoder::Layout layout;
    bool haveFormat = false;
    for (;;) {
        std::array<std::uint8_t, 8> header{};
        if (readFully(source, header.data(), header.size()) != header.size()) {
            error = haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk";
            return nullptr;
        }
        const std::uint32_t size = u32(&header[4]);
        // Chunks are padded to an even length that the size field leaves out, so 25 bytes occupy
        // 26. The sum is 64-bit because 0xFFFFFFFF plus its pad byte would wrap to 0.
        const std::uint64_t padded = static_cast<std::uint64_t>(size) + (size & 1u);
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            std::vector<std::uint8_t> fmt(std::min<std::size_t>(size, kMaxFmtBytes));
            if (readFully(source, fmt.data(), fmt.size()) != fmt.size() ||
                !skip(source, padded - fmt.size())) {
                error = "WAV format chunk truncated";
                return nullptr;
            }
            if (!parseFormat(fmt, layout, error)) {
                return nullptr;
            }
            haveFormat = true;
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            if (!haveFormat) {
                error = "WAV data chunk before the format chunk";
                return nullptr;
            }
            const std::uint64_t dataBytes = size == 0xFFFFFFFFu ? UINT64_MAX : size;
            return std::make_unique<WavDecoder>(source, std::move(layout), dataBytes);
        } else if (!skip(source, padded)) {
            error = haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk";
            return nullptr;
        }
    }
}

WavDecoder::WavDecoder(ByteSource& source, Layout layout, std::uint64_t dataBytes)
    : m_source(source), m_layout(std::move(layout)), m_dataRemaining(dataBytes) {
    // PCM and float are fetched many frames at a time, but ADPCM exactly one block at a time,
    // since each block's header restarts the decoder state. The sizes come from m_layout because
    // layout has been moved from.
    const std::size_t rawBytes =
        m_layout.encoding == Encoding::Pcm || m_layout.encoding == Encoding::Float
            ? kPcmFramesPerRead * static_cast<std::size_t>(m_layout.blockAlign)
            : static_cast<std::size_t>(m_layout.blockAlign);
    m_raw.resize(rawBytes);
}

// Delivers whole frames of little-endian 16-bit samples, whatever the file's encoding, and refills
// m_pending through decodeMore when it runs dry. Bytes of length beyond the last whole frame stay
// unused, and a length below one frame returns 0.
std::size_t WavDecoder::read(std::uint8_t* buffer, std::size_t length) {
    const std::size_t channels = static_cast<std::size_t>(m_layout.format.channels);
    const std::size_t frameBytes = m_layout.format.frameBytes();
    const std::size_t wantFrames = length / frameBytes;
    std::size_t written = 0;
    while (written < wantFrames * frameBytes) {
        if (m_pendingPosition >= m_pending.size() && !decodeMore()) {
            break;
        }
        const std::size_t pendingFrames = (m_pending.size() - m_pendingPosition) / channels;
        // Frames that do not fit stay pending for the next call: a request for 1500 PCM frames
        // takes 1024 from one refill and 476 from the next, leaving 548.
        const std::size_t frames = std::min(pendingFrames, wantFrames - written / frameBytes);
        for (std::size_t i = 0; i < frames * channels; ++i) {
            const auto sample = static_cast<std::uint16_t>(m_pending[m_pendingPosition + i]);
            buffer[written + i * 2] = static_cast<std::uint8_t>(sample & 0xFF);
            buffer[written + i * 2 + 1] = static_cast<std::uint8_t>(sample >> 8);
        }
        m_pendingPosition += frames * channels;
        written += frames * frameBytes;
    }
    return written;
}

std::size_t WavDecoder::readData(std::uint8_t* buffer, std::size_t length) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(length, m_dataRemaining));
    const std::size_t got = readFully(m_source, buffer, want);
    m_dataRemaining -= got;
    // A short read means the file ended before its declared size. Zeroing the remainder makes
    // later calls ask for nothing, and it is also how data of unknown length comes to its end.
    if (got < want) {
        m_dataRemaining = 0;
    }
    return got;
}

// Replaces m_pending, so it may run only once every pending sample has been used. False means
// nothing could be decoded. At the end of the data, a partial PCM frame is dropped by the
// division, while a short ADPCM block is decoded as far as it reaches.
bool WavDecoder::decodeMore() {
    m_pending.clear();
    m_pendingPosition = 0;
    const std::size_t got = readData(m_raw.data(), m_raw.size());
    switch (m_layout.encoding) {
    case Encoding::Pcm:
    case Encoding::Float:
        decodePcm(m_raw.data(), got / static_cast<std::size_t>(m_layout.blockAlign));
        break;
    case Encoding::ImaAdpcm:
        decodeImaBlock(m_raw.data(), got);
        break;
    case Encoding::MsAdpcm:
        decodeMsBlock(m_raw.data(), got);
        break;
    }
    return !m_pending.empty();
}

void WavDecoder::decodePcm(const std::uint8_t* bytes, std::size_t frames) {
    const std::size_t samples = frames * static_cast<std::size_t>(m_layout.format.channels);
    m_pending.resize(samples);
    const int bits = m_layout.bitsPerSample;
    for (std::size_t i = 0; i < samples; ++i) {
        std::int16_t value = 0;
        if (m_layout.encoding == Encoding::Float) {
            double x = 0.0;
            if (bits == 32) {
                float f = 0.0f;
                std::memcpy(&f, bytes + i * 4, 4);
                x = f;
            } else {
                std::memcpy(&x, bytes + i * 8, 8);
            }
            // NaN becomes silence because converting it to an integer is undefined. Clamping to
            // 2.0 first keeps infinities within the integer's range, and clamp16 then saturates:
            // 1.0 gives 32768, stored as 32767.
            value = std::isnan(x)
                        ? 0
                        : clamp16(static_cast<std::int64_t>(std::clamp(x, -2.0, 2.0) * 32768.0));
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768 and 255
            // becomes 32512.
            value = static_cast<std::int16_t>((bytes[i] - 128) * 256);
        } else if (bits == 16) {
            value = s16(bytes + i * 2);
        } else if (bits == 24) {
            // Keeps the upper two of three little-endian bytes: 56 34 12 (hex) gives 0x1234. The
            // 32-bit case likewise drops its lower two.
            value = s16(bytes + i * 3 + 1);
        } else {
            value = s16(bytes + i * 4 + 2);
        }
        m_pending[i] = value;
    }
}

void WavDecoder::decodeImaBlock(const std::uint8_t* block, std::size_t size) {
    const std::size_t channels = static_cast<std::size_t>(m_layout.format.channels);
    // A 4-byte header per channel. Opening checked the channel count; the test keeps the
    // divisions and the per-channel arrays below safe on their own.
    const std::size_t headerBytes = 4 * channels;
    if (headerBytes == 0 || channels > static_cast<std::size_t>(kMaxChannels) ||
        size < headerBytes) {
        return;
    }
    std::array<int, kMaxChannels> predictor{};
    std::array<int, kMaxChannels> index{};
    for (std::size_t c = 0; c < channels; ++c) {
        predictor[c] = s16(block + c * 4);
        // The index comes straight from the file, so it is limited to the last table entry before
        // it selects a step.
        index[c] = std::clamp<int>(block[c * 4 + 2], 0, 88);
    }
    // The header sample, then groups of 8 samples per channel from 4 bytes each.
    const std::size_t groups = (size - headerBytes) / headerBytes;
    // A group is as long as the header, 4 bytes per channel, so a 512-byte stereo block has 504 /
    // 8 = 63 groups and 1 + 63 * 8 = 505 frames. An incomplete last group is left out.
    m_pending.resize((1 + groups * 8) * channels);
    for (std::size_t c = 0; c < channels; ++c) {
        m_pending[c] = static_cast<std::int16_t>(predictor[c]);
    }
    const std::uint8_t* data = block + 4 * channels;
    for (std::size_t g = 0; g < groups; ++g) {
        for (std::size_t c = 0; c < channels; ++c) {
            const std::uint8_t* word = data + (g * channels + c) * 4;
            for (std::size_t k = 0; k < 8; ++k) {
                // The low nibble of each byte comes first, the reverse of the order in
                // decodeMsBlock.
                const int nibble = (word[k / 2] >> ((k % 2) * 4)) & 0x0F;
                const int step = kImaSteps[static_cast<std::size_t>(index[c])];
                // Builds about (magnitude + 0.5) * step / 4 from shifts. With index 8 the step is
                // 16, so nibble 5 gives 2 + 4 + 16 = 22 and nibble 13 gives -22; either moves the
                // index to 12, step 23, for the next sample.
                int diff = step >> 3;
                if (nibble & 1) {
                    diff += step >> 2;
                }
                if (nibble & 2) {
                    diff += step >> 1;
                }
                if (nibble & 4) {
                    diff += step;
                }
                if (nibble & 8) {
                    diff = -diff;
                }
                predictor[c] = clamp16(predictor[c] + diff);
                index[c] =
                    std::clamp(index[c] + kImaIndexChange[static_cast<std::size_t>(nibble)], 0, 88);
                // Input holds 8 samples of one channel and then 8 of the next, while output is
                // interleaved by frame. The leading 1 steps over the header's frame.
                m_pending[(1 + g * 8 + k) * channels + c] = static_cast<std::int16_t>(predictor[c]);
            }
        }
    }
}

void WavDecoder::decodeMsBlock(const std::uint8_t* block, std::size_t size) {
    const std::size_t channels = static_cast<std::size_t>(m_layout.format.channels);
    // Opening checked the channel count; the test keeps the divisions below safe on its own.
    if (channels == 0 || size < 7 * channels) {
        return;
    }
    const std::size_t coefficientPairs = m_layout.coefficients.size() / 2;
    std::array<std::int64_t, 2> c1{};
    std::array<std::int64_t, 2> c2{};
    std::array<std::int64_t, 2> delta{};
    std::array<std::int64_t, 2> sample1{};
    std::array<std::int64_t, 2> sample2{};
    for (std::size_t c = 0; c < channels; ++c) {
        const std::size_t predictor = block[c];
        if (predictor >= coefficientPairs) {
            return; // a damaged block ends the sound
        }
        c1[c] = m_layout.coefficients[predictor * 2];
        c2[c] = m_layout.coefficients[predictor * 2 + 1];
        // Header fields are grouped by kind, not by channel: all predictor bytes, then all steps,
        // all newer samples and all older samples.
        delta[c] = s16(block + channels + c * 2);
        sample1[c] = s16(block + 3 * channels + c * 2);
        sample2[c] = s16(block + 5 * channels + c * 2);
    }
    const std::size_t nibbles = (size - 7 * channels) * 2;
    m_pending.resize(2 * channels + nibbles);
    for (std::size_t c = 0; c < channels; ++c) {
        // sample2 is the older of the two header samples, so it is played first.
        m_pending[c] = static_cast<std::int16_t>(sample2[c]);
        m_pending[channels + c] = static_cast<std::int16_t>(sample1[c]);
    }
    // Keeps the adaptive step from overflowing on hostile data.
    constexpr std::int64_t kMaxDelta = 0x7FFFFFFF / 768;
    const std::uint8_t* data = block + 7 * channels;
    for (std::size_t i = 0; i < nibbles; ++i) {
        // The high nibble comes first. In stereo the nibbles alternate between channels, so each
        // byte is one frame; in mono it is two successive samples.
        const std::size_t c = i % channels;
        const int nibble = (i % 2 == 0) ? data[i / 2] >> 4 : data[i / 2] & 0x0F;
        const int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
        // Coefficients are in 1/256 units, hence the shift. With pair (512, -256) and samples 100
        // and 90, the prediction is (51200 - 23040) >> 8 = 110; nibble 15 means -1, so a step of
        // 16 gives 94.
        const std::int64_t predicted = (sample1[c] * c1[c] + sample2[c] * c2[c]) >> 8;
        const std::int16_t value = clamp16(predicted + signedNibble * delta[c]);
        // The older sample must take over the previous value before that value is overwritten.
        sample2[c] = sample1[c];
        sample1[c] = value;
        // The table is indexed by the unsigned nibble, not the signed one. The floor of 16 keeps
        // the step from dying out: 230 * 16 >> 8 is 14 and is raised to 16.
        delta[c] = std::clamp<std::int64_t>(
            (kMsAdaptation[static_cast<std::size_t>(nibble)] * delta[c]) >> 8, 16, kMaxDelta);
        m_pending[2 * channels + i] = value;
    }
}

} // namespace kxemu::platform::audio
