/*
 * Gives each record-store test its own working directory, captured output and empty tables, and
 * builds rms.dat images by hand. SetUp() changes state of the whole process (the working
 * directory, two Emulator flags, the output sink and the loaded tables), and TearDown() puts the
 * directory, flags and sink back, so these tests cannot run side by side in one process. The sink
 * sorts each line into one of two lists, and a mutex guards both lists wherever they are used.
 * RmsImage appends fields to a byte vector, high byte first, and returns itself so that calls can
 * be chained.
 */
#include "rms/support/RmsTestDir.h"

#include "host/Emulator.h"
#include "midp/rms/RecordStore.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kxemu::rms::test {

void RmsTestDir::SetUp() {
    // mkdtemp writes the final name over the six X characters, so it needs a string it may change.
    std::string pattern = (std::filesystem::temp_directory_path() / "kx_rms_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_directory = pattern;
    m_previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(m_directory);
    m_previousStarted = Emulator::emuMIDletStarted;
    m_previousDebug = Emulator::emuShowDebugInfo;
    Emulator::emuMIDletStarted = true;
    Emulator::emuShowDebugInfo = true;
    Emulator::setOutputSink([this](bool toStandardError, const std::string& line) {
        std::lock_guard lock(m_linesMutex);
        (toStandardError ? m_errors : m_output).push_back(line);
    });
    // The new directory holds no rms.dat, so this empties the tables left by the previous test.
    // What it prints is then dropped.
    javax::microedition::rms::RecordStore::emuLoadRMS();
    clearOutput();
}

namespace {

// With KX_RMS_SEED_DIR set, each test leaves a copy of the rms.dat it ended with there: the
// seeds of the rms.dat fuzz target (fuzz/rms_fuzz.seeds) are made this way.
void keepAsFuzzSeed() {
    const char* seedDir = std::getenv("KX_RMS_SEED_DIR");
    std::error_code error;
    // A test that ends with a pipe, a folder or nothing under this name leaves no seed.
    if (seedDir == nullptr || !std::filesystem::is_regular_file("rms.dat", error)) {
        return;
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".dat";
    // Names of parameterised tests contain slashes: "Files/RmsBrokenFileTest" would otherwise be
    // taken for a folder.
    std::replace(name.begin(), name.end(), '/', '_');
    std::filesystem::copy_file("rms.dat", std::filesystem::path(seedDir) / name,
                               std::filesystem::copy_options::overwrite_existing, error);
}

} // namespace

void RmsTestDir::TearDown() {
    // Must come first, while the working directory is still the one with this test's rms.dat.
    keepAsFuzzSeed();
    // The sink holds a pointer to this fixture, so it has to go before the fixture is destroyed.
    Emulator::setOutputSink({});
    Emulator::emuMIDletStarted = m_previousStarted;
    Emulator::emuShowDebugInfo = m_previousDebug;
    // GoogleTest runs TearDown() even after a failed SetUp(), so both paths may still be empty
    // here. The process leaves the directory before it is deleted.
    if (!m_previousDirectory.empty()) {
        std::filesystem::current_path(m_previousDirectory);
    }
    if (!m_directory.empty()) {
        std::filesystem::remove_all(m_directory);
    }
}

std::vector<std::uint8_t> RmsTestDir::fileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RmsTestDir::writeFile(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

bool RmsTestDir::fileExists(const std::string& name) {
    std::error_code error;
    // Looks at the entry itself, so a symbolic link counts as present even when its target is
    // missing.
    return std::filesystem::exists(std::filesystem::symlink_status(name, error));
}

std::vector<std::string> RmsTestDir::directoryEntries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> RmsTestDir::outputLines() const {
    std::lock_guard lock(m_linesMutex);
    return m_output;
}

std::vector<std::string> RmsTestDir::errorLines() const {
    std::lock_guard lock(m_linesMutex);
    return m_errors;
}

bool RmsTestDir::printed(const std::string& line) const {
    std::lock_guard lock(m_linesMutex);
    // Matches whole lines of standard output; text within a longer line or on standard error does
    // not count.
    return std::find(m_output.begin(), m_output.end(), line) != m_output.end();
}

void RmsTestDir::clearOutput() {
    std::lock_guard lock(m_linesMutex);
    m_output.clear();
    m_errors.clear();
}

RmsImage& RmsImage::u8(std::uint8_t value) {
    m_bytes.push_back(value);
    return *this;
}

RmsImage& RmsImage::i32(std::int32_t value) {
    // Works on the unsigned form so that negative values keep their bit pattern: -5 becomes FF FF
    // FF FB.
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) {
        m_bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return *this;
}

RmsImage& RmsImage::str(const std::string& text) {
    u8(static_cast<std::uint8_t>(text.size() >> 8));
    u8(static_cast<std::uint8_t>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}

RmsImage& RmsImage::raw(const std::vector<std::uint8_t>& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

RmsImage& RmsImage::record(const std::vector<std::uint8_t>& data) {
    // The bytes {1, 2, 3} become 00 00 00 03 01 02 03.
    i32(static_cast<std::int32_t>(data.size()));
    return raw(data);
}

RmsImage& RmsImage::header(std::int32_t storeCount) {
    return str("KXEMURMS").i32(0).i32(storeCount);
}

} // namespace kxemu::rms::test
