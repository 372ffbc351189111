// Loading corpus scene files from memory, against a baseline that only walks their sections,
// sums each with Adler-32 and inflates the compressed ones: the least any loader must do.
// /0 is the largest file, dm3g-test.m3g (zlib sections, a skinned mesh with 2,249 bone
// references, 23 animation tracks); /1 is wz-teapot.m3g (zlib, one textured mesh, no skin),
// which shows the loader's own cost without the skinned mesh's bone table.
#include "core/Log.h"
#include "m3g/Loader.h"

#include <benchmark/benchmark.h>

#include <libdeflate.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const SCENES[] = {"dm3g-test.m3g", "wz-teapot.m3g"};

Bytes readScene(const char* name) {
    std::ifstream in(std::string(KX_CORPUS_DIR) + "/m3g/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The scene of the benchmark's argument; empty when the corpus is absent.
const Bytes& sceneFile(const benchmark::State& state) {
    static const Bytes files[] = {readScene(SCENES[0]), readScene(SCENES[1])};
    return files[state.range(0)];
}

bool ready(benchmark::State& state) {
    if (sceneFile(state).empty()) {
        state.SkipWithError("corpus scene file not found");
        return false;
    }
    return true;
}

std::uint32_t little32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

void BM_LoadScene(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    kxemu::Log::setOutputSink([](bool, const std::string&) {});
    const Bytes& file = sceneFile(state);
    const java::lang::Array<jbyte> data(reinterpret_cast<const jbyte*>(file.data()),
                                        reinterpret_cast<const jbyte*>(file.data() + file.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(javax::microedition::m3g::Loader::load(data, 0));
    }
    kxemu::Log::setOutputSink({});
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void BM_LoadScene_Baseline(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    const Bytes& file = sceneFile(state);
    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    Bytes data;
    for (auto _ : state) {
        std::uint32_t sums = 0;
        for (std::size_t p = 12; p + 13 <= file.size();) {
            const std::uint32_t total = little32(&file[p + 1]);
            const std::uint32_t size = little32(&file[p + 5]);
            sums ^= libdeflate_adler32(1, &file[p], total - 4);
            if (file[p] == 1) {
                data.resize(size);
                libdeflate_zlib_decompress(inflater.get(), &file[p + 9], total - 13, data.data(),
                                           size, nullptr);
                benchmark::DoNotOptimize(data.data());
            }
            p += total;
        }
        benchmark::DoNotOptimize(sums);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

BENCHMARK(BM_LoadScene)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadScene_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
