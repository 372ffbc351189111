// A fixture that runs a test in a fresh temporary working directory (where rms.dat goes) and
// removes the game's record store afterwards, so every test starts without saved scores.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace kxgame {

class GameTestDir : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path m_directory;

private:
    std::filesystem::path m_previousDirectory;
};

} // namespace kxgame
