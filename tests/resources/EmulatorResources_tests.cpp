// The host's log condition, resource and file access, and palette recolouring.
#include "core/Resources.h"
#include "host/Emulator.h"
#include "java/io/IOException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using java::lang::Array;
using kxemu::Emulator;

namespace {

// Captures the host's output lines for one test.
class CapturedOutput {
public:
    // The sink holds a pointer to this object, so the object must outlive its use as the sink.
    // Error lines are kept apart from normal ones, letting a test tell which stream was used.
    CapturedOutput() {
        Emulator::setOutputSink([this](bool toError, const std::string& line) {
            (toError ? errors : lines).push_back(line);
        });
    }
    // Withdraws the sink before the two vectors it writes to are destroyed.
    ~CapturedOutput() { Emulator::setOutputSink({}); }
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};

// Runs a test in a fresh temporary working directory.
class InTempDir : public ::testing::Test {
protected:
    // Process id plus test name keeps test processes running side by side out of each other's
    // folders.
    void SetUp() override {
        m_old = std::filesystem::current_path();
        m_dir = std::filesystem::temp_directory_path() /
                ("kx_res_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override {
        // The old directory is restored first, so the folder being removed is not the current one.
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }

private:
    std::filesystem::path m_old;
    std::filesystem::path m_dir;
};

const unsigned char kResourceText[] = "from the archive";
// 16 is the length of the text without the terminating zero that the array also holds.
const kxemu::ResourceRegistration kResource("data/both.txt", kResourceText, 16);

std::vector<unsigned char> bigResource() {
    std::vector<unsigned char> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The values wrap at 256: index 37 gives 259, stored as 3. Neighbouring bytes differ, so a
        // shifted or dropped piece is noticed.
        bytes[i] = static_cast<unsigned char>(i * 7);
    }
    return bytes;
}
// Must stay above the registration below, which takes its data pointer. Globals in one file are
// initialised from top to bottom.
const std::vector<unsigned char> kBig = bigResource();
const kxemu::ResourceRegistration kBigResource("big.bin", kBig.data(), kBig.size());

// The length is passed explicitly, so zero bytes inside the array do not end the text early.
std::string text(const Array<jbyte>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.length());
}

// Bitwise CRC-32 of the PNG standard, independent of the host's table-driven one.
std::uint32_t referenceCrc(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) {
            // Bits are taken lowest first, so the register shifts right and the polynomial is
            // mixed in whenever a 1 drops out.
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return ~crc;
}

// A PNG-shaped byte array: 33 filler bytes (signature, IHDR), then a PLTE chunk with the
// given palette and a zero CRC, then IEND.
Array<jbyte> pngWithPalette(const std::vector<std::uint8_t>& palette) {
    // 29 bytes here and the 4 length bytes below put "PLTE" at index 33 and the first palette byte
    // at 37, the positions the tests use.
    std::vector<std::uint8_t> bytes(29, 0);
    const auto length = static_cast<std::uint32_t>(palette.size());
    // PNG lengths are big-endian: a palette of 6 bytes is written as 0, 0, 0, 6.
    for (int i = 3; i >= 0; --i) {
        bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    }
    bytes.insert(bytes.end(), {'P', 'L', 'T', 'E'});
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    bytes.insert(bytes.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    return Array<jbyte>(bytes.begin(), bytes.end());
}

} // namespace

TEST(EmulatorLog, WritesOnlyWhileStartedAndInDebugMode) {
    CapturedOutput out;
    struct Case {
        bool started;
        bool debug;
        bool written;
    };
    // Covers all four combinations of the two flags. Either one alone must stay silent.
    for (const Case c : {Case{false, false, false}, Case{true, false, false},
                         Case{false, true, false}, Case{true, true, true}}) {
        out.lines.clear();
        Emulator::emuMIDletStarted = c.started;
        Emulator::emuShowDebugInfo = c.debug;
        Emulator::println("hello");
        Emulator::printlnClassOpen("javax.microedition.lcdui.Canvas");
        if (c.written) {
            EXPECT_EQ(out.lines,
                      (std::vector<std::string>{
                          "[EMU hello]", "[EMU class Opened: javax.microedition.lcdui.Canvas]"}));
        } else {
            EXPECT_TRUE(out.lines.empty());
        }
    }
    // The flags are static, so they would otherwise stay on for the tests that run later.
    Emulator::emuMIDletStarted = false;
    Emulator::emuShowDebugInfo = false;
}

TEST_F(InTempDir, LoadFilePrefersTheFileOverTheResource) {
    // The fresh folder has no data/both.txt yet, so the registered resource answers.
    EXPECT_EQ(text(Emulator::loadFile("data/both.txt")), "from the archive");
    std::filesystem::create_directories("data");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next read.
    std::ofstream("data/both.txt") << "from the disk";
    EXPECT_EQ(text(Emulator::loadFile("data/both.txt")), "from the disk");
}

TEST_F(InTempDir, LoadFileReportsWhatItCannotRead) {
    CapturedOutput out;
    // A failed read yields a null array and a line on the normal output, not an exception.
    EXPECT_TRUE(Emulator::loadFile("nowhere.bin").isNull());
    EXPECT_EQ(out.lines, std::vector<std::string>{"Error leyendo: nowhere.bin"});
}

TEST(EmulatorResources, LoadResourceReturnsExactlyTheBytes) {
    Array<jbyte> bytes = Emulator::loadResource("big.bin");
    // An ASSERT, since the comparison below reads 5000 bytes from the result.
    ASSERT_EQ(bytes.length(), 5000);
    EXPECT_TRUE(
        std::equal(kBig.begin(), kBig.end(), reinterpret_cast<const unsigned char*>(bytes.data())));
    EXPECT_EQ(Emulator::loadResource("/big.bin").length(), 5000);
}

TEST(EmulatorResources, MissingResourceNamesItself) {
    try {
        Emulator::loadResource("no/such.png");
        // Reached only if nothing was thrown. The exception is caught by hand because its message
        // is checked as well.
        FAIL() << "expected IOException";
    } catch (const java::io::IOException& e) {
        EXPECT_EQ(e.getMessage().toStdString(),
                  "Couldn't find file no/such.png from filesystem or classpath.");
    }
}

TEST_F(InTempDir, SaveFileWritesOrSaysWhyNot) {
    CapturedOutput out;
    Emulator::saveFile("saved.bin", Array<jbyte>{1, 2, 3});
    EXPECT_EQ(text(Emulator::loadFile("saved.bin")), std::string("\x01\x02\x03", 3));
    // The parent folder is not created for the caller, and the failure is reported as a line
    // instead of being thrown.
    Emulator::saveFile("missing-folder/x.bin", Array<jbyte>{1});
    EXPECT_EQ(out.lines, std::vector<std::string>{"Error Grabando: missing-folder/x.bin"});
}

TEST(ChangePal, RecoloursNearBlackEntriesAndFixesTheCrc) {
    // Two entries tried against a black key: (5, 15, 0) is close enough to be replaced, while (16,
    // 0, 0) is just too far and must survive.
    Array<jbyte> png = pngWithPalette({0x05, 0x0F, 0x00, 0x10, 0x00, 0x00});
    Array<jbyte> result = Emulator::changePal(png, Array<jint>{0x000000}, Array<jint>{0xFF8000});
    // The array is changed in place and handed back, so later checks can read png itself.
    EXPECT_TRUE(result == png);
    const auto* b = reinterpret_cast<const std::uint8_t*>(png.data());
    const int p = 33; // index of "PLTE"
    EXPECT_EQ(std::vector<std::uint8_t>(b + p + 4, b + p + 10),
              (std::vector<std::uint8_t>{0xFF, 0x80, 0x00, 0x10, 0x00, 0x00}));
    // A PNG chunk's CRC covers its type and data but not its length, here 4 + 6 = 10 bytes from
    // index 33.
    const std::uint32_t crc = referenceCrc(std::vector<std::uint8_t>(b + p, b + p + 10));
    const std::uint32_t stored =
        (b[p + 10] << 24) | (b[p + 11] << 16) | (b[p + 12] << 8) | b[p + 13];
    EXPECT_EQ(stored, crc);
}

TEST(ChangePal, KeyChannelsOf128AndUpNeverMatch) {
    // The palette entry equals the key exactly, so its staying unchanged comes from the channel
    // value and not from distance.
    Array<jbyte> png = pngWithPalette({0x80, 0x00, 0x00});
    Emulator::changePal(png, Array<jint>{0x800000}, Array<jint>{0x00FF00});
    EXPECT_EQ(static_cast<std::uint8_t>(png[37]), 0x80);
    EXPECT_EQ(static_cast<std::uint8_t>(png[38]), 0x00);
}

TEST(ChangePal, NullArgumentsChangeNothingAndMissingPaletteIsAnError) {
    Array<jbyte> png = pngWithPalette({0, 0, 0});
    EXPECT_TRUE(Emulator::changePal(png, nullptr, Array<jint>{1}) == png);
    EXPECT_EQ(png[37], 0);
    // 64 zero bytes contain no "PLTE" to find.
    Array<jbyte> noPalette(64);
    EXPECT_THROW(Emulator::changePal(noPalette, Array<jint>{0}, Array<jint>{1}),
                 java::lang::IndexOutOfBoundsException);
    Array<jbyte> truncated = pngWithPalette({0, 0, 0, 0, 0, 0});
    // Cutting at 40 leaves 3 of the 6 palette bytes that the chunk length announces, so the first
    // entry is whole and the second lies past the end.
    Array<jbyte> cut(truncated.begin(), truncated.begin() + 40);
    EXPECT_THROW(Emulator::changePal(cut, Array<jint>{0}, Array<jint>{1}),
                 java::lang::IndexOutOfBoundsException);
}
