/*
 * Keeps named stores of byte records in memory and mirrors them to one file. Operations on the
 * stores take the registry lock through enter(), which loads the file on first use, then work on
 * the shared tables; those that change something end with saveLocked while still holding the lock.
 * A handle carries only a slot and a generation, so record operations first ask liveSlot whether
 * that slot still belongs to their store. Arguments are checked and bytes copied before a table is
 * touched, so a refused call leaves tables and file as they were.
 */
#include "midp/rms/RecordStore.h"

#include "core/Log.h"
#include "midp/rms/private/RmsFile.h"
#include "midp/rms/private/RmsTables.h"

#include <mutex>

using java::lang::Array;
using java::lang::String;
using kxemu::rms::RmsFile;
using kxemu::rms::RmsTables;

namespace javax::microedition::rms {

namespace {

constexpr const char* RMS_FILE = "rms.dat";

// The process-wide state behind every handle, guarded by one lock.
struct Registry {
    // Not recursive: code that already holds it must use the ...Locked helpers and must not call
    // enter() again.
    std::mutex mutex;
    bool classStarted = false;
    // rms.dat exists but could not be read: keep it aside before a save replaces it.
    bool keepUnreadableFile = false;
    RmsTables tables;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

void printTrace(const std::exception& error) {
    const auto* throwable = dynamic_cast<const java::lang::Throwable*>(&error);
    kxemu::Log::printErrorLine(throwable ? throwable->toString()
                                         : String("java.lang.Error: ") + String(error.what()));
}

void loadLocked(Registry& r) {
    // Emptied first, so a missing file means no stores, and a reload drops changes that exist only
    // in memory.
    r.tables.clear();
    r.keepUnreadableFile = false;
    if (!RmsFile::exists(RMS_FILE)) {
        return;
    }
    try {
        const Array<jbyte> image = RmsFile::read(RMS_FILE);
        r.tables.read(reinterpret_cast<const std::uint8_t*>(image.data()),
                      static_cast<std::size_t>(image.length()));
    } catch (const std::exception& error) {
        kxemu::Log::printLine("error leyendo RMS");
        printTrace(error);
        r.keepUnreadableFile = true;
    }
}

// Expects the registry lock held. Exceptions end here, so a game call whose save fails still
// returns normally; its change stays in the tables and goes out with the next save that succeeds.
void saveLocked(Registry& r) {
    try {
        const std::vector<std::uint8_t> image = r.tables.write();
        if (r.keepUnreadableFile) {
            const std::string kept = RmsFile::keepAside(RMS_FILE);
            if (!kept.empty()) {
                kxemu::Log::printLine(String("The unreadable ") + RMS_FILE + " was kept as " +
                                      String(kept) + " before saving over it");
            }
            // Cleared only after keepAside has returned: if that throws, this save is abandoned
            // and the next one tries again to keep the old file.
            r.keepUnreadableFile = false;
        }
        RmsFile::replaceDurably(RMS_FILE, image.data(), image.size());
    } catch (const std::exception& error) {
        kxemu::Log::printLine("Error saving RMS");
        printTrace(error);
    }
}

// The first use of the class logs its opening and clears what saves killed in earlier runs
// left behind.
void startClassLocked(Registry& r) {
    r.classStarted = true;
    kxemu::Log::printlnClassOpen("javax.microedition.rms.RecordStore");
    RmsFile::removeLeftovers(RMS_FILE);
}

// Takes the lock; the first use of the class also reads rms.dat.
std::unique_lock<std::mutex> enter() {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    // The flag is read under the lock, so of several threads arriving together one loads the file
    // and the others wait for the filled tables.
    if (!r.classStarted) {
        startClassLocked(r);
        loadLocked(r);
    }
    // The caller must hold the result in a named variable until its work, save included, is done;
    // a discarded result would release the mutex at once.
    return lock;
}

// Tests the range alone: 0 and MAX_RECORD_ID + 1 throw, while an id in range passes whether or not
// addRecord has handed it out.
void checkRecordId(jint recordId) {
    if (recordId < 1 || recordId > RmsTables::MAX_RECORD_ID) {
        throw InvalidRecordIDException("record id " + String::valueOf(recordId) +
                                       " is outside 1 to " +
                                       String::valueOf(RmsTables::MAX_RECORD_ID));
    }
}

// A copy of data[offset, offset + numBytes), checked as System.arraycopy checks. Null data
// stands for an empty record when no bytes are asked for.
Array<jbyte> copyRange(const Array<jbyte>& data, jint offset, jint numBytes) {
    if (data.isNull()) {
        if (numBytes == 0) {
            return Array<jbyte>(0);
        }
        throw java::lang::NullPointerException("record data is null");
    }
    // Written as a subtraction because offset + numBytes could overflow jint, while length -
    // numBytes cannot once numBytes is known not to be negative. With length 10 and numBytes 3,
    // offset 7 passes (7 > 7 is false) and offset 8 throws.
    if (offset < 0 || numBytes < 0 || offset > data.length() - numBytes) {
        throw java::lang::ArrayIndexOutOfBoundsException(
            "range " + String::valueOf(offset) + "+" + String::valueOf(numBytes) +
            " outside an array of length " + String::valueOf(data.length()));
    }
    return Array<jbyte>(data.begin() + offset, data.begin() + offset + numBytes);
}

} // namespace

jint RecordStore::liveSlot(const RmsTables& tables) const {
    // A freed slot can be taken by a newer store, so being live is not enough: the generation must
    // also match. A handle made for slot 3 at generation 7 is refused once slot 3 has generation
    // 8. The caller must hold the lock for as long as it uses the slot.
    if (!tables.isLive(emuRecordStoreIndex) ||
        tables.generation(emuRecordStoreIndex) != emuRecordStoreGeneration) {
        throw RecordStoreNotOpenException("the record store of this handle was deleted");
    }
    return emuRecordStoreIndex;
}

std::shared_ptr<RecordStore> RecordStore::openRecordStore(const String& recordStoreName,
                                                          bool createIfNecessary) {
    auto lock = enter();
    Registry& r = registry();
    kxemu::Log::println("openRecordStore(" + recordStoreName + ", " + createIfNecessary + ")");
    jint slot = -1;
    // A position in the store list, negative when the name is unknown. Handles keep the slot
    // instead, because a deletion can change positions.
    const jint position = r.tables.findStore(recordStoreName);
    // An existing store skips the name and capacity tests, so it still opens when all slots are
    // taken. For a missing one, permission to create is tested first, then the name, then the
    // limit: with 127 stores one more is created, with 128 it throws.
    if (position >= 0) {
        slot = r.tables.slotAt(position);
    } else if (!createIfNecessary) {
        throw RecordStoreNotFoundException("no record store called " + recordStoreName);
    } else if (!RmsTables::isStorableName(recordStoreName)) {
        // Such a store could never be written, and would make every later save fail.
        throw java::lang::IllegalArgumentException(
            recordStoreName.isNull() ? String("record store name is null")
                                     : String("record store name too long for rms.dat"));
    } else if (r.tables.numRecordStores() == EMU_MAX_RECORD_STOTES) {
        throw RecordStoreFullException("all " + String::valueOf(EMU_MAX_RECORD_STOTES) +
                                       " record stores are in use");
    } else {
        slot = r.tables.createStore(recordStoreName);
    }
    auto handle = std::make_shared<RecordStore>(HandleKey{}, slot, r.tables.generation(slot));
    saveLocked(r);
    return handle;
}

std::shared_ptr<RecordStore> RecordStore::openRecordStore(const String& recordStoreName,
                                                          const String&, const String&) {
    auto lock = enter();
    kxemu::Log::println("openRecordStore(" + recordStoreName +
                        ", String, String) to be implemented!!!");
    return nullptr;
}

std::shared_ptr<RecordStore> RecordStore::openRecordStore(const String& recordStoreName, bool, jint,
                                                          bool) {
    auto lock = enter();
    kxemu::Log::println("openRecordStore(" + recordStoreName +
                        ",flag, int, int) to be implemented!!!");
    return nullptr;
}

void RecordStore::deleteRecordStore(const String& recordStoreName) {
    auto lock = enter();
    Registry& r = registry();
    kxemu::Log::println("deleteRecordStore(" + recordStoreName + ")");
    const jint position = r.tables.findStore(recordStoreName);
    if (position < 0) {
        throw RecordStoreNotFoundException("no record store called " + recordStoreName);
    }
    // Takes the list position, not the slot. Open handles need no notice, since liveSlot refuses
    // them at their next use.
    r.tables.deleteStoreAt(position);
    saveLocked(r);
}

Array<String> RecordStore::listRecordStores() {
    auto lock = enter();
    const RmsTables& tables = registry().tables;
    kxemu::Log::println("listRecordStores()");
    Array<String> names(tables.numRecordStores());
    for (jint position = 0; position < tables.numRecordStores(); ++position) {
        names[position] = tables.name(tables.slotAt(position));
    }
    return names;
}

void RecordStore::emuLoadRMS() {
    Registry& r = registry();
    // Locks directly, because enter() would load the file on first use and it would then be read a
    // second time below.
    std::unique_lock lock(r.mutex);
    if (!r.classStarted) {
        startClassLocked(r);
    }
    loadLocked(r);
}

void RecordStore::emuSaveRMS() {
    // If this is the first use of the class, enter() loads the file first, so empty tables are not
    // written over existing stores.
    auto lock = enter();
    saveLocked(registry());
}

void RecordStore::emuPrintRMS() {
    auto lock = enter();
    const RmsTables& tables = registry().tables;
    kxemu::Log::printLine("----------------------- saving RMS");
    kxemu::Log::printLine("emuNumRecordStores: " + String::valueOf(tables.numRecordStores()));
    for (jint position = 0; position < tables.numRecordStores(); ++position) {
        const jint slot = tables.slotAt(position);
        const jint count = tables.recordCount(slot);
        kxemu::Log::printLine("name: " + tables.name(slot));
        kxemu::Log::printLine("  totalIDs: " + String::valueOf(count));
        for (jint id = 1; id <= count; ++id) {
            kxemu::Log::printLine("    ID-" + String::valueOf(id) +
                                  " size: " + String::valueOf(tables.entry(slot, id).length()));
        }
    }
    kxemu::Log::printLine("---------------------------------");
}

Array<jbyte> RecordStore::loadFile(const String& file) {
    return file.isNull() ? nullptr : RmsFile::readWhole(file.toStdString());
}

jint RecordStore::addRecord(const Array<jbyte>& data, jint offset, jint numBytes) {
    auto lock = enter();
    Registry& r = registry();
    kxemu::Log::println("addRecord(byte[], int, int)");
    const jint slot = liveSlot(r.tables);
    // Also the highest id handed out, since deleting a record does not lower it: a count of 3
    // gives id 4 next, even when record 2 has been deleted.
    const jint count = r.tables.recordCount(slot);
    if (count == RmsTables::MAX_RECORD_ID) {
        throw RecordStoreFullException("record store " + r.tables.name(slot) +
                                       " has handed out all " +
                                       String::valueOf(RmsTables::MAX_RECORD_ID) + " record ids");
    }
    // Copied before either table write, so a bad range throws while entry and count are unchanged,
    // and the game may reuse its array afterwards.
    Array<jbyte> record = copyRange(data, offset, numBytes);
    const jint recordId = count + 1;
    r.tables.setEntry(slot, recordId, std::move(record));
    r.tables.setRecordCount(slot, recordId);
    saveLocked(r);
    return recordId;
}

void RecordStore::setRecord(jint recordId, const Array<jbyte>& newData, jint offset,
                            jint numBytes) {
    auto lock = enter();
    Registry& r = registry();
    kxemu::Log::println("setRecord(int, byte[], int, int)");
    const jint slot = liveSlot(r.tables);
    checkRecordId(recordId);
    r.tables.setEntry(slot, recordId, copyRange(newData, offset, numBytes));
    saveLocked(r);
}

Array<jbyte> RecordStore::getRecord(jint recordId) {
    auto lock = enter();
    const RmsTables& tables = registry().tables;
    kxemu::Log::println("getRecord(int)");
    const jint slot = liveSlot(tables);
    checkRecordId(recordId);
    // A copy, because handing out the stored array would let the game change the record without
    // the lock and without a save.
    return tables.entry(slot, recordId).clone();
}

jint RecordStore::getRecord(jint, const Array<jbyte>&, jint) {
    auto lock = enter();
    kxemu::Log::println("getRecord(int, byte[], int) to be implemented!!!");
    return 0;
}

jint RecordStore::getRecordSize(jint recordId) {
    auto lock = enter();
    const RmsTables& tables = registry().tables;
    kxemu::Log::println("getRecordSize(int)");
    const jint slot = liveSlot(tables);
    checkRecordId(recordId);
    return tables.entry(slot, recordId).length();
}

void RecordStore::deleteRecord(jint recordId) {
    auto lock = enter();
    Registry& r = registry();
    kxemu::Log::println("deleteRecord(int)");
    const jint slot = liveSlot(r.tables);
    checkRecordId(recordId);
    // An empty record stays under the id, so other ids do not shift and the count is kept.
    // getRecord then returns an empty array and getRecordSize 0, not an exception.
    r.tables.setEntry(slot, recordId, Array<jbyte>(0));
    saveLocked(r);
}

jint RecordStore::getNumRecords() {
    auto lock = enter();
    const RmsTables& tables = registry().tables;
    const jint count = tables.recordCount(liveSlot(tables));
    kxemu::Log::println("getNumRecords(): " + String::valueOf(count));
    return count;
}

String RecordStore::getName() {
    auto lock = enter();
    const RmsTables& tables = registry().tables;
    kxemu::Log::println("getName()");
    return tables.name(liveSlot(tables));
}

void RecordStore::closeRecordStore() {
    // Neither the lock nor liveSlot is involved, so closing twice, or after the store was deleted,
    // raises nothing.
    kxemu::Log::println("closeRecordStore()");
}

// This and the operations after it touch no tables, so they take no lock and do not check the
// handle.
void RecordStore::addRecordListener(std::shared_ptr<RecordListener>) {
    kxemu::Log::println("addRecordListener() to be implemented!!!");
}

void RecordStore::removeRecordListener(std::shared_ptr<RecordListener>) {
    kxemu::Log::println("removeRecordListener() to be implemented!!!");
}

std::shared_ptr<RecordEnumeration> RecordStore::enumerateRecords(std::shared_ptr<RecordFilter>,
                                                                 std::shared_ptr<RecordComparator>,
                                                                 bool) {
    kxemu::Log::println("enumerateRecords() to be implemented!!!");
    return nullptr;
}

jlong RecordStore::getLastModified() {
    kxemu::Log::println("getLastModified() to be implemented!!!");
    return 0;
}

jint RecordStore::getNextRecordID() {
    kxemu::Log::println("getNextRecordID() to be implemented!!!");
    return 0;
}

jint RecordStore::getSize() {
    kxemu::Log::println("getSize() to be implemented!!!");
    return 0;
}

jint RecordStore::getSizeAvailable() {
    kxemu::Log::println("getSizeAvailable() to be implemented!!!");
    return 0;
}

jint RecordStore::getVersion() {
    kxemu::Log::println("getVersion() to be implemented!!!");
    return 0;
}

void RecordStore::setMode(jint, bool) {
    kxemu::Log::println("setMode(int, boolean) to be implemented!!!");
}

} // namespace javax::microedition::rms
