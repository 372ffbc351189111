/*
 * Maps settings and scores to byte records at fixed ids in one record store. Loading and saving go
 * through read() and write(), which turn a missing store or a store exception into a null result
 * or a skipped save.
 */
#include "game/GameStore.h"

#include "host/Emulator.h"

using java::lang::Array;
using javax::microedition::rms::RecordStore;
using javax::microedition::rms::RecordStoreException;

namespace {

constexpr jbyte kSettingsVersion = 1;

} // namespace

GameStore::GameStore() {
    try {
        m_store = RecordStore::openRecordStore(STORE_NAME, true);
        // A new store gets both records at once, so their ids are 1 and 2 from then on.
        while (m_store->getNumRecords() < SCORES_RECORD) {
            // Empty placeholders, so that setRecord later finds both ids; a store holding one
            // record is topped up with the second.
            m_store->addRecord(Array<jbyte>(0), 0, 0);
        }
    } catch (const RecordStoreException& error) {
        kxemu::Emulator::printErrorLine("Coral Leap: scores and settings will not be kept (" +
                                        error.getMessage() + ")");
        // Null marks the store as unusable, which read() and write() test before touching it.
        m_store = nullptr;
    }
}

Settings GameStore::loadSettings() {
    Settings settings;
    const Array<jbyte> bytes = read(SETTINGS_RECORD);
    // The length is tested before the bytes are read. A new store's empty record, a failed read or
    // another version byte all leave the defaults, sound on.
    if (!bytes.isNull() && bytes.length() >= 2 && bytes[0] == kSettingsVersion) {
        settings.sound = bytes[1] != 0;
    }
    return settings;
}

ScoreTable GameStore::loadScores() {
    // fromBytes() receives a null array when the record cannot be read.
    return ScoreTable::fromBytes(read(SCORES_RECORD));
}

void GameStore::saveSettings(const Settings& settings) {
    // Byte 0 is the version and byte 1 the sound flag, the layout loadSettings() checks.
    write(SETTINGS_RECORD, Array<jbyte>{kSettingsVersion, settings.sound ? jbyte{1} : jbyte{0}});
}

void GameStore::saveScores(const ScoreTable& scores) {
    write(SCORES_RECORD, scores.toBytes());
}

Array<jbyte> GameStore::read(jint recordId) {
    if (!m_store) {
        return nullptr;
    }
    try {
        return m_store->getRecord(recordId);
    } catch (const RecordStoreException& error) {
        kxemu::Emulator::printErrorLine("Coral Leap: cannot read record " +
                                        java::lang::String::valueOf(recordId) + ": " +
                                        error.getMessage());
        return nullptr;
    }
}

void GameStore::write(jint recordId, const Array<jbyte>& bytes) {
    if (!m_store) {
        return;
    }
    try {
        m_store->setRecord(recordId, bytes, 0, bytes.length());
    } catch (const RecordStoreException& error) {
        // A failed save is only logged; the caller is not told.
        kxemu::Emulator::printErrorLine("Coral Leap: cannot save record " +
                                        java::lang::String::valueOf(recordId) + ": " +
                                        error.getMessage());
    }
}
