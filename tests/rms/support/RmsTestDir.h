// A fixture that runs each record-store test in a fresh temporary working directory (rms.dat
// lives in the working directory), captures the host's output lines with the debug log on,
// and starts every test from empty tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace kxemu::rms::test {

class RmsTestDir : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The bytes of a file in the test directory (rms.dat unless named); empty when missing.
    static std::vector<std::uint8_t> fileBytes(const std::string& name = "rms.dat");
    static void writeFile(const std::vector<std::uint8_t>& bytes,
                          const std::string& name = "rms.dat");
    static bool fileExists(const std::string& name = "rms.dat");
    // The names of the files in the test directory, sorted.
    static std::vector<std::string> directoryEntries();

    // Lines written to standard output and standard error since the last clearOutput().
    std::vector<std::string> outputLines() const;
    std::vector<std::string> errorLines() const;
    bool printed(const std::string& line) const;
    void clearOutput();

    std::filesystem::path m_directory;

private:
    std::filesystem::path m_previousDirectory;
    bool m_previousStarted = false;
    bool m_previousDebug = false;
    mutable std::mutex m_linesMutex;
    std::vector<std::string> m_output;
    std::vector<std::string> m_errors;
};

// Builds rms.dat images field by field, independently of the code under test.
class RmsImage {
public:
    RmsImage& u8(std::uint8_t value);
    RmsImage& i32(std::int32_t value);
    // A 16-bit length and the bytes as given (ASCII in the tests).
    RmsImage& str(const std::string& text);
    RmsImage& raw(const std::vector<std::uint8_t>& bytes);
    // A record block: length, then the bytes.
    RmsImage& record(const std::vector<std::uint8_t>& data);
    // The usual header: magic "KXEMURMS", reserved 0, store count.
    RmsImage& header(std::int32_t storeCount);
    RmsImage& trailer() { return str("FIN!"); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace kxemu::rms::test
