// The framing of written files, walked independently, against the corpus facts: a corpus scene
// loaded and written again has the sections, object count and object types that the
// independent reader found in the original.
#include "M3GWriter.h"
#include "m3gload/support/Json.h"
#include "m3gload/support/Loading.h"
#include "m3gload/support/TestResources.h"
#include "m3gwrite/support/FileFraming.h"
#include "m3gwrite/support/TestScene.h"

#include "m3g/Loader.h"

#include <gtest/gtest.h>

namespace kxemu::test {
namespace {

using namespace javax::microedition::m3g;
using m3gwrite::M3GWriter;

std::vector<std::uint8_t> rewrite(const Bytes& original, M3GWriter::Compression compression) {
    java::lang::Array<jbyte> array(static_cast<jint>(original.size()));
    std::copy(original.begin(), original.end(), reinterpret_cast<std::uint8_t*>(array.data()));
    const Roots roots = Loader::load(array, 0);
    M3GWriter writer(compression);
    for (const auto& object : reachable(roots)) {
        if (object->getUserObject()) {
            writer.setUserParameters(*object, *std::static_pointer_cast<Loader::UserParameters>(
                                                  object->getUserObject()));
        }
    }
    return writer.write({roots.begin(), roots.end()});
}

class CorpusFraming : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusFraming, RewrittenSceneHasTheOriginalsObjects) {
    const auto folder = corpusM3gFolder();
    if (!folder) {
        GTEST_SKIP() << "the corpus folder " KX_CORPUS_DIR " is absent";
    }
    const std::string name = GetParam();
    const Json facts = readFacts(*folder, name);
    const bool compressed = facts["any_section_compressed"].boolean();
    const auto written =
        rewrite(readFile(*folder + "/" + name),
                compressed ? M3GWriter::Compression::Zlib : M3GWriter::Compression::Stored);
    const FileFraming framing = walkFraming(written);
    EXPECT_TRUE(framing.problems.empty()) << framing.problems.front();
    EXPECT_EQ(framing.sectionCount, facts["section_count"].integer());
    EXPECT_EQ(framing.anySectionCompressed, compressed);
    EXPECT_EQ(framing.objectCount, facts["object_count"].integer());
    std::map<int, int> expected;
    for (const Json& entry : facts["type_histogram"].items()) {
        expected[entry["type"].integer()] = entry["count"].integer();
    }
    EXPECT_EQ(framing.typeHistogram, expected);
    EXPECT_EQ(framing.headerTotalFileSize, framing.fileSize);
}

// The corpus files that keep all their objects inside themselves (no external references,
// which a rewrite would embed as images).
INSTANTIATE_TEST_SUITE_P(SelfContained, CorpusFraming,
                         ::testing::Values("dm3g-simple.m3g", "dm3g-test.m3g", "wz-cube.m3g",
                                           "wz-helloworld.m3g", "wz-monkey_step1.m3g",
                                           "wz-teapot.m3g"),
                         [](const auto& info) {
                             std::string name = info.param.substr(0, info.param.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(WrittenFraming, TestSceneIsOneHeaderAndOneObjectSection) {
    for (auto compression : {M3GWriter::Compression::Stored, M3GWriter::Compression::Zlib}) {
        const FileFraming framing = walkFraming(M3GWriter(compression).write({buildTestScene()}));
        EXPECT_TRUE(framing.problems.empty()) << framing.problems.front();
        EXPECT_EQ(framing.sectionCount, 2);
        EXPECT_EQ(framing.anySectionCompressed, compression == M3GWriter::Compression::Zlib);
        EXPECT_EQ(framing.headerTotalFileSize, framing.fileSize);
        // Shared objects once: one vertex array of positions for each of the four buffers
        // (the two morph targets are one buffer), plus normals, colours and texture
        // coordinates of the plain mesh.
        EXPECT_EQ(framing.typeHistogram.at(20), 7);
        EXPECT_EQ(framing.typeHistogram.at(21), 4);
        EXPECT_EQ(framing.typeHistogram.at(0), 1);
        EXPECT_EQ(framing.typeHistogram.at(22), 1);
    }
}

} // namespace
} // namespace kxemu::test
