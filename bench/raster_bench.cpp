// Software drawing speed: one typical 240 x 320 game frame drawn through Graphics (background
// fill, a 15 x 20 grid of 16 x 16 RGBA tiles, 40 RGBA sprites of 24 x 24, 20 fills, 30 lines,
// 10 filled arcs, 10 mirrored region draws, 20 strings in bitmap fonts of 3 colours), and the
// single operations it is made of.
//
// BM_Frame_Baseline is the same frame drawn by the desktop Java 2D library on a BufferedImage
// (bench/java2d/FrameBench.java, run once with `java`); it is skipped when no `java` program is
// installed. Both frame figures are the drawing thread's CPU time per frame (reported as manual
// time), so a busy machine slows neither: "frames per second on one core". The other
// baselines are plain loops doing the same pixel work without clipping or compositing.
#include "core/Resources.h"
#include "host/Emulator.h"
#include "midp/lcdui/Font.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/Sprite.h"
#include "platform/gl/private/GlApi.h"
#include "platform/gl/private/OffscreenContext.h"
#include "render2d/GLMaster.h"
#include "render2d/GlRenderer2D.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::game::Sprite;

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// The pictures: the same functions as in FrameBench.java.
// Tiles 0..7 are opaque ground; tiles 8..15 are decorations: an opaque diamond with a
// half-transparent rim on a transparent background.
std::uint32_t tilePixel(int t, int i, int j) {
    const int distance = (i < 8 ? 7 - i : i - 8) + (j < 8 ? 7 - j : j - 8);
    const std::uint32_t a =
        t < 8 ? 0xFF : (distance < 7 + t % 3 ? 0xFF : (distance == 7 + t % 3 ? 0x80 : 0x00));
    const std::uint32_t r = (t * 29 + i * 7) & 0xFF;
    const std::uint32_t g = (t * 53 + j * 5) & 0xFF;
    const std::uint32_t b = (i * j + t * 11) & 0xFF;
    return a << 24 | r << 16 | g << 8 | b;
}

std::uint32_t spritePixel(int s, int i, int j) {
    const double dx = i - 11.5;
    const double dy = j - 11.5;
    const double d2 = dx * dx + dy * dy;
    const std::uint32_t a = d2 > 121 ? 0x00 : (d2 > 100 ? 0x80 : 0xFF);
    const std::uint32_t r = (s * 40 + i * 9) & 0xFF;
    const std::uint32_t g = (s * 70 + j * 9) & 0xFF;
    const std::uint32_t b = (i + j + s * 30) & 0xFF;
    return a << 24 | r << 16 | g << 8 | b;
}

template <class PixelOf> std::shared_ptr<Image> makeImage(int width, int height, PixelOf pixelOf) {
    auto image = Image::createImage(width, height);
    kxemu::platform::Surface* raster = image->emuRaster();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            raster->row(y)[x] = pixelOf(x, y);
        }
    }
    return image;
}

// The bitmap font set of a 240 x 320 handset, registered as packaged resources from the
// source tree (the benchmark does not link the game's resources). True when it loaded.
bool useHandsetFonts() {
    static const bool loaded = [] {
        static std::vector<std::vector<std::uint8_t>> files;
        files.reserve(12);
        const std::filesystem::path folder =
            std::filesystem::path(KX_SOURCE_DIR) / "fonts/KorvexEmuFonts/SE-S700";
        for (const char* size : {"small", "medium", "large"}) {
            for (const char* style : {"plain", "bold"}) {
                for (const char* extension : {".cor", ".png"}) {
                    const std::string name = std::string(size) + "_" + style + extension;
                    std::ifstream in(folder / name, std::ios::binary);
                    files.emplace_back(std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>());
                    kxemu::Resources::add("KorvexEmuFonts/SE-S700/" + name, files.back().data(),
                                          files.back().size());
                }
            }
        }
        kxemu::Emulator::emuHandsetFont = "SE-S700";
        Font::emuReloadFonts();
        return Font::getDefaultFont()->emuFontImg != nullptr;
    }();
    return loaded;
}

struct Frame {
    std::shared_ptr<Image> screen = Image::createImage(kWidth, kHeight);
    std::shared_ptr<Graphics> g = screen->getGraphics();
    std::shared_ptr<Image> tiles = makeImage(
        128, 32, [](int x, int y) { return tilePixel((y / 16) * 8 + x / 16, x % 16, y % 16); });
    std::vector<std::shared_ptr<Image>> sprites;
    std::shared_ptr<Font> font =
        Font::getFont(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);

    Frame() {
        for (int s = 0; s < 4; ++s) {
            sprites.push_back(
                makeImage(24, 24, [s](int x, int y) { return spritePixel(s, x, y); }));
        }
        g->setFont(font);
    }

    void fill() {
        g->setColor(0x203040);
        g->fillRect(0, 0, kWidth, kHeight);
    }
    void tileGrid() {
        for (int row = 0; row < 20; ++row) {
            for (int col = 0; col < 15; ++col) {
                const int t = (row * 7 + col * 3) % 16;
                g->drawRegion(tiles, (t % 8) * 16, (t / 8) * 16, 16, 16, Sprite::TRANS_NONE,
                              col * 16, row * 16, Graphics::TOP | Graphics::LEFT);
            }
        }
    }
    void spriteBlits() {
        for (int k = 0; k < 40; ++k) {
            g->drawImage(sprites[k % 4], (k * 37) % 216, (k * 53) % 296,
                         Graphics::TOP | Graphics::LEFT);
        }
    }
    void fills() {
        for (int k = 0; k < 20; ++k) {
            g->setColor((k * 0x1F2F3F) & 0xFFFFFF);
            g->fillRect((k * 23) % 200, (k * 31) % 300, 40, 20);
        }
    }
    void lines() {
        for (int k = 0; k < 30; ++k) {
            g->setColor((k * 0x3F2F1F) & 0xFFFFFF);
            g->drawLine((k * 17) % 240, (k * 29) % 320, (k * 71 + 50) % 240, (k * 43 + 90) % 320);
        }
    }
    void arcs() {
        for (int k = 0; k < 10; ++k) {
            g->setColor((k * 0x102030 + 0x808080) & 0xFFFFFF);
            g->fillArc((k * 41) % 220, (k * 59) % 300, 20, 20, 0, 360);
        }
    }
    void mirroredRegions() {
        for (int k = 0; k < 10; ++k) {
            g->drawRegion(sprites[k % 4], 0, 0, 24, 24, Sprite::TRANS_MIRROR, (k * 47) % 216,
                          (k * 61) % 296, Graphics::TOP | Graphics::LEFT);
        }
    }
    void strings() {
        static const char* const kTexts[] = {"SCORE 0012345", "LIVES 3", "LEVEL 07 - CAVES",
                                             "PAUSE"};
        static const jint kColours[] = {0xFFFFFF, 0xFFFF00, 0x00FF00};
        for (int k = 0; k < 20; ++k) {
            g->setColor(kColours[k % 3]);
            g->drawString(kTexts[k % 4], (k * 7) % 120, 4 + k * 15, Graphics::TOP | Graphics::LEFT);
        }
    }
    void all() {
        fill();
        tileGrid();
        spriteBlits();
        fills();
        lines();
        arcs();
        mirroredRegions();
        strings();
    }
};

double threadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_Frame(benchmark::State& state) {
    if (!useHandsetFonts()) {
        state.SkipWithError("the SE-S700 bitmap fonts under fonts/KorvexEmuFonts did not load");
        return;
    }
    Frame frame;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        frame.all();
        benchmark::DoNotOptimize(frame.screen->emuRaster()->pixels());
        state.SetIterationTime(threadCpuSeconds() - start);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame)->UseManualTime();

double wallSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The same frame in OpenGL mode on Mesa's llvmpipe (headless, no GPU): the screen Graphics
// draws through GlRenderer2D on the thread that owns the context. Wall time up to glFinish,
// because llvmpipe rasterizes on threads of its own; the baseline is the software frame timed
// the same way in the same run.
void BM_FrameOpenGl(benchmark::State& state) {
    if (!useHandsetFonts()) {
        state.SkipWithError("the SE-S700 bitmap fonts under fonts/KorvexEmuFonts did not load");
        return;
    }
    // The -3d window leaves llvmpipe its rasterizer threads, one per core by default; the
    // offscreen helper turns them off (for the ThreadSanitizer tests) unless this is set first.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 0);
    kxemu::platform::gl::OffscreenContext context(kWidth, kHeight);
    if (!context.ok()) {
        state.SkipWithError(context.error().c_str());
        return;
    }
    kxemu::Emulator::canvasWidth = kWidth;
    kxemu::Emulator::canvasHeight = kHeight;
    kxemu::GLMaster::emuStartOnCurrentContext(kWidth, kHeight);
    Frame frame;
    const auto renderer = std::make_shared<kxemu::render2d::GlRenderer2D>();
    frame.g->setGraphics(renderer);
    frame.g->setClip(0, 0, kWidth, kHeight);
    const kxemu::platform::gl::Api& gl = kxemu::platform::gl::api();
    for (auto _ : state) {
        const double start = wallSeconds();
        frame.all();
        renderer->finishFrame();
        gl.glFinish();
        state.SetIterationTime(wallSeconds() - start);
    }
    state.SetItemsProcessed(state.iterations());
    kxemu::GLMaster::emuResetState();
}
BENCHMARK(BM_FrameOpenGl)->UseManualTime();

void BM_FrameOpenGl_Baseline(benchmark::State& state) {
    if (!useHandsetFonts()) {
        state.SkipWithError("the SE-S700 bitmap fonts under fonts/KorvexEmuFonts did not load");
        return;
    }
    Frame frame;
    for (auto _ : state) {
        const double start = wallSeconds();
        frame.all();
        benchmark::DoNotOptimize(frame.screen->emuRaster()->pixels());
        state.SetIterationTime(wallSeconds() - start);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOpenGl_Baseline)->UseManualTime();

// The Java 2D figures, measured once per process by running FrameBench.java.
std::optional<std::map<std::string, double>> java2dFigures(std::string& error) {
    static std::optional<std::map<std::string, double>> figures;
    static std::string failure;
    static bool ran = false;
    if (!ran) {
        ran = true;
        const std::filesystem::path output =
            std::filesystem::temp_directory_path() /
            ("kx_java2d_frame_" + std::to_string(static_cast<long>(::getpid())) + ".txt");
        std::string java;
        std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
        for (std::string folder; std::getline(path, folder, ':');) {
            if (!folder.empty() && ::access((folder + "/java").c_str(), X_OK) == 0) {
                java = folder + "/java";
                break;
            }
        }
        if (java.empty()) {
            failure = "no java program on the PATH";
        } else {
            std::vector<std::string> args{java, "-Djava.awt.headless=true",
                                          std::string(KX_SOURCE_DIR) +
                                              "/bench/java2d/FrameBench.java"};
            std::vector<char*> argv;
            argv.reserve(args.size() + 1);
            for (std::string& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
            pid_t pid = 0;
            int status = -1;
            if (::posix_spawn(&pid, java.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
                ::waitpid(pid, &status, 0);
            }
            posix_spawn_file_actions_destroy(&actions);
            std::map<std::string, double> values;
            std::ifstream in(output);
            std::string name;
            double value = 0;
            while (in >> name >> value) {
                values[name] = value;
            }
            std::filesystem::remove(output);
            if (status != 0 || !values.count("frame_ns")) {
                failure = "java bench/java2d/FrameBench.java failed";
            } else {
                figures = values;
            }
        }
    }
    error = failure;
    return figures;
}

void BM_Frame_Baseline(benchmark::State& state) {
    std::string error;
    const auto figures = java2dFigures(error);
    if (!figures) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double seconds = figures->at("frame_ns") * 1e-9;
    for (auto _ : state) {
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("Java 2D on a BufferedImage");
}
BENCHMARK(BM_Frame_Baseline)->UseManualTime()->Iterations(1000);

// The parts of the frame on their own (no baseline: they add up to BM_Frame).
void BM_FramePart(benchmark::State& state, void (Frame::*part)()) {
    if (!useHandsetFonts()) {
        state.SkipWithError("the SE-S700 bitmap fonts under fonts/KorvexEmuFonts did not load");
        return;
    }
    Frame frame;
    frame.fill();
    for (auto _ : state) {
        (frame.*part)();
        benchmark::DoNotOptimize(frame.screen->emuRaster()->pixels());
    }
}
BENCHMARK_CAPTURE(BM_FramePart, tiles_300, &Frame::tileGrid);
BENCHMARK_CAPTURE(BM_FramePart, sprites_40, &Frame::spriteBlits);
BENCHMARK_CAPTURE(BM_FramePart, fills_20, &Frame::fills);
BENCHMARK_CAPTURE(BM_FramePart, lines_30, &Frame::lines);
BENCHMARK_CAPTURE(BM_FramePart, arcs_10, &Frame::arcs);
BENCHMARK_CAPTURE(BM_FramePart, mirrored_10, &Frame::mirroredRegions);
BENCHMARK_CAPTURE(BM_FramePart, strings_20, &Frame::strings);

// A whole-screen opaque fill, against std::fill over the same pixels.
void BM_Fill(benchmark::State& state) {
    Frame frame;
    frame.g->setColor(0x123456);
    for (auto _ : state) {
        frame.g->fillRect(0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(frame.screen->emuRaster()->pixels());
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_Fill);

void BM_Fill_Baseline(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0xFF123456u);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_Fill_Baseline);

// One 24 x 24 sprite with transparent corners and a half-transparent rim, against a plain
// copy of its rows.
void BM_SpriteBlit(benchmark::State& state) {
    Frame frame;
    frame.fill();
    for (auto _ : state) {
        frame.g->drawImage(frame.sprites[1], 100, 100, Graphics::TOP | Graphics::LEFT);
        benchmark::DoNotOptimize(frame.screen->emuRaster()->pixels());
    }
    state.SetItemsProcessed(state.iterations() * 24 * 24);
}
BENCHMARK(BM_SpriteBlit);

void BM_SpriteBlit_Baseline(benchmark::State& state) {
    Frame frame;
    const kxemu::platform::Surface& sprite = *frame.sprites[1]->emuRaster();
    kxemu::platform::Surface& screen = *frame.screen->emuRaster();
    for (auto _ : state) {
        for (int y = 0; y < 24; ++y) {
            std::copy_n(sprite.row(y), 24, screen.row(100 + y) + 100);
        }
        benchmark::DoNotOptimize(screen.pixels());
    }
    state.SetItemsProcessed(state.iterations() * 24 * 24);
}
BENCHMARK(BM_SpriteBlit_Baseline);

// A 191 x 131 slanted line, against a bare Bresenham loop writing the same pixels.
void BM_Line(benchmark::State& state) {
    Frame frame;
    frame.g->setColor(0xFFFFFF);
    for (auto _ : state) {
        frame.g->drawLine(10, 20, 200, 150);
        benchmark::DoNotOptimize(frame.screen->emuRaster()->pixels());
    }
    state.SetItemsProcessed(state.iterations() * 191);
}
BENCHMARK(BM_Line);

void BM_Line_Baseline(benchmark::State& state) {
    Frame frame;
    kxemu::platform::Surface& screen = *frame.screen->emuRaster();
    for (auto _ : state) {
        int error = 190;
        int y = 20;
        for (int x = 10; x <= 200; ++x) {
            screen.row(y)[x] = 0xFFFFFFFFu;
            error += 2 * 130;
            if (error >= 2 * 190) {
                error -= 2 * 190;
                ++y;
            }
        }
        benchmark::DoNotOptimize(screen.pixels());
    }
    state.SetItemsProcessed(state.iterations() * 191);
}
BENCHMARK(BM_Line_Baseline);

} // namespace
