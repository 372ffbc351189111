// The full-screen preference in the record store "emu_settings".
#include "midp/rms.h"
#include "support/HostFixture.h"

using javax::microedition::rms::RecordStore;
using kxemu::Emulator;

namespace {

// Gives every test a start without a settings store and leaves none behind, since the store would
// otherwise outlive the test that wrote it.
class Settings : public kxtest::HostFixture {
protected:
    // The order matters: the base SetUp calls saveSettings, which writes this very store, so
    // removing it first would leave that record in place.
    void SetUp() override {
        HostFixture::SetUp();
        removeStore();
    }
    void TearDown() override {
        removeStore();
        HostFixture::TearDown();
    }
    static void removeStore() {
        // Deleting a store that does not exist throws, and that is the normal case for some
        // callers, so only this exception is swallowed.
        try {
            RecordStore::deleteRecordStore(Emulator::RECORD_STORE_NAME_SETTINGS);
        } catch (const javax::microedition::rms::RecordStoreNotFoundException&) {
        }
    }
    static void writeRecord(java::lang::Array<jbyte> record) {
        auto store = RecordStore::openRecordStore(Emulator::RECORD_STORE_NAME_SETTINGS, true);
        store->addRecord(record, 0, record.length());
    }
    // Opens without creating, so a missing store throws instead of reading as empty. Record ids
    // start at 1 in a new store.
    static java::lang::Array<jbyte> storedRecord() {
        return RecordStore::openRecordStore(Emulator::RECORD_STORE_NAME_SETTINGS, false)
            ->getRecord(1);
    }
};

// No store and an empty record both fall back to full screen. Otherwise the first byte alone
// decides, and only 1 means true: {-1, 1} reads as false.
TEST_F(Settings, RecordValuesReadAsTheirPreference) {
    struct Case {
        const char* what;
        java::lang::Array<jbyte> record; // null: no store at all
        bool fullScreen;
    };
    for (const Case& c : {Case{"missing store", nullptr, true},
                          Case{"empty record", java::lang::Array<jbyte>(0), true},
                          Case{"byte 1", java::lang::Array<jbyte>{1}, true},
                          Case{"byte 0", java::lang::Array<jbyte>{0}, false},
                          Case{"byte 2", java::lang::Array<jbyte>{2}, false},
                          Case{"byte -1 then more", java::lang::Array<jbyte>{-1, 1}, false}}) {
        removeStore();
        if (!c.record.isNull()) {
            writeRecord(c.record);
        }
        // Starts from the opposite of the expected value, so a loadSettings that left the flag
        // untouched would fail.
        Emulator::emuFullScreenEnabled = !c.fullScreen;
        emulator->loadSettings();
        EXPECT_EQ(Emulator::emuFullScreenEnabled.load(), c.fullScreen) << c.what;
    }
}

// The second save must reuse record 1: appending would leave the old 0 there and raise the count
// to 2.
TEST_F(Settings, SaveWritesOneByteAsRecordOneAndReplacesIt) {
    Emulator::emuFullScreenEnabled = false;
    Emulator::saveSettings();
    ASSERT_EQ(storedRecord().length(), 1);
    EXPECT_EQ(storedRecord()[0], 0);
    Emulator::emuFullScreenEnabled = true;
    Emulator::saveSettings();
    EXPECT_EQ(storedRecord()[0], 1);
    EXPECT_EQ(
        RecordStore::openRecordStore(Emulator::RECORD_STORE_NAME_SETTINGS, false)->getNumRecords(),
        1);
}

// The menu's full-screen command switches the window but leaves the saved preference alone.
TEST_F(Settings, MenuFullScreenCommandDoesNotWriteTheRecord) {
    // The stored 1 differs from the flag after the command, so a write by the menu would show up
    // as 0.
    writeRecord(java::lang::Array<jbyte>{1});
    emulator->loadSettings();
    emulator->setupWindow(true);
    ASSERT_TRUE(window.fullScreen);
    emulator->actionPerformed("idFullScreen");
    EXPECT_FALSE(Emulator::emuFullScreenEnabled.load());
    EXPECT_FALSE(window.fullScreen);
    EXPECT_EQ(storedRecord()[0], 1);
}

} // namespace
