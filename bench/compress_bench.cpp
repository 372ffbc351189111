// The zlib helper's whole-buffer work against zlib doing the same, on real data: the image
// data stream of a corpus picture (kodim23.png's IDAT chunks joined), as the PNG decoder and
// the 3D loader meet it.
//
// BM_InflateExact inflates the stream into a buffer of its known size; the baseline is zlib's
// uncompress. BM_Crc32 and BM_Adler32 sum the inflated bytes; the baselines are zlib's crc32
// and adler32.
#include "platform/compress/private/Zlib.h"

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace compress = kxemu::platform::compress;

struct Sample {
    Bytes stream;   // the zlib stream
    Bytes inflated; // what it inflates to
};

std::uint32_t big32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Empty when the corpus is absent.
const Sample& sample() {
    static const Sample loaded = [] {
        std::ifstream in(std::string(KX_CORPUS_DIR) + "/png-bench/kodim23.png", std::ios::binary);
        const Bytes file(std::istreambuf_iterator<char>(in), {});
        Sample s;
        for (std::size_t p = 8; p + 12 <= file.size();) {
            const std::uint32_t length = big32(&file[p]);
            if (p + 12 + length > file.size()) {
                break;
            }
            if (std::equal(&file[p + 4], &file[p + 8], "IDAT")) {
                s.stream.insert(s.stream.end(), &file[p + 8], &file[p + 8] + length);
            }
            p += 12 + length;
        }
        const compress::Inflated inflated = compress::inflate(s.stream, 64u << 20);
        if (inflated.status != compress::InflateStatus::Ok) {
            return Sample{};
        }
        s.inflated = inflated.bytes;
        return s;
    }();
    return loaded;
}

bool ready(benchmark::State& state) {
    if (sample().inflated.empty()) {
        state.SkipWithError("kodim23.png missing from the corpus's png-bench folder");
        return false;
    }
    return true;
}

void BM_InflateExact(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    Bytes out(sample().inflated.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(compress::inflateExact(sample().stream, out));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_InflateExact);

void BM_InflateExact_Baseline(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    Bytes out(sample().inflated.size());
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(out.size());
        benchmark::DoNotOptimize(uncompress(out.data(), &size, sample().stream.data(),
                                            static_cast<uLong>(sample().stream.size())));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_InflateExact_Baseline);

void BM_Crc32(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(compress::crc32(sample().inflated));
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * sample().inflated.size()));
}
BENCHMARK(BM_Crc32);

void BM_Crc32_Baseline(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    const Bytes& bytes = sample().inflated;
    for (auto _ : state) {
        benchmark::DoNotOptimize(::crc32_z(0, bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Crc32_Baseline);

void BM_Adler32(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(compress::adler32(sample().inflated));
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * sample().inflated.size()));
}
BENCHMARK(BM_Adler32);

void BM_Adler32_Baseline(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    const Bytes& bytes = sample().inflated;
    for (auto _ : state) {
        benchmark::DoNotOptimize(::adler32_z(1, bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Adler32_Baseline);

} // namespace
