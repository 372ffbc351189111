/*
 * Moves the process into a randomly named temporary directory before a test; afterwards it deletes
 * the record store, returns to the old directory and removes the temporary one, in that order.
 */
#include "support/GameTestDir.h"

#include "game/GameStore.h"
#include "midp/rms.h"

#include <random>

namespace kxgame {

void GameTestDir::SetUp() {
    m_previousDirectory = std::filesystem::current_path();
    std::random_device seed;
    m_directory = std::filesystem::temp_directory_path() /
                  ("kx_game_test_" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(m_directory);
    std::filesystem::current_path(m_directory);
}

void GameTestDir::TearDown() {
    try {
        javax::microedition::rms::RecordStore::deleteRecordStore(GameStore::STORE_NAME);
    } catch (const javax::microedition::rms::RecordStoreException&) {
        // The test made no store.
    }
    // Windows refuses to delete a process's current directory, so leaving comes first.
    std::filesystem::current_path(m_previousDirectory);
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

} // namespace kxgame
