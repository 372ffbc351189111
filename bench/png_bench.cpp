// PNG decoding and encoding against libpng on the real pictures of the png-bench corpus.
//
// BM_PNGReader/<picture> decodes with the host's decoder; the baseline decodes the same bytes
// with libpng straight into packed ARGB (libpng's own transforms, rows written in place), into
// the same kind of raster. The host decoder takes the image data as one IDAT chunk, so each
// picture is repacked that way once before timing; both sides read the repacked file.
//
// BM_PngEncoderB/<picture> encodes a raster at level 9 without alpha, as the screenshot
// command does; the baseline is libpng's writer at level 9 with its default filter choice.
// Both report the output size in the "bytes_out" counter.
#include "core/ByteArray.h"
#include "platform/raster/Surface.h"
#include "render2d/PNGReader.h"
#include "render2d/PngEncoderB.h"

#include <benchmark/benchmark.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using kxemu::platform::Surface;

const std::string kBenchDir = std::string(KX_CORPUS_DIR) + "/png-bench";

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads <name>.png from the corpus's png-bench folder.
Bytes readBenchImage(const std::string& name) {
    std::string path = kBenchDir;
    path += '/';
    path += name;
    path += ".png";
    return readFile(path);
}

std::uint32_t big32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

void putBig32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
}

// The same file with all IDAT chunks merged into one at the place of the first.
Bytes withSingleIdat(const Bytes& png) {
    Bytes out(png.begin(), png.begin() + 8);
    Bytes merged;
    std::size_t firstIdat = 0;
    for (std::size_t p = 8; p + 12 <= png.size();) {
        const std::uint32_t length = big32(&png[p]);
        const bool idat = std::memcmp(&png[p + 4], "IDAT", 4) == 0;
        if (idat) {
            firstIdat = merged.empty() ? out.size() : firstIdat;
            merged.insert(merged.end(), png.begin() + p + 8, png.begin() + p + 8 + length);
        } else {
            out.insert(out.end(), png.begin() + p, png.begin() + p + 12 + length);
        }
        p += 12 + length;
    }
    // Length, type, data, CRC of type and data.
    Bytes chunk(12 + merged.size());
    putBig32(chunk.data(), static_cast<std::uint32_t>(merged.size()));
    std::memcpy(chunk.data() + 4, "IDAT", 4);
    std::copy(merged.begin(), merged.end(), chunk.begin() + 8);
    putBig32(chunk.data() + 8 + merged.size(),
             static_cast<std::uint32_t>(
                 crc32(0, chunk.data() + 4, static_cast<uInt>(4 + merged.size()))));
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(firstIdat), chunk.begin(), chunk.end());
    return out;
}

java::lang::Array<jbyte> toArray(const Bytes& bytes) {
    java::lang::Array<jbyte> array(static_cast<jint>(bytes.size()));
    std::memcpy(array.data(), bytes.data(), bytes.size());
    return array;
}

// ---- libpng -----------------------------------------------------------------------------

struct MemoryInput {
    const Bytes* bytes = nullptr;
    std::size_t offset = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t size) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (input->offset + size > input->bytes->size()) {
        png_error(png, "read past the end");
    }
    std::memcpy(out, input->bytes->data() + input->offset, size);
    input->offset += size;
}

// Decodes with libpng into packed 0xAARRGGBB (B G R A bytes on a little-endian machine).
std::shared_ptr<Surface> decodeWithLibpng(const Bytes& png) {
    MemoryInput input{&png, 0};
    png_structp ptr = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(ptr);
    std::shared_ptr<Surface> image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(ptr)) != 0) {
        png_destroy_read_struct(&ptr, &info, nullptr);
        return nullptr;
    }
    png_set_read_fn(ptr, &input, readFromMemory);
    png_read_info(ptr, info);
    const int colorType = png_get_color_type(ptr, info);
    png_set_expand(ptr);
    png_set_strip_16(ptr);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(ptr);
    }
    png_set_add_alpha(ptr, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(ptr);
    png_read_update_info(ptr, info);
    const auto width = static_cast<int>(png_get_image_width(ptr, info));
    const auto height = static_cast<int>(png_get_image_height(ptr, info));
    image = std::make_shared<Surface>(width, height);
    rows.reserve(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows.push_back(reinterpret_cast<png_bytep>(image->row(y)));
    }
    png_read_image(ptr, rows.data());
    png_read_end(ptr, nullptr);
    png_destroy_read_struct(&ptr, &info, nullptr);
    return image;
}

void appendToVector(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Encodes an opaque raster as 8-bit RGB at `level` with libpng's default filter heuristics.
Bytes encodeWithLibpng(const Surface& image, int level) {
    Bytes out;
    png_structp ptr = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(ptr);
    if (setjmp(png_jmpbuf(ptr)) != 0) {
        png_destroy_write_struct(&ptr, &info);
        return {};
    }
    png_set_write_fn(ptr, &out, appendToVector, nullptr);
    png_set_compression_level(ptr, level);
    png_set_IHDR(ptr, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(ptr, info);
    png_set_filler(ptr, 0, PNG_FILLER_AFTER);
    png_set_bgr(ptr);
    for (int y = 0; y < image.height(); ++y) {
        png_write_row(ptr, reinterpret_cast<png_const_bytep>(image.row(y)));
    }
    png_write_end(ptr, nullptr);
    png_destroy_write_struct(&ptr, &info);
    return out;
}

// ---- Benchmarks -------------------------------------------------------------------------

void decodeWithHost(benchmark::State& state, const Bytes& png) {
    const java::lang::Array<jbyte> data = toArray(png);
    for (auto _ : state) {
        kxemu::ByteArray buffer(data);
        benchmark::DoNotOptimize(kxemu::PNGReader().read(buffer));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * png.size()));
}

void decodeBaseline(benchmark::State& state, const Bytes& png) {
    for (auto _ : state) {
        std::shared_ptr<Surface> image = decodeWithLibpng(png);
        if (!image) {
            state.SkipWithError("libpng failed to decode the picture");
            return;
        }
        benchmark::DoNotOptimize(image);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * png.size()));
}

void encodeWithHost(benchmark::State& state, const std::shared_ptr<Surface>& image) {
    std::size_t size = 0;
    for (auto _ : state) {
        kxemu::PngEncoderB encoder(image, false, kxemu::PngEncoder::FILTER_NONE, 9);
        const java::lang::Array<jbyte> png = encoder.pngEncode();
        size = png.isNull() ? 0 : static_cast<std::size_t>(png.length());
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes_out"] = static_cast<double>(size);
}

void encodeBaseline(benchmark::State& state, const std::shared_ptr<Surface>& image) {
    std::size_t size = 0;
    for (auto _ : state) {
        const Bytes png = encodeWithLibpng(*image, 9);
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes_out"] = static_cast<double>(size);
}

// Opaque copy of a decoded picture, as the screen raster the screenshot command encodes.
std::shared_ptr<Surface> opaque(const Surface& image) {
    auto copy = std::make_shared<Surface>(image.width(), image.height());
    std::transform(image.pixels(), image.pixels() + std::size_t(image.width()) * image.height(),
                   copy->pixels(), [](std::uint32_t p) { return p | 0xFF000000u; });
    return copy;
}

// The benchmark library owns every benchmark it registers, but the static analyser assumes a
// function declared in a system header never takes ownership of a pointer, so it reports each
// RegisterBenchmark call as a leak inside benchmark.h. The suppression covers that one check for
// the registration code only.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void registerAll() {
    std::vector<std::string> names;
    if (std::filesystem::is_directory(kBenchDir)) {
        for (const auto& entry : std::filesystem::directory_iterator(kBenchDir)) {
            if (entry.path().extension() == ".png") {
                names.push_back(entry.path().stem().string());
            }
        }
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        benchmark::RegisterBenchmark("BM_PNGReader/corpus", [](benchmark::State& state) {
            state.SkipWithError("corpus folder png-bench is absent");
        });
        return;
    }
    for (const std::string& name : names) {
        const Bytes png = withSingleIdat(readBenchImage(name));
        benchmark::RegisterBenchmark(("BM_PNGReader/" + name).c_str(),
                                     [png](benchmark::State& state) { decodeWithHost(state, png); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_PNGReader_Baseline/" + name).c_str(),
                                     [png](benchmark::State& state) { decodeBaseline(state, png); })
            ->Unit(benchmark::kMicrosecond);
    }
    for (const std::string& name :
         {std::string("kodim23"), std::string("lorem_ipsum_screenshot")}) {
        const std::shared_ptr<Surface> decoded = decodeWithLibpng(readBenchImage(name));
        if (!decoded) {
            continue;
        }
        const std::shared_ptr<Surface> image = opaque(*decoded);
        benchmark::RegisterBenchmark(
            ("BM_PngEncoderB/" + name).c_str(),
            [image](benchmark::State& state) { encodeWithHost(state, image); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("BM_PngEncoderB_Baseline/" + name).c_str(),
            [image](benchmark::State& state) { encodeBaseline(state, image); })
            ->Unit(benchmark::kMillisecond);
    }
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

const bool kRegistered = (registerAll(), true);

} // namespace
