// The host's one persisted setting, the full-screen preference: record 1 of the store
// "emu_settings" in rms.dat, one byte (1 full screen, anything else windowed).
#include "host/Emulator.h"
#include "midp/rms/RecordStore.h"

namespace kxemu {

using java::lang::Array;
using javax::microedition::rms::RecordStore;

namespace {

// What the record says; full screen when it cannot be read (also the first run's answer).
bool readFullScreenPreference() {
    try {
        std::shared_ptr<RecordStore> store =
            RecordStore::openRecordStore(Emulator::RECORD_STORE_NAME_SETTINGS, false);
        const Array<jbyte> record = store->getRecord(Emulator::RECORD_INDEX_SETTINGS);
        store->closeRecordStore();
        if (record.isNull() || record.length() == 0) {
            return true;
        }
        return record[Emulator::RECORD_ITEM_SETTING_INDEX_FULL_SCREEN] == Emulator::BYTE_TRUE;
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace

void Emulator::loadSettings() {
    const bool fullScreen = readFullScreenPreference();
    emuFullScreenEnabled = fullScreen;
    setFullScreen(fullScreen);
}

void Emulator::saveSettings() {
    Array<jbyte> record(EMULATOR_SETTING_ITEM_COUNT);
    record[RECORD_ITEM_SETTING_INDEX_FULL_SCREEN] = emuFullScreenEnabled ? BYTE_TRUE : BYTE_FALSE;
    try {
        std::shared_ptr<RecordStore> store =
            RecordStore::openRecordStore(RECORD_STORE_NAME_SETTINGS, true);
        if (store->getNumRecords() > 0) {
            store->setRecord(RECORD_INDEX_SETTINGS, record, 0, EMULATOR_SETTING_ITEM_COUNT);
        } else {
            store->addRecord(record, 0, EMULATOR_SETTING_ITEM_COUNT);
        }
        store->closeRecordStore();
    } catch (const std::exception&) {
        // The preference is a convenience: the run goes on without it.
    }
}

} // namespace kxemu
