// The 3D core's hot paths beside plain baselines measured in the same run:
//  - animate() of a 200-node world with 100 translation tracks, against a loop that samples
//    the same keyframes (segment search and linear interpolation) and writes the same values,
//    with all tracks keyed at the same times and with each track keyed at its own;
//  - Transform products against an inlined 4 × 4 float product;
//  - Texture2D::apply of an unchanged 256 × 256 RGBA texture on a headless Mesa context,
//    against binding it and uploading its pixels with glTexImage2D every time;
//  - skinning a 2,000-vertex mesh with 20 bones, three per vertex, against transforming the
//    same vertices by one matrix each.
#include "m3g/RenderQueue.h"
#include "m3g/m3g.h"
#include "platform/gl/private/GlApi.h"
#include "platform/gl/private/OffscreenContext.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace javax::microedition::m3g;
using java::lang::Array;
namespace gl = kxemu::platform::gl;

namespace {

constexpr int kNodes = 200;
constexpr int kTracks = 100;
constexpr int kKeyframes = 8;
constexpr int kDuration = 1000;

// Keyframe k of track t: value (t + k, 2k, −k) at time 125·k. Exported animations mostly key
// all their tracks at the same frames; tracks keyed at their own times are moved by up to ±25
// (the first keyframe stays at 0).
int keyTime(int track, int key, bool ownTimes) {
    const int even = key * kDuration / kKeyframes;
    return ownTimes && key > 0 ? even + track % 51 - 25 : even;
}

float keyValue(int track, int key, int component) {
    const float values[3] = {static_cast<float>(track + key), static_cast<float>(2 * key),
                             static_cast<float>(-key)};
    return values[component];
}

std::shared_ptr<World> buildWorld(bool ownTimes) {
    auto world = std::make_shared<World>();
    auto controller = std::make_shared<AnimationController>();
    for (int n = 0; n < kNodes; ++n) {
        auto node = std::make_shared<Group>();
        if (n < kTracks) {
            auto sequence =
                std::make_shared<KeyframeSequence>(kKeyframes, 3, KeyframeSequence::LINEAR);
            for (int k = 0; k < kKeyframes; ++k) {
                sequence->setKeyframe(
                    k, keyTime(n, k, ownTimes),
                    Array<jfloat>{keyValue(n, k, 0), keyValue(n, k, 1), keyValue(n, k, 2)});
            }
            sequence->setDuration(kDuration);
            sequence->setRepeatMode(KeyframeSequence::LOOP);
            auto track = std::make_shared<AnimationTrack>(sequence, AnimationTrack::TRANSLATION);
            track->setController(controller);
            node->addAnimationTrack(track);
        }
        world->addChild(node);
    }
    return world;
}

void animateWorld(benchmark::State& state, bool ownTimes) {
    auto world = buildWorld(ownTimes);
    int time = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world->animate(time));
        time = (time + 37) % 100000;
    }
    state.SetItemsProcessed(state.iterations() * kTracks);
}

// The same keyframes sampled in a plain loop: wrap the time, find the segment, interpolate,
// write the translation of the node.
void animateBaseline(benchmark::State& state, bool ownTimes) {
    struct Track {
        std::array<int, kKeyframes> times;
        std::array<float, kKeyframes * 3> values;
    };
    std::vector<Track> tracks(kTracks);
    for (int t = 0; t < kTracks; ++t) {
        for (int k = 0; k < kKeyframes; ++k) {
            tracks[t].times[k] = keyTime(t, k, ownTimes);
            for (int c = 0; c < 3; ++c) {
                tracks[t].values[k * 3 + c] = keyValue(t, k, c);
            }
        }
    }
    std::vector<std::array<float, 3>> translations(kNodes);
    int time = 0;
    for (auto _ : state) {
        const float local = static_cast<float>(time % kDuration);
        for (int t = 0; t < kTracks; ++t) {
            const Track& track = tracks[t];
            int i = 0;
            while (i < kKeyframes - 1 && static_cast<float>(track.times[i + 1]) <= local) {
                ++i;
            }
            const int j = (i + 1) % kKeyframes;
            const int span = (j == 0 ? kDuration : track.times[j]) - track.times[i];
            const float s = (local - static_cast<float>(track.times[i])) / static_cast<float>(span);
            for (int c = 0; c < 3; ++c) {
                const float a = track.values[i * 3 + c];
                translations[t][c] = a + (track.values[j * 3 + c] - a) * s;
            }
        }
        benchmark::DoNotOptimize(translations.data());
        benchmark::ClobberMemory();
        time = (time + 37) % 100000;
    }
    state.SetItemsProcessed(state.iterations() * kTracks);
}

void BM_AnimateWorld(benchmark::State& state) {
    animateWorld(state, false);
}
BENCHMARK(BM_AnimateWorld);

void BM_AnimateWorld_Baseline(benchmark::State& state) {
    animateBaseline(state, false);
}
BENCHMARK(BM_AnimateWorld_Baseline);

// Every track keyed at its own times: each track looks its time up for itself.
void BM_AnimateWorldOwnTimes(benchmark::State& state) {
    animateWorld(state, true);
}
BENCHMARK(BM_AnimateWorldOwnTimes);

void BM_AnimateWorldOwnTimes_Baseline(benchmark::State& state) {
    animateBaseline(state, true);
}
BENCHMARK(BM_AnimateWorldOwnTimes_Baseline);

constexpr int kProducts = 1000;

void BM_TransformProduct(benchmark::State& state) {
    Transform product;
    Transform step;
    step.postRotate(1, 0, 0, 1);
    step.postTranslate(0.001f, 0, 0);
    for (auto _ : state) {
        product.setIdentity();
        for (int i = 0; i < kProducts; ++i) {
            product.postMultiply(std::shared_ptr<Transform>(std::shared_ptr<Transform>(), &step));
        }
        benchmark::DoNotOptimize(product.data());
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}
BENCHMARK(BM_TransformProduct);

void BM_TransformProduct_Baseline(benchmark::State& state) {
    Transform stepTransform;
    stepTransform.postRotate(1, 0, 0, 1);
    stepTransform.postTranslate(0.001f, 0, 0);
    float step[16];
    std::copy_n(stepTransform.data(), 16, step);
    float product[16];
    // Transform::postMultiply reads both operands from memory and stores the product every
    // time; without these the compiler keeps the product in registers for all 1000 steps and
    // splats the step's elements once, which is less work than the operation measured.
    benchmark::DoNotOptimize(step);
    for (auto _ : state) {
        std::fill_n(product, 16, 0.0f);
        product[0] = product[5] = product[10] = product[15] = 1;
        for (int i = 0; i < kProducts; ++i) {
            float result[16];
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    result[4 * c + r] =
                        product[r] * step[4 * c] + product[4 + r] * step[4 * c + 1] +
                        product[8 + r] * step[4 * c + 2] + product[12 + r] * step[4 * c + 3];
                }
            }
            std::copy_n(result, 16, product);
            benchmark::DoNotOptimize(product);
        }
        benchmark::DoNotOptimize(product);
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}
BENCHMARK(BM_TransformProduct_Baseline);

constexpr int kTextureSide = 256;

std::unique_ptr<gl::OffscreenContext> textureContext(benchmark::State& state) {
    auto context = std::make_unique<gl::OffscreenContext>(64, 64);
    if (!context->ok()) {
        state.SkipWithError(context->error().c_str());
        return nullptr;
    }
    return context;
}

// A frame applies many textures and finishes once. A fence after every apply would be much of
// what the loop measures (llvmpipe allocates, waits on and frees one each time), so both loops
// finish after each batch: whatever a driver defers is still paid for inside the loop.
constexpr int kAppliesPerFinish = 32;

void finishAfterEachBatch(int& sinceFinish) {
    if (++sinceFinish == kAppliesPerFinish) {
        gl::api().glFinish();
        sinceFinish = 0;
    }
}

void BM_TextureApply(benchmark::State& state) {
    auto context = textureContext(state);
    if (!context) {
        return;
    }
    auto texture = std::make_shared<Texture2D>(
        std::make_shared<Image2D>(Image2D::RGBA, kTextureSide, kTextureSide));
    gl::api().glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    texture->apply(); // the first use uploads
    int sinceFinish = 0;
    for (auto _ : state) {
        texture->apply();
        finishAfterEachBatch(sinceFinish);
    }
}
BENCHMARK(BM_TextureApply);

// What apply() costs when it uploads every time: bind, then the texture image and parameters.
void BM_TextureApply_Baseline(benchmark::State& state) {
    auto context = textureContext(state);
    if (!context) {
        return;
    }
    const gl::Api& g = gl::api();
    std::vector<std::uint8_t> pixels(kTextureSide * kTextureSide * 4, 0xFF);
    GLuint name = 0;
    g.glGenTextures(1, &name);
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int sinceFinish = 0;
    for (auto _ : state) {
        g.glBindTexture(GL_TEXTURE_2D, name);
        g.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSide, kTextureSide, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, pixels.data());
        g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        g.glEnable(GL_TEXTURE_2D);
        finishAfterEachBatch(sinceFinish);
    }
    g.glDeleteTextures(1, &name);
}
BENCHMARK(BM_TextureApply_Baseline);

constexpr int kSkinVertices = 2000;
constexpr int kBones = 20;
constexpr int kBonesPerVertex = 3;

// A mesh of kSkinVertices vertices in runs of 100; each run follows kBonesPerVertex bones.
struct SkinnedFigure {
    std::shared_ptr<SkinnedMesh> mesh;
    std::vector<std::shared_ptr<Group>> bones;

    SkinnedFigure() {
        Array<jshort> values(3 * kSkinVertices);
        for (int i = 0; i < values.length(); ++i) {
            values[i] = static_cast<jshort>(i % 2000 - 1000);
        }
        auto positions = std::make_shared<VertexArray>(kSkinVertices, 3, 2);
        positions->set(0, kSkinVertices, values);
        auto vb = std::make_shared<VertexBuffer>();
        vb->setPositions(positions, 1, Array<jfloat>());
        auto skeleton = std::make_shared<Group>();
        for (int b = 0; b < kBones; ++b) {
            bones.push_back(std::make_shared<Group>());
            skeleton->addChild(bones.back());
        }
        mesh = std::make_shared<SkinnedMesh>(
            vb, std::make_shared<TriangleStripArray>(0, Array<jint>{3}), nullptr, skeleton);
        const int run = kSkinVertices / kBones;
        for (int k = 0; k < kBonesPerVertex; ++k) {
            for (int b = 0; b < kBones; ++b) {
                mesh->addTransform(bones[static_cast<std::size_t>((b + k) % kBones)], k + 1,
                                   b * run, run);
            }
        }
        for (int b = 0; b < kBones; ++b) {
            bones[static_cast<std::size_t>(b)]->setOrientation(static_cast<float>(b), 0, 0, 1);
        }
    }
};

void BM_SkinMesh(benchmark::State& state) {
    SkinnedFigure figure;
    RenderQueue queue;
    constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (auto _ : state) {
        // A traversal marks the mesh for one new deformation.
        figure.mesh->setupRender(kIdentity, nullptr, queue);
        figure.mesh->morph();
        benchmark::DoNotOptimize(figure.mesh->getMorphedVertexBuffer().get());
    }
    state.SetItemsProcessed(state.iterations() * kSkinVertices);
}
BENCHMARK(BM_SkinMesh);

// The same vertices, each converted to float, transformed by one matrix and stored back as a
// 16-bit value.
void BM_SkinMesh_Baseline(benchmark::State& state) {
    std::vector<jshort> in(3 * kSkinVertices);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = static_cast<jshort>(static_cast<int>(i % 2000) - 1000);
    }
    std::vector<jshort> out(in.size());
    Transform matrix;
    matrix.postRotate(10, 0, 0, 1);
    const float* m = matrix.data();
    for (auto _ : state) {
        for (std::size_t v = 0; v < in.size(); v += 3) {
            const float x = in[v];
            const float y = in[v + 1];
            const float z = in[v + 2];
            for (int c = 0; c < 3; ++c) {
                out[v + static_cast<std::size_t>(c)] = static_cast<jshort>(
                    std::lround(m[c] * x + m[4 + c] * y + m[8 + c] * z + m[12 + c]));
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSkinVertices);
}
BENCHMARK(BM_SkinMesh_Baseline);

} // namespace
