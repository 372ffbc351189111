// The loader's framing: identification, sections (stored and compressed) and their checks,
// object records, references and roots, external references and resource names, and the
// messages of every failure, on files the tests write themselves.
#include "java/io/IOException.h"
#include "m3g/Appearance.h"
#include "m3g/CompositingMode.h"
#include "m3g/Image2D.h"
#include "m3g/Loader.h"
#include "m3g/Material.h"
#include "m3g/PolygonMode.h"
#include "m3gload/support/Loading.h"
#include "m3gload/support/SceneWriter.h"
#include "m3gload/support/TestResources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace javax::microedition::m3g;
using namespace kxemu::test;
using java::lang::Array;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Checks the loader against files composed in memory: the record helpers encode single objects,
// SceneWriter frames them into sections, and the result is loaded either from bytes or as a
// registered resource. Good files are judged by their roots and the values read back, bad ones by
// the exact exception message. Object references are numbers, with 0 for none, 1 for the header
// and 2 for the first record after it, counting on across sections, so moving a record changes
// what the others refer to. Files loaded from bytes have no name, which is why their messages end
// in "[null]".
std::string ioMessageOf(const SceneWriter& file) {
    return ioMessage([&] { loadBytes(file); });
}

// The field order is the file format's, so calls cannot be swapped. CULL_NONE is read back by a
// root test, which shows that the reference led to this very record.
Record polygonMode() {
    FieldWriter data;
    data.object3D().byte(PolygonMode::CULL_NONE).byte(PolygonMode::SHADE_FLAT);
    data.byte(PolygonMode::WINDING_CW).boolean(true).boolean(false).boolean(true);
    return {POLYGON_MODE, data.bytes(), {}};
}

// The user ID lets a test tell one material from another after loading. The rgba value 0x80405060
// comes back as the DIFFUSE colour, alpha in the top byte.
Record material(std::int64_t userID = 0) {
    FieldWriter data;
    data.object3D(userID).rgb(0x102030).rgba(0x80405060).rgb(0x010203).rgb(0x0A0B0C);
    data.float32(12.5f).boolean(true);
    return {MATERIAL, data.bytes(), {}};
}

Record compositingMode(float depthOffsetFactor) {
    FieldWriter data;
    data.object3D().boolean(true).boolean(false).boolean(true).boolean(true);
    // The alpha threshold is a byte scaled to 0..1, so 51 loads as 51 / 255 = 0.2. The depth
    // offset factor is left to the caller, who uses it to try both signs of zero.
    data.byte(CompositingMode::ALPHA).byte(51).float32(depthOffsetFactor).float32(2.0f);
    return {COMPOSITING_MODE, data.bytes(), {}};
}

// An Appearance with the given polygon mode and material indices and no other component.
Record appearance(std::int64_t polygonModeIndex, std::int64_t materialIndex, int layer = 0) {
    FieldWriter data;
    // After the layer come four references, of which the first two are left at none, then a
    // texture count of 0. The layer is not checked here, so a test can write one that is out of
    // range.
    data.object3D().byte(layer).int32(0).int32(0).int32(polygonModeIndex).int32(materialIndex);
    data.int32(0);
    return {APPEARANCE, data.bytes(), {}};
}

// The record holds nothing but the name; it takes an object number like other records, and a
// reference to that number gets the root of the file it names.
Record externalReference(const std::string& uri) {
    FieldWriter data;
    data.string(uri);
    return {EXTERNAL_REFERENCE, data.bytes(), {}};
}

TEST(LoaderFile, HeaderOnlyFileHasNoRoots) {
    EXPECT_EQ(loadBytes(SceneWriter().header()).length(), 0);
    // Declared external references need no external section when the file ends after the
    // header.
    EXPECT_EQ(loadBytes(SceneWriter().header(true)).length(), 0);
}

TEST(LoaderFile, RootsAreTheUnreferencedObjectsInFileOrder) {
    // The polygon mode is object 2, the material 3 and the appearance 4. The appearance refers to
    // 2 only, so objects 3 and 4 remain as roots, in that order.
    const Roots roots =
        loadBytes(SceneWriter().header().section({polygonMode(), material(7), appearance(2, 0)}));
    ASSERT_EQ(roots.length(), 2);
    const auto loadedMaterial = std::dynamic_pointer_cast<Material>(roots[0]);
    const auto loadedAppearance = std::dynamic_pointer_cast<Appearance>(roots[1]);
    ASSERT_TRUE(loadedMaterial && loadedAppearance);
    EXPECT_EQ(loadedMaterial->getUserID(), 7);
    ASSERT_TRUE(loadedAppearance->getPolygonMode());
    EXPECT_EQ(loadedAppearance->getPolygonMode()->getCulling(), PolygonMode::CULL_NONE);
    EXPECT_EQ(loadedAppearance->getMaterial(), nullptr) << "index 0 is none";
}

// Numbering does not restart with a section: the polygon mode is object 2 in the first, the
// material 3 and the appearance 4 in the second. The appearance uses both, which leaves it as the
// only root.
TEST(LoaderFile, ObjectsMaySpreadOverSectionsAndCompressedSections) {
    const Roots roots = loadBytes(SceneWriter()
                                      .header()
                                      .section({polygonMode()}, zlib())
                                      .section({material(), appearance(2, 3)}, zlib()));
    ASSERT_EQ(roots.length(), 1);
    const auto loaded = std::dynamic_pointer_cast<Appearance>(roots[0]);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->getMaterial());
    // The constant does not fit a signed 32-bit integer as written, so it is cast to the negative
    // jint that getColor() returns.
    EXPECT_EQ(loaded->getMaterial()->getColor(Material::DIFFUSE), static_cast<jint>(0x80405060));
}

TEST(LoaderFile, BadReferencesFail) {
    struct Case {
        std::int64_t index;
        const char* message;
    };
    // With the material as object 2 and the appearance as object 3, index 1 is the header, 4 lies
    // past the end, and 0x80000002 has its top bit set, so it must not pass as a small or negative
    // number. Index 2 exists but has the wrong class, which gives the other message.
    const Case cases[] = {
        {1, "Load error java.lang.IllegalArgumentException: Invalid reference index [null]."},
        {4, "Load error java.lang.IllegalArgumentException: Invalid reference index [null]."},
        {0x80000002LL,
         "Load error java.lang.IllegalArgumentException: Invalid reference index [null]."},
        {2, "Load error java.lang.ClassCastException: reference 2 names an object of another "
            "class"},
    };
    for (const Case& c : cases) {
        // Object 2 is a Material; the appearance asks for a PolygonMode.
        EXPECT_EQ(ioMessageOf(SceneWriter().header().section({material(), appearance(c.index, 0)})),
                  c.message)
            << "index " << c.index;
    }
    // An object cannot refer to itself: it is not loaded yet when its fields are read.
    EXPECT_THAT(ioMessageOf(SceneWriter().header().section({appearance(2, 0)})),
                HasSubstr("Invalid reference index [null]."));
}

TEST(LoaderFile, SectionAndRecordFailuresNameTheFile) {
    FieldWriter version2;
    version2.byte(2).byte(0).boolean(false).int32(0).int32(0).string("");
    FieldWriter header;
    // A valid header body, used to show that the same record is refused when its section is
    // compressed or is not the first.
    header.byte(1).byte(0).boolean(false).int32(0).int32(0).string("");
    Record longRecord = material();
    // Claims one byte more than the record has, and shortRecord below one byte less. The loader
    // must consume exactly the stated length, so both directions fail alike.
    longRecord.length = static_cast<std::uint32_t>(longRecord.data.size() + 1);
    Record shortRecord = material();
    shortRecord.length = static_cast<std::uint32_t>(shortRecord.data.size() - 1);
    struct Case {
        SceneWriter file;
        const char* message;
    };
    // Each file breaks one framing rule and is otherwise well formed, so the message shows which
    // check fired. The flag in header(true) announces external references: without it such records
    // are refused, and with it the section after the header has to hold them.
    const Case cases[] = {
        {SceneWriter().section({{HEADER, header.bytes(), {}}}, zlib()),
         "Compressed header [null]."},
        {SceneWriter().header().section({material()}, stored().withScheme(2)),
         "Unrecognized compression scheme [null]."},
        {SceneWriter().header().section({material()}, stored().withUncompressedLength(10)),
         "Section length mismatch [null]."},
        {SceneWriter().header().section({material()}, stored().withChecksum(12345)),
         "Checksum is wrong [null]."},
        {SceneWriter().header().section({material()}, zlib().withChecksum(12345)),
         "Checksum is wrong [null]."},
        {SceneWriter().header().section({{23, {}, {}}}), "Unrecognized object type 23 [null]."},
        {SceneWriter().header().section({{HEADER, header.bytes(), {}}}),
         "Header in wrong section [null]."},
        {SceneWriter().header().section({material()}).section({externalReference("/x")}),
         "External reference in wrong section [null]."},
        {SceneWriter().header().section({externalReference("/x")}),
         "External links in self contained file [null]."},
        {SceneWriter().section({{HEADER, version2.bytes(), {}}}), "Invalid file version [null]."},
        {SceneWriter().header().section({longRecord}), "Object length mismatch [null]."},
        {SceneWriter().header().section({shortRecord}), "Object length mismatch [null]."},
        {SceneWriter().header(true).section({material()}).section({material()}),
         "No external sections [null]."},
        {SceneWriter().header(true).section({material()}), "No external sections [null]."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ioMessageOf(c.file), c.message);
    }
}

TEST(LoaderFile, MalformedFieldsFail) {
    // Negative zero is refused although it equals 0.0f, so the loader has to look at the bits and
    // not only at the value.
    EXPECT_EQ(ioMessageOf(SceneWriter().header().section({compositingMode(-0.0f)})),
              "Malformed float.");
    // These are the bit patterns of plus and minus infinity, a NaN, the smallest positive denormal
    // and the negative denormal of largest magnitude.
    for (std::uint32_t bits : {0x7F800000u, 0xFF800000u, 0x7FC00000u, 0x00000001u, 0x807FFFFFu}) {
        FieldWriter data;
        data.object3D().boolean(true).boolean(false).boolean(true).boolean(true);
        // Writes the raw bits where the depth offset factor belongs; passing them through a float
        // could alter a NaN on the way.
        data.byte(CompositingMode::ALPHA).byte(0).int32(bits).float32(0.0f);
        EXPECT_EQ(
            ioMessageOf(SceneWriter().header().section({{COMPOSITING_MODE, data.bytes(), {}}})),
            "Malformed float.")
            << std::hex << bits;
    }
    const Roots roots = loadBytes(SceneWriter().header().section({compositingMode(0.0f)}));
    ASSERT_EQ(roots.length(), 1);
    const auto mode = std::dynamic_pointer_cast<CompositingMode>(roots[0]);
    EXPECT_EQ(mode->getDepthOffsetFactor(), 0.0f);
    // Needed beside the comparison above, because -0.0f == 0.0f is true.
    EXPECT_FALSE(std::signbit(mode->getDepthOffsetFactor()));
    EXPECT_FLOAT_EQ(mode->getAlphaThreshold(), 0.2f);

    FieldWriter badBoolean;
    // The third byte is the header's boolean, for which only 0 and 1 are valid; 2 must not be read
    // as true.
    badBoolean.byte(1).byte(0).byte(2).int32(0).int32(0).string("");
    EXPECT_EQ(ioMessageOf(SceneWriter().section({{HEADER, badBoolean.bytes(), {}}})),
              "Malformed boolean.");
}

TEST(LoaderFile, StringsAreOneToThreeByteUtf8) {
    // In turn: a four-byte character, a continuation byte with no lead, a two-byte lead followed
    // by "(", and three-byte characters whose third and then second byte is not a continuation.
    for (const char* bad : {"\xF0\x9F\x98\x80", "\x80", "\xC3(", "\xE2\x82(", "\xE2(\xAC"}) {
        FieldWriter header;
        header.byte(1).byte(0).boolean(false).int32(0).int32(0).string(bad);
        EXPECT_EQ(ioMessageOf(SceneWriter().section({{HEADER, header.bytes(), {}}})),
                  "Invalid UTF-8 string.");
    }
    // Decoded names show in messages: two- and three-byte characters, overlong forms too.
    addResource("/strings/names.m3g", SceneWriter()
                                          .header(true)
                                          .section({externalReference("/\xC3\xA9\xE2\x82\xAC"
                                                                      "\xC0\xAF.png")})
                                          .bytes());
    // C3 A9 decodes to U+00E9 and E2 82 AC to U+20AC. The overlong pair C0 AF gives (0 << 6) |
    // 0x2F, a plain "/". The file is never registered, so the message quotes the decoded name.
    EXPECT_EQ(ioMessage([] { Loader::load("/strings/names.m3g"); }),
              "Load error java.lang.NullPointerException: no resource to open for /\u00e9\u20ac/"
              ".png");
}

TEST(LoaderFile, ByteArraysAreIdentifiedFromTheOffset) {
    const Array<jbyte> bytes = SceneWriter().header().section({material()}).array();
    // Puts three zero bytes before the file, so loading succeeds only if both the identifier and
    // the sections are read relative to the offset.
    Array<jbyte> shifted(bytes.length() + 3);
    std::copy(bytes.begin(), bytes.end(), shifted.begin() + 3);
    EXPECT_EQ(Loader::load(shifted, 3).length(), 1);

    // The file identifier is 12 bytes long. Five bytes are too few to compare, as are the last
    // four of a good file below, and that counts as an index error and not as an unknown format.
    EXPECT_THAT(ioMessage([] {
                    Loader::load(Array<jbyte>{1, 2, 3, 4, 5}, 0);
                }),
                StartsWith("Load error java.lang.ArrayIndexOutOfBoundsException"));
    EXPECT_THAT(ioMessage([&] { Loader::load(bytes, -1); }),
                StartsWith("Load error java.lang.ArrayIndexOutOfBoundsException"));
    EXPECT_THAT(ioMessage([&] { Loader::load(bytes, bytes.length() - 4); }),
                StartsWith("Load error java.lang.ArrayIndexOutOfBoundsException"));
    // Twelve bytes are enough to compare, and zeros match no known identifier, so here the format
    // itself is refused.
    EXPECT_EQ(ioMessage([] { Loader::load(Array<jbyte>(12), 0); }), "File not recognized.");
    // A default-constructed array or string stands for null. That is the caller's mistake, so the
    // exception comes out as it is and is not wrapped in an IOException as errors in the data are.
    EXPECT_THROW(Loader::load(Array<jbyte>(), 0), java::lang::NullPointerException);
    EXPECT_THROW(Loader::load(java::lang::String()), java::lang::NullPointerException);
}

TEST(LoaderFile, PngImagesBecomeOneRgbImage) {
    // The pixels are half-transparent red. The loaded image is RGB all the same, so alpha is
    // dropped and the first byte of its data is the red value 0xFF.
    const Bytes png = pngPicture(3, 2, 0x80FF0000);
    const Roots roots =
        Loader::load(Array<jbyte>(reinterpret_cast<const jbyte*>(png.data()),
                                  reinterpret_cast<const jbyte*>(png.data() + png.size())),
                     0);
    ASSERT_EQ(roots.length(), 1);
    const auto image = std::dynamic_pointer_cast<Image2D>(roots[0]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getFormat(), Image2D::RGB);
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_EQ(image->getImage()[0], 0xFF);

    addResource("/png/picture.png", png);
    EXPECT_EQ(Loader::load("/png/picture.png").length(), 1);
    // Twenty bytes keep the PNG signature but end inside the header chunk, right after the width,
    // so the file is recognised as a PNG and then fails while being decoded.
    addResource("/png/broken.png", Bytes(png.begin(), png.begin() + 20));
    EXPECT_THROW(Loader::load("/png/broken.png"), java::io::IOException);
}

TEST(LoaderFile, EveryCutOrDamagedByteFailsCleanly) {
    SceneWriter writer;
    // The writer keeps what it has, and bytes() can be taken after each step. These two sizes are
    // therefore the offsets at which the first and second sections end in the finished file.
    const std::size_t afterHeader = writer.header().bytes().size();
    const std::size_t afterFirst =
        writer.section({polygonMode(), material(), appearance(2, 3)}).bytes().size();
    const Bytes whole = writer.section({material()}, zlib()).bytes();
    // Only an IOException counts as a refusal. Another exception type escapes the lambda and fails
    // the test, so this also checks that errors in the data are wrapped.
    auto loads = [](const Bytes& bytes) {
        try {
            Loader::load(Array<jbyte>(reinterpret_cast<const jbyte*>(bytes.data()),
                                      reinterpret_cast<const jbyte*>(bytes.data() + bytes.size())),
                         0);
            return true;
        } catch (const java::io::IOException&) {
            return false;
        }
    };
    // A file cut anywhere but between sections fails with an IOException (the identifier
    // alone is a file without sections).
    for (std::size_t size = 12; size < whole.size(); ++size) {
        const bool boundary = size == 12 || size == afterHeader || size == afterFirst;
        EXPECT_EQ(loads(Bytes(whole.begin(), whole.begin() + static_cast<long>(size))), boundary)
            << "cut to " << size << " bytes";
    }
    // The checksums see every damaged byte.
    for (std::size_t at = 12; at < whole.size(); ++at) {
        Bytes damaged = whole;
        // XOR with a non-zero value changes every byte, whatever it held: 0x00 becomes 0x5A and
        // 0x5A becomes 0x00.
        damaged[at] ^= 0x5A;
        EXPECT_FALSE(loads(damaged)) << "byte " << at << " damaged";
    }
}

TEST(LoaderFile, CompressedSectionsMustInflateToTheirStatedSize) {
    // The deflate stream is intact but yields fewer than the 200 bytes stated, so the size has to
    // be compared after inflating as well.
    EXPECT_EQ(ioMessageOf(
                  SceneWriter().header().section({material()}, zlib().withUncompressedLength(200))),
              "Section length mismatch [null].");
    // A size no deflate stream of these few bytes could reach is refused without allocating.
    EXPECT_EQ(ioMessageOf(SceneWriter().header().section(
                  {material()}, zlib().withUncompressedLength(0xFFFFFFF0u))),
              "Section length mismatch [null].");
    // The stated total length ends the section early, so the bytes taken for the checksum are not
    // the ones written. The failure is reported as a wrong checksum and not as a broken stream.
    EXPECT_EQ(ioMessageOf(SceneWriter().header().section({{MATERIAL, Bytes(40, 7), {}}},
                                                         zlib().withTotalLength(20))),
              "Checksum is wrong [null].");
}

TEST(LoaderFile, CountsBeyondTheRecordFailBeforeAllocating) {
    FieldWriter manyTracks;
    // After the user ID comes a count of 0x7FFFFFFF animation tracks with no bytes behind it.
    // Reserving space for the count first would ask for gigabytes.
    manyTracks.int32(0).int32(0x7FFFFFFF);
    FieldWriter hugeParameter;
    // No tracks, then one user parameter with ID 5 that claims 0xFFFFFFF0 bytes. Adding such a
    // length to a 32-bit position would wrap round, so it has to be compared with the bytes that
    // remain.
    hugeParameter.int32(0).int32(0).int32(1).int32(5).int32(0xFFFFFFF0u);
    FieldWriter manyKeyframes;
    manyKeyframes.object3D().byte(176).byte(192).byte(0).int32(10).int32(0).int32(0);
    // Four components for 0x10000000 keyframes make 2^30 floats, or 2^32 bytes, a product that
    // becomes 0 in 32 bits and would then seem to fit the record.
    manyKeyframes.int32(4).int32(0x10000000);
    FieldWriter hugeMutableImage;
    // A mutable image stores no pixels in the file, so the record's length cannot limit its size.
    // 60000 * 60000 is 3.6 billion pixels, beyond a signed 32-bit integer, and is refused with a
    // message of its own.
    hugeMutableImage.object3D().byte(Image2D::RGBA).boolean(true).int32(60000).int32(60000);
    for (const Record& hostile :
         {Record{MATERIAL, manyTracks.bytes(), {}}, Record{MATERIAL, hugeParameter.bytes(), {}},
          Record{KEYFRAME_SEQUENCE, manyKeyframes.bytes(), {}}}) {
        EXPECT_EQ(ioMessageOf(SceneWriter().header().section({hostile})),
                  "Object length mismatch [null].");
    }
    EXPECT_EQ(
        ioMessageOf(SceneWriter().header().section({{IMAGE2D, hugeMutableImage.bytes(), {}}})),
        "Image too large [null].");
}

// Groups nested `depth` deep, each the only child of the next, in one compressed section.
SceneWriter nestedGroups(int depth) {
    std::vector<Record> records;
    for (int level = 0; level < depth; ++level) {
        FieldWriter group;
        group.object3D().noTransform().plainNode();
        // The innermost group comes first and has no children. The group at level n is object n +
        // 2, so its child from the level before is object n + 1: level 1 refers to object 2.
        // Writing children first keeps each reference pointing backwards, as the loader requires.
        if (level == 0) {
            group.int32(0);
        } else {
            group.int32(1).int32(level + 1);
        }
        records.push_back({GROUP, group.bytes(), {}});
    }
    return SceneWriter().header().section(records, zlib());
}

TEST(LoaderFile, SceneGraphDepthIsBounded) {
    // Both sides of the limit are checked. Each group but the outermost is referred to, so 1000
    // levels give a single root.
    EXPECT_EQ(loadBytes(nestedGroups(1000)).length(), 1);
    // Much deeper graphs exhaust the stack of whatever walks or frees them (200,000 levels, a
    // file of a few hundred kilobytes, crashed the process while the roots were freed).
    EXPECT_EQ(ioMessageOf(nestedGroups(1001)), "Scene graph too deep [null].");
}

// The layer is refused by the range check on the appearance, whose largest layer is 63. The loader
// passes that exception's class and text on inside its own message.
TEST(LoaderFile, OtherErrorsBecomeLoadErrors) {
    EXPECT_EQ(ioMessageOf(SceneWriter().header().section({appearance(0, 0, 64)})),
              "Load error java.lang.IndexOutOfBoundsException: layer 64");
}

// External references and names: files registered as packaged resources.
class LoaderNames : public ::testing::Test {
protected:
    // The user ID 42 marks this material, so a test can tell that it came from the external file.
    static Bytes partsFile() { return SceneWriter().header().section({material(42)}).bytes(); }
    // A file whose one external reference (object 2) must be a Material for its appearance.
    static Bytes referring(const std::string& uri) {
        return SceneWriter()
            .header(true)
            .section({externalReference(uri)})
            .section({appearance(0, 2)})
            .bytes();
    }
    // A file whose only root is the root of the file `uri` names.
    static Bytes forwarding(const std::string& uri) {
        return SceneWriter().header(true).section({externalReference(uri)}).bytes();
    }
    // Returns -1 when the root is no Appearance or has no material, which none of the IDs used
    // here can be confused with. The list must have at least one root.
    static jint externalMaterialID(const Roots& roots) {
        const auto loaded = std::dynamic_pointer_cast<Appearance>(roots[0]);
        return loaded && loaded->getMaterial() ? loaded->getMaterial()->getUserID() : -1;
    }
};

TEST_F(LoaderNames, ExternalReferencesResolveAgainstTheReferringFile) {
    addResource("/names/parts.m3g", partsFile());
    addResource("/names/scene.m3g", referring("parts.m3g"));
    // "." and the empty segment drop out and ".." cancels "sub", which leaves /names/parts.m3g.
    // The folder /names/sub/ need not hold that file.
    addResource("/names/dots.m3g", referring("./sub//../parts.m3g"));
    addResource("/names/absolute.m3g", referring("/names/parts.m3g"));
    // The nested file asks for "parts.m3g" beside itself, in /names/sub/.
    addResource("/names/sub/mid.m3g", forwarding("parts.m3g"));
    addResource("/names/nested.m3g", referring("sub/mid.m3g"));
    for (const char* name : {"/names/scene.m3g", "/names/dots.m3g", "/names/absolute.m3g"}) {
        const Roots roots = Loader::load(name);
        ASSERT_EQ(roots.length(), 1) << name;
        EXPECT_EQ(externalMaterialID(roots), 42) << name;
    }
    // Both files of /names/sub/ were read: the middle one forwards the one beside it.
    addResource("/names/sub/parts.m3g", SceneWriter().header().section({material(43)}).bytes());
    // Now both folders have a parts.m3g. An ID of 42 would mean that the nested name was resolved
    // against the outer file's folder; 43 shows that each file's own folder is used.
    EXPECT_EQ(externalMaterialID(Loader::load("/names/nested.m3g")), 43);
}

TEST_F(LoaderNames, CompressedFilesLoadedWhileACompressedSectionIsReadKeepItsBytes) {
    addResource("/zip/a.m3g", SceneWriter().header().section({material(7)}, zlib()).bytes());
    addResource("/zip/b.m3g", SceneWriter().header().section({material(8)}, zlib()).bytes());
    // The references sit in a compressed section, so loading a.m3g inflates another file while the
    // record for b.m3g is still unread in the outer buffer. If that buffer were overwritten, the
    // second name would be lost.
    addResource("/zip/both.m3g",
                SceneWriter()
                    .header(true)
                    .section({externalReference("a.m3g"), externalReference("b.m3g")}, zlib())
                    .bytes());
    // A first load leaves its inflated bytes' buffer for the next one; the files the second
    // load reaches from inside its own compressed section must not write into its bytes.
    ASSERT_EQ(Loader::load("/zip/a.m3g").length(), 1);
    const Roots roots = Loader::load("/zip/both.m3g");
    std::vector<jint> ids;
    for (jint i = 0; i < roots.length(); ++i) {
        ids.push_back(roots[i]->getUserID());
    }
    // Both IDs must arrive; the order of the two roots is not part of this test.
    EXPECT_THAT(ids, ::testing::UnorderedElementsAre(7, 8));
}

// Registers all files first and loads them afterwards, so files may name others that are added
// later, as a.m3g and b.m3g name each other.
TEST_F(LoaderNames, BadNamesFail) {
    addResource("/names/self.m3g", referring("self.m3g"));
    addResource("/names/a.m3g", referring("/names/b.m3g"));
    addResource("/names/b.m3g", referring("/names/a.m3g"));
    // There is no cycle here, but naming the same file twice from one file is refused with the
    // same message.
    addResource("/names/twice.m3g",
                SceneWriter()
                    .header(true)
                    .section({externalReference("parts.m3g"), externalReference("parts.m3g")})
                    .bytes());
    addResource("/names/parts.m3g", partsFile());
    // From /names/ this would resolve to /parts.m3g. Leaving the referring file's folder is an
    // error in itself, reported before the question of whether such a file exists.
    addResource("/names/escape.m3g", referring("../parts.m3g"));
    addResource("/names/empty.m3g", SceneWriter().header().bytes());
    addResource("/names/refers-to-empty.m3g", referring("empty.m3g"));
    addResource("/names/missing.m3g", referring("nothing-here.m3g"));
    addResource("/names/url.m3g", referring("http://example.com/parts.m3g"));
    // Twenty bytes are more than an identifier needs, so the content is refused as unknown and not
    // as too short.
    addResource("/names/text.m3g", Bytes(20, 'x'));
    struct Case {
        const char* name;
        const char* message;
    };
    // A name given to load() directly must start with "/", since no file is there to resolve it
    // against. A name with a scheme such as http: is not joined to the folder but looked up as it
    // stands, and the message quotes it unchanged.
    const Case cases[] = {
        {"/names/self.m3g", "Reference loop detected."},
        {"/names/a.m3g", "Reference loop detected."},
        {"/names/twice.m3g", "Reference loop detected."},
        {"/names/escape.m3g", "Relative URI ../parts.m3g leaves the folder of /names/escape.m3g."},
        {"names/scene.m3g", "Relative URI."},
        {"/names/refers-to-empty.m3g",
         "Load error java.lang.ArrayIndexOutOfBoundsException: the external file empty.m3g has "
         "no root object"},
        {"/names/missing.m3g",
         "Load error java.lang.NullPointerException: no resource to open for nothing-here.m3g"},
        {"/names/url.m3g", "Load error java.lang.NullPointerException: no resource to open for "
                           "http://example.com/parts.m3g"},
        {"/names/nowhere.m3g",
         "Load error java.lang.NullPointerException: no resource to open for /names/nowhere.m3g"},
        {"/names/text.m3g", "File not recognized."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ioMessage([&] { Loader::load(c.name); }), c.message) << c.name;
    }
    // Without a file name there is nothing to resolve a relative name against.
    const SceneWriter bytes = SceneWriter().header(true).section({externalReference("parts.m3g")});
    EXPECT_EQ(ioMessageOf(bytes), "Relative URI.");
}

TEST_F(LoaderNames, MessagesQuoteTheNameAsGiven) {
    addResource("/names/bad-sum.m3g",
                SceneWriter().header().section({material()}, stored().withChecksum(1)).bytes());
    // A file loaded by name has that name in the brackets where a file loaded from bytes has null.
    EXPECT_EQ(ioMessage([] { Loader::load("/names/bad-sum.m3g"); }),
              "Checksum is wrong [/names/bad-sum.m3g].");
    addResource("/names/bad-part.m3g",
                SceneWriter().header().section({material()}, stored().withChecksum(1)).bytes());
    addResource("/names/refers-to-bad.m3g", referring("bad-part.m3g"));
    // The brackets hold the nested file's name as the reference spells it, not the resolved
    // /names/bad-part.m3g, and the outer file is not mentioned.
    EXPECT_EQ(ioMessage([] { Loader::load("/names/refers-to-bad.m3g"); }),
              "Checksum is wrong [bad-part.m3g].");
}

} // namespace
