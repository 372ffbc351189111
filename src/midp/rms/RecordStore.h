// MIDP RecordStore: the game's persistent records, also holding the host's own settings.
// Every store of the process lives in one set of static tables, kept in the single file
// "rms.dat" in the working directory; every change rewrites that file completely.
//
// A RecordStore object is only a handle naming the slot of its store. The tables are shared
// by the game's threads, the emulator thread and the window thread, so every operation runs
// under one lock, including its save.
#pragma once

#include "java/lang/Array.h"
#include "java/lang/String.h"
#include "midp/rms/RecordStoreException.h"

#include <cstdint>
#include <memory>

namespace kxemu::rms {
class RmsTables;
}

namespace javax::microedition::rms {

class RecordComparator;
class RecordEnumeration;
class RecordFilter;
class RecordListener;

class RecordStore {
    struct HandleKey {};

public:
    static constexpr jint EMU_MAX_RECORD_STOTES = 128;
    static constexpr jint EMU_MAX_RECORD_IDS = 255;
    static constexpr jint AUTHMODE_PRIVATE = 0;
    static constexpr jint AUTHMODE_ANY = 1;

    // Opens the store called `recordStoreName`, creating it when asked; saves either way.
    // RecordStoreNotFoundException when it is missing and not to be created,
    // RecordStoreFullException when all 128 slots are taken, IllegalArgumentException when
    // a new store's name is null or too long for rms.dat.
    static std::shared_ptr<RecordStore> openRecordStore(const java::lang::String& recordStoreName,
                                                        bool createIfNecessary);
    // Not available: logs and returns null.
    static std::shared_ptr<RecordStore> openRecordStore(const java::lang::String& recordStoreName,
                                                        const java::lang::String& vendorName,
                                                        const java::lang::String& suiteName);
    // Not available: logs and returns null.
    static std::shared_ptr<RecordStore> openRecordStore(const java::lang::String& recordStoreName,
                                                        bool createIfNecessary, jint authmode,
                                                        bool writable);
    // Frees the store's slot; the last store in the list takes its place. Handles of the
    // deleted store raise RecordStoreNotOpenException from then on.
    static void deleteRecordStore(const java::lang::String& recordStoreName);
    // The names of the stores in list order; an empty array when there is none.
    static java::lang::Array<java::lang::String> listRecordStores();

    // Reads rms.dat into the tables (done once at first use). An unreadable file leaves no
    // stores and is kept as rms.dat.bad before the next save replaces it.
    static void emuLoadRMS();
    // Writes the tables to rms.dat, replacing it atomically and durably.
    static void emuSaveRMS();
    // Prints every store and the size of each record on standard output.
    static void emuPrintRMS();
    // The whole contents of `file`, or null on any failure.
    static java::lang::Array<jbyte> loadFile(const java::lang::String& file);

    // Record ids run from 1 to 254 and are never reused. Ids outside that range raise
    // InvalidRecordIDException; every operation on a deleted store's handle raises
    // RecordStoreNotOpenException. Neither changes anything.
    jint addRecord(const java::lang::Array<jbyte>& data, jint offset, jint numBytes);
    void setRecord(jint recordId, const java::lang::Array<jbyte>& newData, jint offset,
                   jint numBytes);
    java::lang::Array<jbyte> getRecord(jint recordId);
    // Not available: copies nothing and returns 0.
    jint getRecord(jint recordId, const java::lang::Array<jbyte>& buffer, jint offset);
    jint getRecordSize(jint recordId);
    void deleteRecord(jint recordId);
    // The number of record ids handed out, deleted ones included.
    jint getNumRecords();
    java::lang::String getName();
    // Does nothing: there is nothing to flush, and the handle stays usable.
    void closeRecordStore();

    // Not available: these log and return fixed values.
    void addRecordListener(std::shared_ptr<RecordListener> listener);
    void removeRecordListener(std::shared_ptr<RecordListener> listener);
    std::shared_ptr<RecordEnumeration>
    enumerateRecords(std::shared_ptr<RecordFilter> filter,
                     std::shared_ptr<RecordComparator> comparator, bool keepUpdated);
    jlong getLastModified();
    jint getNextRecordID();
    jint getSize();
    jint getSizeAvailable();
    jint getVersion();
    void setMode(jint authmode, bool writable);

    // Made by openRecordStore only.
    RecordStore(HandleKey, jint slot, std::uint64_t generation)
        : emuRecordStoreIndex(slot), emuRecordStoreGeneration(generation) {}

    // The slot of this handle's store.
    const jint emuRecordStoreIndex;

private:
    // The slot's generation when the handle was made; a later one means the store is gone.
    const std::uint64_t emuRecordStoreGeneration;

    // The slot, after checking that the handle's store still lives there.
    jint liveSlot(const kxemu::rms::RmsTables& tables) const;
};

} // namespace javax::microedition::rms
