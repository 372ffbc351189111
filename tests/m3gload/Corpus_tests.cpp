// Every scene file of the corpus loads by name (external pictures beside it) and matches what
// an independent reader found in it: roots, objects by type, mesh vertex, submesh and triangle
// counts, and image formats and sizes; and its world, drawn headless in software mode, shows
// the model.
#include "m3g/m3g.h"
#include "m3gload/support/Json.h"
#include "m3gload/support/Loading.h"
#include "m3gload/support/TestResources.h"
#include "midp/lcdui/Graphics.h"
#include "platform/raster/Surface.h"
#include "render2d/GLMaster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

using namespace javax::microedition::m3g;
using namespace kxemu::test;

namespace {

// The most derived API class of an object, by the names the facts files use.
std::string typeName(const Object3D& object) {
    // World is a Group, and SkinnedMesh and MorphingMesh are Meshes, so a dynamic_cast to the base
    // would succeed for them too. The derived classes have to be tested before their bases.
    if (dynamic_cast<const World*>(&object)) {
        return "World";
    }
    if (dynamic_cast<const SkinnedMesh*>(&object)) {
        return "SkinnedMesh";
    }
    if (dynamic_cast<const MorphingMesh*>(&object)) {
        return "MorphingMesh";
    }
// Tests one class and returns its own spelling, so the name compared with the facts cannot drift
// from the type. A class missing from the list ends as "?" and shows up as a mismatch in the type
// counts.
#define KX_TYPE_NAME(T)                                                                            \
    if (dynamic_cast<const T*>(&object)) {                                                         \
        return #T;                                                                                 \
    }
    KX_TYPE_NAME(Mesh)
    KX_TYPE_NAME(Sprite3D)
    KX_TYPE_NAME(Camera)
    KX_TYPE_NAME(Light)
    KX_TYPE_NAME(Group)
    KX_TYPE_NAME(AnimationController)
    KX_TYPE_NAME(AnimationTrack)
    KX_TYPE_NAME(Appearance)
    KX_TYPE_NAME(Background)
    KX_TYPE_NAME(CompositingMode)
    KX_TYPE_NAME(Fog)
    KX_TYPE_NAME(PolygonMode)
    KX_TYPE_NAME(Image2D)
    KX_TYPE_NAME(TriangleStripArray)
    KX_TYPE_NAME(Material)
    KX_TYPE_NAME(Texture2D)
    KX_TYPE_NAME(KeyframeSequence)
    KX_TYPE_NAME(VertexArray)
    KX_TYPE_NAME(VertexBuffer)
#undef KX_TYPE_NAME
    return "?";
}

// (type, vertices, submeshes, triangles, non-degenerate triangles) of a mesh.
using MeshCounts = std::tuple<std::string, int, int, int, int>;

MeshCounts countsOf(Mesh& mesh) {
    int triangles = 0;
    int proper = 0;
    for (jint s = 0; s < mesh.getSubmeshCount(); ++s) {
        const auto strips = mesh.getIndexBuffer(s);
        jint corners[3];
        // The loop ends when getIndices() returns false for a triangle number past the last one,
        // so no triangle count has to be known beforehand.
        for (jint t = 0; strips->getIndices(t, corners); ++t) {
            ++triangles;
            // The comparison adds 1 or 0. A strip's joining triangle such as (4, 4, 5) counts in
            // triangles but not in proper, while (4, 5, 6) counts in both.
            proper +=
                corners[0] != corners[1] && corners[1] != corners[2] && corners[0] != corners[2];
        }
    }
    return {typeName(mesh), mesh.getVertexBuffer()->getVertexCount(), mesh.getSubmeshCount(),
            triangles, proper};
}

// Width and height from a PNG file's header chunk.
std::pair<int, int> pngSize(const Bytes& png) {
    // PNG stores its integers with the high byte first: 00 00 01 40 reads as 1 * 256 + 64 = 320.
    auto big32 = [&](std::size_t at) {
        return static_cast<int>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
    };
    // Eight signature bytes, a four-byte chunk length and a four-byte chunk type come first, so
    // the width starts at byte 16 and the height at byte 20.
    return {big32(16), big32(20)};
}

// The parameter is a scene's file name without a folder; the tests put "/corpus/" before it to
// load the scene.
class CorpusScene : public ::testing::TestWithParam<std::string> {
protected:
    // Runs once before the first test of the suite, so the "/corpus/" names exist by the time a
    // test loads one.
    static void SetUpTestSuite() { addCorpusResources(); }
};

// Builds the expected lists from the facts and the loaded lists from the objects reached from the
// roots, then compares the two sides.
TEST_P(CorpusScene, MatchesTheIndependentReader) {
    const auto folder = corpusM3gFolder();
    if (!folder) {
        GTEST_SKIP() << "corpus folder " KX_CORPUS_DIR "/m3g not found";
    }
    const std::string file = GetParam();
    const Json facts = readFacts(*folder, file);

    const auto roots = Loader::load(java::lang::String("/corpus/" + file));

    std::vector<std::pair<std::string, int>> expectedRoots;
    for (const Json& root : facts["roots"].items()) {
        expectedRoots.emplace_back(root["name"].text(), root["user_id"].integer());
    }
    // Roots are compared as plain vectors, so their order in the file counts as well as their type
    // and user ID.
    std::vector<std::pair<std::string, int>> loadedRoots;
    for (const auto& root : roots) {
        loadedRoots.emplace_back(typeName(*root), root->getUserID());
    }
    EXPECT_EQ(loadedRoots, expectedRoots);

    // External references arrive as the Image2D of the picture they name.
    std::map<std::string, int> expectedCounts;
    std::vector<std::tuple<int, int, int>> expectedImages;
    for (const Json& entry : facts["type_histogram"].items()) {
        const std::string name = entry["name"].text();
        // Neither of these is an object in the loaded graph: the header yields none, and a
        // reference is replaced by what it names.
        if (name != "Header" && name != "ExternalReference") {
            expectedCounts[name] += entry["count"].integer();
        }
    }
    for (const Json& reference : facts["external_references"].items()) {
        ++expectedCounts["Image2D"];
        // The facts give only the name of an external picture, so its size comes from the picture
        // file itself, beside the scene.
        const auto [width, height] = pngSize(readFile(*folder + "/" + reference["uri"].text()));
        // RGB is expected whatever pixel format the PNG has, since the loader turns PNG files into
        // RGB images.
        expectedImages.emplace_back(Image2D::RGB, width, height);
    }
    for (const Json& image : facts["images"].items()) {
        expectedImages.emplace_back(image["format"].integer(), image["width"].integer(),
                                    image["height"].integer());
    }
    std::vector<MeshCounts> expectedMeshes;
    for (const Json& mesh : facts["meshes"].items()) {
        expectedMeshes.emplace_back(
            mesh["name"].text(), mesh["vertex_count"].integer(), mesh["submesh_count"].integer(),
            mesh["triangle_count"].integer(), mesh["non_degenerate_triangle_count"].integer());
    }

    std::map<std::string, int> loadedCounts;
    std::vector<std::tuple<int, int, int>> loadedImages;
    std::vector<MeshCounts> loadedMeshes;
    // The facts count records in the file, so an object shared by several parents has to appear
    // once in this walk for the counts to agree.
    for (const auto& object : reachable(roots)) {
        ++loadedCounts[typeName(*object)];
        if (const auto image = std::dynamic_pointer_cast<Image2D>(object)) {
            loadedImages.emplace_back(image->getFormat(), image->getWidth(), image->getHeight());
        }
        if (const auto mesh = std::dynamic_pointer_cast<Mesh>(object)) {
            loadedMeshes.push_back(countsOf(*mesh));
        }
    }
    EXPECT_EQ(loadedCounts, expectedCounts);
    // The walk follows references while the facts follow their own lists, so images and meshes are
    // matched in any order, though duplicates still have to occur equally often.
    EXPECT_THAT(loadedImages, testing::UnorderedElementsAreArray(expectedImages));
    EXPECT_THAT(loadedMeshes, testing::UnorderedElementsAreArray(expectedMeshes));
}

TEST_P(CorpusScene, ItsWorldDrawnHeadlessShowsTheModel) {
    if (!corpusM3gFolder()) {
        GTEST_SKIP() << "corpus folder " KX_CORPUS_DIR "/m3g not found";
    }
    const auto roots = Loader::load(java::lang::String("/corpus/" + GetParam()));
    std::shared_ptr<World> world;
    for (const auto& root : roots) {
        // Keeps the first World among the roots and ignores later ones; a root of another type
        // casts to null and leaves the search open.
        world = world ? world : std::dynamic_pointer_cast<World>(root);
    }
    ASSERT_NE(world, nullptr);
    // Applies the animation at time 0 before drawing, so the picture does not depend on a clock.
    world->animate(0);

    // Software mode: the renderer draws in a context of its own and copies into the raster.
    kxemu::GLMaster::enabled = false;
    constexpr int kWidth = 240;
    constexpr int kHeight = 320;
    // Opaque magenta marks pixels the renderer has not written. A scene that really draws this
    // exact colour would fail the check below.
    constexpr std::uint32_t kUnpainted = 0xFFFF00FFu;
    kxemu::platform::Surface raster(kWidth, kHeight, kUnpainted);
    auto g = std::make_shared<javax::microedition::lcdui::Graphics>(&raster);
    const auto g3d = Graphics3D::getInstance();
    g3d->bindTarget(g);
    g3d->render(world);
    g3d->releaseTarget();

    // The background fills most of the picture; the model is what differs from it.
    std::map<std::uint32_t, int> colours;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Forces alpha to opaque, so pixels that differ in alpha alone count as one colour and
            // untouched ones still match kUnpainted.
            ++colours[raster.row(y)[x] | 0xFF000000u];
        }
    }
    // Takes the most frequent colour as the background, so no scene needs its clear colour written
    // down. It assumes a background of one flat colour.
    const auto background =
        std::max_element(colours.begin(), colours.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(colours.count(kUnpainted), 0u) << "the world was not drawn over the whole raster";
    const int model = kWidth * kHeight - background->second;
    // The raster has 240 * 320 = 76800 pixels and 76800 / 200 = 384, so at least 385 of them must
    // differ from the background.
    EXPECT_GT(model, kWidth * kHeight / 200) << "under 0.5 % of the picture shows the model";
    EXPECT_GT(colours.size(), 8u) << "the model is drawn in too few colours to be shaded";
}

// The scene files the facts folder describes; the test skips when the corpus is absent.
std::vector<std::string> corpusScenes() {
    std::vector<std::string> names;
    if (const auto folder = corpusM3gFolder()) {
        // One facts file stands for one scene. stem() drops only the last extension, so
        // "a.m3g.json" gives "a.m3g".
        for (const auto& entry : std::filesystem::directory_iterator(*folder + "/facts")) {
            names.push_back(entry.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the test instances the same from
    // run to run.
    std::sort(names.begin(), names.end());
    // Without the corpus this one placeholder still creates an instance of each test, which then
    // reports itself as skipped instead of leaving the suite without instances.
    if (names.empty()) {
        names.push_back("(corpus absent)");
    }
    return names;
}

// GoogleTest accepts only letters, digits and underscores in these names, so "(corpus absent)"
// becomes "_corpus_absent_". Names that differ only in punctuation would collide, and GoogleTest
// requires them to be unique.
INSTANTIATE_TEST_SUITE_P(Files, CorpusScene, ::testing::ValuesIn(corpusScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     // isalnum() is undefined for negative values, which a plain
                                     // char can hold for non-ASCII letters, hence the cast.
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

} // namespace
