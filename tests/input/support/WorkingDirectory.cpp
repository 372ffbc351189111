// The tests of this binary write rms.dat and Screenshots/ in the working directory: run them in
// a fresh folder of their own, removed at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

class ScratchWorkingDirectory : public testing::Environment {
public:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        m_path = std::filesystem::temp_directory_path() /
                 ("kx_input_tests_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_path);
        std::filesystem::current_path(m_path);
    }
    void TearDown() override {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new ScratchWorkingDirectory);

} // namespace
