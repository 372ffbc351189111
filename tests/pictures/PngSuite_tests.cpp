// PngSuite conformance of the host's PNG decoder: every file either decodes to exactly the
// pixels libpng gives, or fails with the message its header calls for.
#include "render2d/PNGReader.h"

#include "core/ByteArray.h"
#include "host/Emulator.h"
#include "pictures/support/PngFiles.h"

#include <gtest/gtest.h>
#include <map>

using pictures_test::Bytes;

namespace {

constexpr const char* DECODES = "";

// What the decoder must do with a PngSuite file, worked out from the suite's naming scheme:
// "xxxNcDD" with N = 'i' for interlaced, c = colour type, DD = bit depth. The deliberately
// corrupt x* files and the one structurally unsupported file are listed by name.
std::string expectedOutcome(const std::string& name) {
    static const std::map<std::string, std::string> listed = {
        {"xc1n0g08.png", "Invalid color type: 1"},
        {"xc9n2c08.png", "Invalid color type: 9"},
        {"xcrn0g04.png", "Error reading PNG file"},
        {"xlfn0g04.png", "Error reading PNG file"},
        {"xs1n0g01.png", "Error reading PNG file"},
        {"xs2n0g01.png", "Error reading PNG file"},
        {"xs4n0g01.png", "Error reading PNG file"},
        {"xs7n0g01.png", "Error reading PNG file"},
        {"xcsn0g01.png", "Unsupported bit depth: 1 (color type: 0)"},
        {"xdtn0g01.png", "Unsupported bit depth: 1 (color type: 0)"},
        {"xd0n2c08.png", "Unsupported bit depth: 0 (color type: 2)"},
        {"xd3n2c08.png", "Unsupported bit depth: 3 (color type: 2)"},
        {"xd9n2c08.png", "Unsupported bit depth: 99 (color type: 2)"},
        // Only its IHDR CRC is wrong, and CRCs are not checked.
        {"xhdn0g08.png", DECODES},
        // RGB with a tRNS colour key: transparency needs a palette.
        {"tbrn2c08.png", "Transparency unsupported without a palette. Color type = 2"},
        {"PngSuite.png", DECODES},
    };
    if (const auto found = listed.find(name); found != listed.end()) {
        return found->second;
    }
    const bool interlaced = name[3] == 'i';
    const int colorType = name[4] - '0';
    const int bitDepth = std::stoi(name.substr(6, 2));
    if (interlaced) {
        return "Unsupported interlace method: 1";
    }
    if (bitDepth != 8 && !(bitDepth == 4 && colorType == 3)) {
        return "Unsupported bit depth: " + std::to_string(bitDepth) +
               " (color type: " + std::to_string(colorType) + ")";
    }
    return DECODES;
}

} // namespace

TEST(PngSuite, EveryFileDecodesLikeLibpngOrFailsWithItsMessage) {
    const std::string dir = pictures_test::corpusDir("pngsuite");
    if (dir.empty()) {
        GTEST_SKIP() << "corpus folder pngsuite is absent";
    }
    std::vector<std::string> printed;
    kxemu::Emulator::setOutputSink(
        [&printed](bool, const std::string& line) { printed.push_back(line); });
    int decoded = 0;
    int signatureFailures = 0;
    const std::string folder = dir + "/";
    for (const std::string& name : pictures_test::pngFilesIn(dir)) {
        SCOPED_TRACE(name);
        const Bytes png = pictures_test::readFile(folder + name);
        const std::string expected = expectedOutcome(name);
        kxemu::ByteArray buffer(pictures_test::toArray(png));
        try {
            const auto image = kxemu::PNGReader().read(buffer);
            EXPECT_EQ(expected, DECODES) << "decoded, expected: " << expected;
            const pictures_test::Reference reference = pictures_test::decodeWithLibpng(png);
            ASSERT_TRUE(reference.ok) << reference.error;
            ASSERT_EQ(image->width(), reference.width);
            ASSERT_EQ(image->height(), reference.height);
            const std::vector<std::uint32_t> pixels(
                image->pixels(), image->pixels() + std::size_t(image->width()) * image->height());
            EXPECT_EQ(pixels, reference.argb);
            ++decoded;
        } catch (const java::io::IOException& e) {
            EXPECT_EQ(e.getMessage().toStdString(), expected);
            signatureFailures += expected == "Error reading PNG file";
        }
    }
    kxemu::Emulator::setOutputSink({});
    EXPECT_GE(decoded, 70) << "too few files compared against libpng";
    // Each signature failure printed its "Bad PNG signature: 0x…" line first.
    EXPECT_EQ(static_cast<int>(printed.size()), signatureFailures);
    for (const std::string& line : printed) {
        EXPECT_EQ(line.rfind("Bad PNG signature: 0x", 0), 0u) << line;
    }
}
