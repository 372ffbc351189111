// The record stores of the process as fixed tables (store slots, record entries, list order)
// and their rms.dat image: reading an image into the tables and writing the tables out.
//
// Not thread-safe on its own: RecordStore guards its one instance with a lock.
#pragma once

#include "java/lang/Array.h"
#include "java/lang/String.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kxemu::rms {

class RmsTables {
public:
    static constexpr jint STORE_SLOTS = 128;
    // Entry 0 holds the record count, entries 1 to 254 the records.
    static constexpr jint ENTRIES_PER_STORE = 255;
    static constexpr jint MAX_RECORD_ID = ENTRIES_PER_STORE - 1;
    // The largest encoded string the file's 16-bit length prefix can describe.
    static constexpr std::size_t MAX_ENCODED_STRING_BYTES = 0xFFFF;

    RmsTables();
    RmsTables(const RmsTables&) = delete;
    RmsTables& operator=(const RmsTables&) = delete;

    // No stores: every name none, every entry empty, list positions holding slots 0 to 127.
    // Every slot's generation moves on, so no earlier handle matches any slot again.
    void clear();
    // Replaces the tables with the stores of an rms.dat image. A malformed image throws an
    // IOException (EOFException, UTFDataFormatException) and leaves the tables cleared.
    void read(const std::uint8_t* bytes, std::size_t size);
    // The complete rms.dat image of the tables. A name too long for the file throws
    // UTFDataFormatException.
    std::vector<std::uint8_t> write() const;

    jint numRecordStores() const { return emuNumRecordStores; }
    jint slotAt(jint position) const { return emuRecordLinks[position]; }
    // The list position of the store called `name`, or -1.
    jint findStore(const java::lang::String& name) const;
    // A new store with no records at list position N; returns its slot. Needs N < 128.
    jint createStore(const java::lang::String& name);
    // Frees the store at list position `position`; the last live store takes its place.
    void deleteStoreAt(jint position);

    bool isLive(jint slot) const { return !emuRecordNames[slot].isNull(); }
    // Counts the stores that have lived in the slot; a handle remembers it to notice that
    // its store was deleted even when another store has taken the slot since.
    std::uint64_t generation(jint slot) const { return m_generations[slot]; }
    const java::lang::String& name(jint slot) const { return emuRecordNames[slot]; }
    // The number of record ids handed out, 0 to 254.
    jint recordCount(jint slot) const;
    void setRecordCount(jint slot, jint count);
    const java::lang::Array<jbyte>& entry(jint slot, jint id) const {
        return emuRecordDatas[slot][id];
    }
    void setEntry(jint slot, jint id, java::lang::Array<jbyte> data) {
        emuRecordDatas[slot][id] = std::move(data);
    }

    // True when `name` can be written to the file (its encoding fits the length prefix).
    static bool isStorableName(const java::lang::String& name);

private:
    using StoreTable = std::array<java::lang::Array<jbyte>, ENTRIES_PER_STORE>;

    std::array<java::lang::String, STORE_SLOTS> emuRecordNames;
    std::array<StoreTable, STORE_SLOTS> emuRecordDatas;
    std::array<jint, STORE_SLOTS> emuRecordLinks{};
    jint emuNumRecordStores = 0;
    std::array<std::uint64_t, STORE_SLOTS> m_generations{};

    void freeSlot(jint slot);
};

} // namespace kxemu::rms
