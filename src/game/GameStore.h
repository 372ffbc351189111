// Where Coral Leap keeps what outlives a run: the record store "CoralLeap" in rms.dat, with
// the settings in record 1 and the high-score table in record 2.
#pragma once

#include "game/ScoreTable.h"
#include "midp/rms.h"

#include <memory>

struct Settings {
    bool sound = true;
};

class GameStore {
public:
    static inline const java::lang::String STORE_NAME{"CoralLeap"};
    static constexpr jint SETTINGS_RECORD = 1;
    static constexpr jint SCORES_RECORD = 2;

    // Opens (or creates) the store. When the record store cannot be used the game still runs:
    // it plays with the defaults and keeps nothing, saying so on the log.
    GameStore();

    Settings loadSettings();
    ScoreTable loadScores();
    void saveSettings(const Settings& settings);
    void saveScores(const ScoreTable& scores);

private:
    std::shared_ptr<javax::microedition::rms::RecordStore> m_store;

    java::lang::Array<jbyte> read(jint recordId);
    void write(jint recordId, const java::lang::Array<jbyte>& bytes);
};
