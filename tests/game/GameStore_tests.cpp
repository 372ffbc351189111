// The game's record store: defaults on a first run, settings and scores kept in their
// records, and a damaged record read as nothing rather than stopping the game.
#include "game/GameStore.h"

#include "support/GameTestDir.h"

#include <fstream>
#include <iterator>
#include <string>

using java::lang::Array;
using javax::microedition::rms::RecordStore;

namespace {

class GameStoreTest : public kxgame::GameTestDir {};

// Reads the file's raw bytes. A file that cannot be opened gives an empty string, so a missing
// file shows up as a failed search rather than an exception.
std::string fileText(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(GameStoreTest, AFirstRunHasSoundOnNoScoresAndBothRecords) {
    GameStore store;
    EXPECT_TRUE(store.loadSettings().sound);
    EXPECT_EQ(store.loadScores().count(), 0);
    // The false means "do not create": opening succeeds only if GameStore has already made the
    // store, so a GameStore must be constructed first.
    auto records = RecordStore::openRecordStore(GameStore::STORE_NAME, false);
    EXPECT_EQ(records->getNumRecords(), 2);
    EXPECT_NE(fileText("rms.dat").find("CoralLeap"), std::string::npos);
}

TEST_F(GameStoreTest, SettingsAndScoresComeBackThroughANewHandle) {
    {
        GameStore store;
        store.saveSettings(Settings{false});
        ScoreTable scores;
        scores.add(ScoreEntry{321, 12, 4});
        scores.add(ScoreEntry{99, 3, 0});
        store.saveScores(scores);
    }
    // The first GameStore went out of scope with the block above, so nothing held in that object
    // can supply these values.
    GameStore again;
    EXPECT_FALSE(again.loadSettings().sound);
    const ScoreTable scores = again.loadScores();
    ASSERT_EQ(scores.count(), 2);
    EXPECT_EQ(scores.at(0).score, 321);
    EXPECT_EQ(scores.at(0).metres, 12);
    EXPECT_EQ(scores.at(0).pearls, 4);
    EXPECT_EQ(scores.at(1).score, 99);
}

TEST_F(GameStoreTest, DamagedRecordsReadAsDefaults) {
    GameStore store;
    auto records = RecordStore::openRecordStore(GameStore::STORE_NAME, false);
    // The junk goes in after the store is constructed and through a second handle, so loadSettings
    // and loadScores themselves have to cope with it.
    const Array<jbyte> junk{7, 7, 7};
    records->setRecord(GameStore::SETTINGS_RECORD, junk, 0, junk.length());
    records->setRecord(GameStore::SCORES_RECORD, junk, 0, junk.length());
    EXPECT_TRUE(store.loadSettings().sound);
    EXPECT_EQ(store.loadScores().count(), 0);
}

} // namespace
