// Writes the project's own small test sounds: a short tune as a standard MIDI file and a tone
// burst as PCM WAV files of 8, 16, 24 and 32-bit integers and 32 and 64-bit floats; make_assets.sh
// turns the 16-bit bursts into ADPCM WAV and MP3 with sox and lame. Standard library only.
//
// Usage: soundgen OUTPUT_DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16le(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}
void put32le(Bytes& out, std::uint32_t value) {
    put16le(out, value & 0xFFFF);
    put16le(out, value >> 16);
}
void put16be(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}
void put32be(Bytes& out, std::uint32_t value) {
    put16be(out, value >> 16);
    put16be(out, value & 0xFFFF);
}
void putText(Bytes& out, const char* text) {
    for (; *text; ++text) {
        out.push_back(static_cast<std::uint8_t>(*text));
    }
}
void putVariableLength(Bytes& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    }
    out.push_back(groups[0]);
}

bool save(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The tone burst every sampled asset carries: `toneSeconds` of a 440 Hz sine at half of full
// scale with 5 ms fades, then `silenceSeconds` of silence. Values in -1..1.
std::vector<double> toneBurst(int rateHz, double toneSeconds, double silenceSeconds) {
    const auto toneFrames = static_cast<std::size_t>(toneSeconds * rateHz);
    const auto totalFrames = toneFrames + static_cast<std::size_t>(silenceSeconds * rateHz);
    const auto fadeFrames = static_cast<std::size_t>(0.005 * rateHz);
    std::vector<double> samples(totalFrames, 0.0);
    for (std::size_t i = 0; i < toneFrames; ++i) {
        double gain = 0.5;
        if (i < fadeFrames) {
            gain *= static_cast<double>(i) / fadeFrames;
        } else if (toneFrames - i < fadeFrames) {
            gain *= static_cast<double>(toneFrames - i) / fadeFrames;
        }
        samples[i] = gain * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / rateHz);
    }
    return samples;
}

// How a WAV file stores its samples: integers of `bits` (8-bit unsigned, wider signed) or IEEE
// floats of `bits`.
struct SampleEncoding {
    int bits;
    bool isFloat;
};

void putSample(Bytes& out, double s, SampleEncoding encoding) {
    if (encoding.isFloat) {
        Bytes raw(static_cast<std::size_t>(encoding.bits / 8));
        if (encoding.bits == 32) {
            const float f = static_cast<float>(s);
            std::memcpy(raw.data(), &f, sizeof f);
        } else {
            std::memcpy(raw.data(), &s, sizeof s);
        }
        out.insert(out.end(), raw.begin(), raw.end());
        return;
    }
    if (encoding.bits == 8) {
        out.push_back(static_cast<std::uint8_t>(std::lround(128.0 + s * 127.0)));
        return;
    }
    // Signed little-endian integers of 2, 3 or 4 bytes at full scale for their size.
    const double fullScale = std::ldexp(1.0, encoding.bits - 1) - 1.0;
    const auto value =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(s * fullScale)));
    for (int shift = 0; shift < encoding.bits; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

// Float files carry the extended format chunk (with an empty extension) and a fact chunk with
// the frame count, as writers of non-integer WAV files do.
Bytes wav(const std::vector<double>& mono, int rateHz, int channels, SampleEncoding encoding) {
    Bytes pcm;
    for (double s : mono) {
        for (int c = 0; c < channels; ++c) {
            putSample(pcm, s, encoding);
        }
    }
    const unsigned blockAlign = static_cast<unsigned>(channels * encoding.bits / 8);
    Bytes format;
    put16le(format, encoding.isFloat ? 3 : 1);
    put16le(format, static_cast<unsigned>(channels));
    put32le(format, static_cast<std::uint32_t>(rateHz));
    put32le(format, static_cast<std::uint32_t>(rateHz) * blockAlign);
    put16le(format, blockAlign);
    put16le(format, static_cast<unsigned>(encoding.bits));
    Bytes chunks;
    putText(chunks, "fmt ");
    if (encoding.isFloat) {
        put16le(format, 0);
        put32le(chunks, static_cast<std::uint32_t>(format.size()));
        chunks.insert(chunks.end(), format.begin(), format.end());
        putText(chunks, "fact");
        put32le(chunks, 4);
        put32le(chunks, static_cast<std::uint32_t>(mono.size()));
    } else {
        put32le(chunks, static_cast<std::uint32_t>(format.size()));
        chunks.insert(chunks.end(), format.begin(), format.end());
    }
    putText(chunks, "data");
    put32le(chunks, static_cast<std::uint32_t>(pcm.size()));
    chunks.insert(chunks.end(), pcm.begin(), pcm.end());
    if (pcm.size() % 2 != 0) {
        chunks.push_back(0); // chunks start on even offsets
    }
    Bytes out;
    putText(out, "RIFF");
    put32le(out, static_cast<std::uint32_t>(4 + chunks.size()));
    putText(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// Format 0, 480 ticks per quarter at 120 bpm (1 tick = 1/960 s). A square lead without reverb
// or chorus plays C5, E5, G5 as 0.1 s notes 0.125 s apart; the track ends at 0.5 s, so every
// pass is a short burst and a clear gap.
Bytes tune() {
    Bytes track;
    auto event = [&track](std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
        putVariableLength(track, delta);
        track.insert(track.end(), bytes);
    };
    event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}); // tempo 500000 us per quarter
    event(0, {0xC0, 80});                           // program: Lead 1 (square)
    event(0, {0xB0, 91, 0});                        // reverb send off
    event(0, {0xB0, 93, 0});                        // chorus send off
    event(0, {0xB0, 7, 120});                       // channel volume
    const std::uint8_t notes[] = {72, 76, 79};
    std::uint32_t now = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::uint32_t onAt = static_cast<std::uint32_t>(i) * 120;
        event(onAt - now, {0x90, notes[i], 100});
        event(96, {0x80, notes[i], 64});
        now = onAt + 96;
    }
    event(480 - now, {0xFF, 0x2F, 0x00}); // end of track at 0.5 s
    Bytes out;
    putText(out, "MThd");
    put32be(out, 6);
    put16be(out, 0);
    put16be(out, 1);
    put16be(out, 480);
    putText(out, "MTrk");
    put32be(out, static_cast<std::uint32_t>(track.size()));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    auto blip = [](int rateHz, int channels, SampleEncoding encoding) {
        return wav(toneBurst(rateHz, 0.25, 0.15), rateHz, channels, encoding);
    };
    const bool ok = save(dir + "/tune.mid", tune()) &&
                    save(dir + "/blip.wav", blip(22050, 1, {16, false})) &&
                    save(dir + "/blip_u8.wav", blip(11025, 1, {8, false})) &&
                    save(dir + "/blip_s24.wav", blip(22050, 1, {24, false})) &&
                    save(dir + "/blip_s32.wav", blip(11025, 2, {32, false})) &&
                    save(dir + "/blip_f32.wav", blip(22050, 1, {32, true})) &&
                    save(dir + "/blip_f64.wav", blip(11025, 1, {64, true})) &&
                    save(dir + "/blip_stereo44.wav", blip(44100, 2, {16, false}));
    return ok ? 0 : 1;
}
