// RecordStore through its public operations, checked against the rms.dat bytes it leaves.
#include "host/Emulator.h"
#include "java/io/IOException.h"
#include "midp/rms.h"

#include "rms/support/RmsTestDir.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <thread>

using java::lang::Array;
using java::lang::String;
using kxemu::rms::test::RmsImage;
using kxemu::rms::test::RmsTestDir;
using namespace javax::microedition::rms;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Values from 128 up become negative Java bytes; bytesOf turns them back, so the expectations can
// be written as plain unsigned values.
Array<jbyte> arrayOf(const Bytes& bytes) {
    return Array<jbyte>(bytes.begin(), bytes.end());
}

Bytes bytesOf(const Array<jbyte>& array) {
    return Bytes(array.begin(), array.end());
}

// Tells whether a save took place even when the bytes are the same, because a file renamed into
// place brings its own inode number. A missing file gives 0.
ino_t inodeOf(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 ? info.st_ino : 0;
}

// Keeps the order of the list, which the tests compare because it shows which slot each store
// occupies.
std::vector<std::string> namesOf(const Array<String>& names) {
    std::vector<std::string> out;
    for (const String& name : names) {
        out.push_back(name.toStdString());
    }
    return out;
}

// Adds nothing to the base fixture beyond a suite name of its own.
class RecordStoreTest : public RmsTestDir {};

TEST_F(RecordStoreTest, WithoutAFileThereAreNoStoresAndTheFirstCreationWritesIt) {
    const Array<String> none = RecordStore::listRecordStores();
    // No stores means an empty array, not null, so a caller can loop over it without a check.
    ASSERT_FALSE(none.isNull());
    EXPECT_EQ(none.length(), 0);
    EXPECT_THROW(RecordStore::openRecordStore("A", false), RecordStoreNotFoundException);
    EXPECT_THROW(RecordStore::deleteRecordStore("A"), RecordStoreNotFoundException);
    // The failed open and the failed delete must not leave a file behind.
    EXPECT_FALSE(fileExists());

    RecordStore::openRecordStore("A", true);
    // An 18-byte header ending in the store count 1, then the name as a two-byte length and its
    // text, a record count of 0, and a closing "FIN!" with its own two-byte length.
    const Bytes expected = {0x00, 0x08, 'K',  'X',  'E', 'M', 'U', 'R', 'M',  'S',
                            0,    0,    0,    0,    0,   0,   0,   1,   0x00, 0x01,
                            'A',  0,    0x00, 0x04, 'F', 'I', 'N', '!'};
    EXPECT_EQ(fileBytes(), expected);
    EXPECT_EQ(namesOf(RecordStore::listRecordStores()), std::vector<std::string>{"A"});
}

TEST_F(RecordStoreTest, OpeningAnExistingStoreRewritesTheFileWithIdenticalBytes) {
    const Bytes image =
        RmsImage().header(1).str("A").u8(2).record({7, 8}).record({}).trailer().bytes();
    writeFile(image);
    // The file was written behind the class's back, so the tables in memory must be loaded from it
    // before the open.
    RecordStore::emuLoadRMS();
    const ino_t before = inodeOf("rms.dat");

    auto store = RecordStore::openRecordStore("A", false);

    EXPECT_EQ(fileBytes(), image);
    // The content is identical by design, so the inode is the evidence that a save happened.
    EXPECT_NE(inodeOf("rms.dat"), before) << "the file was not rewritten";
    EXPECT_EQ(bytesOf(store->getRecord(1)), (Bytes{7, 8}));
    EXPECT_EQ(store->getNumRecords(), 2);
}

TEST_F(RecordStoreTest, RecordIdsAreHandedOutInOrderAndNeverReused) {
    auto store = RecordStore::openRecordStore("S", true);
    EXPECT_EQ(store->addRecord(arrayOf({1}), 0, 1), 1);
    EXPECT_EQ(store->addRecord(arrayOf({2, 2}), 0, 2), 2);
    EXPECT_EQ(store->addRecord(arrayOf({3}), 0, 1), 3);
    store->deleteRecord(2);
    // Id 2 is vacant by now, yet the next id is 4: ids follow the count, and deleting does not
    // lower it.
    EXPECT_EQ(store->addRecord(arrayOf({4}), 0, 1), 4);

    EXPECT_EQ(store->getNumRecords(), 4);
    const Array<jbyte> deleted = store->getRecord(2);
    ASSERT_FALSE(deleted.isNull());
    EXPECT_EQ(deleted.length(), 0);
    EXPECT_EQ(store->getRecordSize(2), 0);
    EXPECT_EQ(store->getRecordSize(1), 1);
    // The deleted record is saved as an empty one. Leaving it out would move records 3 and 4 down
    // to ids 2 and 3 after a reload.
    EXPECT_EQ(fileBytes(), RmsImage()
                               .header(1)
                               .str("S")
                               .u8(4)
                               .record({1})
                               .record({})
                               .record({3})
                               .record({4})
                               .trailer()
                               .bytes());
}

TEST_F(RecordStoreTest, SetRecordAboveTheCountStaysInMemoryUntilAnAddReachesIt) {
    auto store = RecordStore::openRecordStore("S", true);
    store->addRecord(arrayOf({1}), 0, 1);
    const Bytes saved = fileBytes();

    // The count is 1, so id 3 is valid but beyond it. The write is accepted and readable, while
    // the count and the file stay as they were.
    store->setRecord(3, arrayOf({9, 9, 9}), 0, 3);
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(bytesOf(store->getRecord(3)), (Bytes{9, 9, 9}));
    EXPECT_EQ(store->getRecordSize(3), 3);
    EXPECT_EQ(fileBytes(), saved) << "an entry above the count is not part of the file";

    // Takes id 2, directly after the count, and leaves the waiting entry 3 alone.
    EXPECT_EQ(store->addRecord(arrayOf({2}), 0, 1), 2);
    EXPECT_EQ(bytesOf(store->getRecord(3)), (Bytes{9, 9, 9}));
    // The count now reaches 3, and the added data replaces the {9, 9, 9} set earlier.
    EXPECT_EQ(store->addRecord(arrayOf({3}), 0, 1), 3);
    EXPECT_EQ(bytesOf(store->getRecord(3)), (Bytes{3}));
}

TEST_F(RecordStoreTest, RecordsAboveTheCountAreEmpty) {
    auto store = RecordStore::openRecordStore("S", true);
    store->addRecord(arrayOf({1}), 0, 1);
    // 254 is the highest id a store accepts. Ids up to there read as empty when unused, whereas
    // 255 raises an exception.
    for (jint id : {2, 100, 254}) {
        const Array<jbyte> record = store->getRecord(id);
        ASSERT_FALSE(record.isNull()) << id;
        EXPECT_EQ(record.length(), 0) << id;
        EXPECT_EQ(store->getRecordSize(id), 0) << id;
    }
}

TEST_F(RecordStoreTest, CountsAreUnsignedSoTwoHundredRecordsSaveAndReload) {
    auto store = RecordStore::openRecordStore("big", true);
    for (int id = 1; id <= 200; ++id) {
        // 0xAB, and the id byte from 128 on, would expose a mistake with signed bytes in the
        // record data as well.
        ASSERT_EQ(store->addRecord(arrayOf({static_cast<std::uint8_t>(id), 0xAB}), 0, 2), id);
    }
    EXPECT_EQ(store->getNumRecords(), 200);
    const Bytes file = fileBytes();
    // Header of 18, name length of 2 and the three letters of "big" put the record count at index
    // 23.
    const std::size_t countAt = 18 + 2 + 3;
    ASSERT_GT(file.size(), countAt);
    EXPECT_EQ(file[countAt], 200);

    // Reloading forces the count to come from the file. Read as a signed byte, 200 would turn into
    // -56.
    RecordStore::emuLoadRMS();
    auto reopened = RecordStore::openRecordStore("big", false);
    ASSERT_EQ(reopened->getNumRecords(), 200);
    for (int id = 1; id <= 200; ++id) {
        EXPECT_EQ(bytesOf(reopened->getRecord(id)), (Bytes{static_cast<std::uint8_t>(id), 0xAB}));
    }
    // The open after the reload saved again, so equal bytes show that loading and saving lose
    // nothing.
    EXPECT_EQ(fileBytes(), file);
}

TEST_F(RecordStoreTest, AStoreHandsOutAtMost254IdsThenRaisesFull) {
    auto store = RecordStore::openRecordStore("full", true);
    for (int id = 1; id <= 254; ++id) {
        ASSERT_EQ(store->addRecord(arrayOf({static_cast<std::uint8_t>(id)}), 0, 1), id);
    }
    const Bytes saved = fileBytes();
    // The refusal must come before any change: the count stays at 254 and the file keeps its
    // bytes.
    EXPECT_THROW(store->addRecord(arrayOf({1}), 0, 1), RecordStoreFullException);
    EXPECT_EQ(store->getNumRecords(), 254);
    EXPECT_EQ(fileBytes(), saved);
    EXPECT_EQ(saved[18 + 2 + 4], 254);

    // A full store refuses new ids only; existing records can still be replaced.
    store->setRecord(254, arrayOf({5, 5}), 0, 2);
    EXPECT_EQ(bytesOf(store->getRecord(254)), (Bytes{5, 5}));
}

TEST_F(RecordStoreTest, InvalidRecordIdsRaiseAndChangeNothing) {
    auto store = RecordStore::openRecordStore("S", true);
    // The second store is there to catch an id that slips past the check and lands in a
    // neighbour's records.
    auto other = RecordStore::openRecordStore("T", true);
    store->addRecord(arrayOf({1, 2}), 0, 2);
    other->addRecord(arrayOf({3}), 0, 1);
    const Bytes saved = fileBytes();
    const ino_t inode = inodeOf("rms.dat");

    const std::vector<std::pair<const char*, std::function<void(jint)>>> operations = {
        {"setRecord", [&](jint id) { store->setRecord(id, arrayOf({9}), 0, 1); }},
        {"getRecord", [&](jint id) { store->getRecord(id); }},
        {"getRecordSize", [&](jint id) { store->getRecordSize(id); }},
        {"deleteRecord", [&](jint id) { store->deleteRecord(id); }},
    };
    // Both sides of the valid range 1 to 254, followed by values far outside it and the two int
    // extremes.
    for (jint id : {0, -1, 255, 256, 1000, INT_MIN, INT_MAX}) {
        for (const auto& [name, operation] : operations) {
            EXPECT_THROW(operation(id), InvalidRecordIDException) << name << "(" << id << ")";
        }
    }

    EXPECT_EQ(fileBytes(), saved);
    // A save of unchanged tables would leave equal bytes, so the inode is compared too.
    EXPECT_EQ(inodeOf("rms.dat"), inode) << "a refused operation saved";
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(other->getNumRecords(), 1);
    EXPECT_EQ(bytesOf(store->getRecord(1)), (Bytes{1, 2}));
    EXPECT_EQ(bytesOf(other->getRecord(1)), (Bytes{3}));
}

TEST_F(RecordStoreTest, DeletingTheFirstOfThreeStoresMovesTheLastIntoItsPlace) {
    for (const char* name : {"A", "B", "C"}) {
        RecordStore::openRecordStore(name, true);
    }
    // The last store fills the gap, so A, B, C becomes C, B. A caller cannot rely on the creation
    // order after a deletion.
    RecordStore::deleteRecordStore("A");
    EXPECT_EQ(namesOf(RecordStore::listRecordStores()), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(fileBytes(), RmsImage().header(2).str("C").u8(0).str("B").u8(0).trailer().bytes());

    // New stores go to the end of the list, behind the one that was moved.
    RecordStore::openRecordStore("D", true);
    EXPECT_EQ(namesOf(RecordStore::listRecordStores()), (std::vector<std::string>{"C", "B", "D"}));
    // The same order after a reload shows that it is taken from the file.
    RecordStore::emuLoadRMS();
    EXPECT_EQ(namesOf(RecordStore::listRecordStores()), (std::vector<std::string>{"C", "B", "D"}));
}

TEST_F(RecordStoreTest, NamesAreCaseSensitive) {
    RecordStore::openRecordStore("save", true)->addRecord(arrayOf({1}), 0, 1);
    EXPECT_THROW(RecordStore::openRecordStore("Save", false), RecordStoreNotFoundException);
    // Creating "Save" gives a new store with no records, while "save" keeps its one record.
    EXPECT_EQ(RecordStore::openRecordStore("Save", true)->getNumRecords(), 0);
    EXPECT_EQ(RecordStore::openRecordStore("save", false)->getNumRecords(), 1);
}

TEST_F(RecordStoreTest, DeletedStoreHandlesRaiseNotOpenAndNeverTouchTheSlotsNextStore) {
    auto stale = RecordStore::openRecordStore("old", true);
    stale->addRecord(arrayOf({1}), 0, 1);
    RecordStore::deleteRecordStore("old");
    auto next = RecordStore::openRecordStore("new", true);
    // The rest of the test depends on this. If the new store had another slot, an old handle could
    // not reach its data in the first place.
    ASSERT_EQ(next->emuRecordStoreIndex, stale->emuRecordStoreIndex) << "slot was not reused";
    next->addRecord(arrayOf({7, 7}), 0, 2);
    const Bytes saved = fileBytes();

    // Three of these calls would change data, so besides raising they must leave the new store and
    // the file untouched.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"addRecord", [&] { stale->addRecord(arrayOf({9}), 0, 1); }},
        {"setRecord", [&] { stale->setRecord(1, arrayOf({9}), 0, 1); }},
        {"getRecord", [&] { stale->getRecord(1); }},
        {"getRecordSize", [&] { stale->getRecordSize(1); }},
        {"deleteRecord", [&] { stale->deleteRecord(1); }},
        {"getNumRecords", [&] { stale->getNumRecords(); }},
        {"getName", [&] { stale->getName(); }},
    };
    for (const auto& [name, operation] : operations) {
        EXPECT_THROW(operation(), RecordStoreNotOpenException) << name;
    }
    EXPECT_EQ(fileBytes(), saved);
    EXPECT_EQ(next->getNumRecords(), 1);
    EXPECT_EQ(bytesOf(next->getRecord(1)), (Bytes{7, 7}));

    // A store created again under the old name is a new store too.
    RecordStore::deleteRecordStore("new");
    // Name and slot alone must not bring an old handle back to life: this store carries the first
    // one's name, and the first handle still raises.
    auto again = RecordStore::openRecordStore("old", true);
    EXPECT_THROW(stale->getNumRecords(), RecordStoreNotOpenException);
    EXPECT_THROW(next->getNumRecords(), RecordStoreNotOpenException);
    EXPECT_EQ(again->getNumRecords(), 0);
    // Closing is the exception among the operations here: it does not raise on a handle whose
    // store was deleted.
    stale->closeRecordStore();
}

TEST_F(RecordStoreTest, HandlesOfOneStoreShareItsDataAndOutliveClose) {
    auto first = RecordStore::openRecordStore("S", true);
    // Opened before the record is added, so the count of 1 seen through it later has to come from
    // shared data and not from a copy made at opening.
    auto second = RecordStore::openRecordStore("S", false);
    first->addRecord(arrayOf({1}), 0, 1);
    first->closeRecordStore();
    EXPECT_EQ(second->getNumRecords(), 1);
    second->setRecord(1, arrayOf({2}), 0, 1);
    // The closed handle still reads, and sees a change made through the other handle after the
    // close.
    EXPECT_EQ(bytesOf(first->getRecord(1)), (Bytes{2}));
    EXPECT_EQ(first->getName().toStdString(), "S");
}

TEST_F(RecordStoreTest, The129thStoreIsRefusedAndNothingChanges) {
    // Fills every slot with s0 to s127, the full 128.
    for (int i = 0; i < RecordStore::EMU_MAX_RECORD_STOTES; ++i) {
        RecordStore::openRecordStore(String("s") + i, true);
    }
    const Bytes saved = fileBytes();
    EXPECT_THROW(RecordStore::openRecordStore("one too many", true), RecordStoreFullException);
    EXPECT_EQ(fileBytes(), saved);
    EXPECT_EQ(RecordStore::listRecordStores().length(), 128);
    // The store in the last slot is still found after the refused creation.
    EXPECT_EQ(RecordStore::openRecordStore("s127", false)->getName().toStdString(), "s127");

    // One deletion frees one slot, and the name refused before is then accepted.
    RecordStore::deleteRecordStore("s5");
    EXPECT_EQ(RecordStore::openRecordStore("one too many", true)->getNumRecords(), 0);
}

TEST_F(RecordStoreTest, NamesAreWrittenInModifiedUtf8) {
    // One character of each kind: plain ASCII, a zero character, one needing two bytes, and a
    // surrogate pair.
    const String name(std::u16string{u'a', u'\0', u'\u00E9', 0xD834, 0xDD1E});
    RecordStore::openRecordStore(name, true);
    // Modified UTF-8 writes the zero character as C0 80 and encodes each half of the surrogate
    // pair separately in three bytes. That makes 1 + 2 + 2 + 3 + 3 = 11 bytes.
    const Bytes encodedName = {'a', 0xC0, 0x80, 0xC3, 0xA9, 0xED, 0xA0, 0xB4, 0xED, 0xB4, 0x9E};
    // The length field counts the 11 encoded bytes, not the 5 characters of the name.
    EXPECT_EQ(fileBytes(), RmsImage()
                               .header(1)
                               .u8(0)
                               .u8(static_cast<std::uint8_t>(encodedName.size()))
                               .raw(encodedName)
                               .u8(0)
                               .trailer()
                               .bytes());
    RecordStore::emuLoadRMS();
    EXPECT_TRUE(RecordStore::listRecordStores()[0].equals(name));
}

TEST_F(RecordStoreTest, NamesTheFileCannotHoldAreRefusedBeforeAnythingChanges) {
    EXPECT_THROW(RecordStore::openRecordStore(String(), true),
                 java::lang::IllegalArgumentException);
    // The length field has two bytes, so 65535 is the most it can hold and this name is one byte
    // over.
    EXPECT_THROW(RecordStore::openRecordStore(std::string(65536, 'n'), true),
                 java::lang::IllegalArgumentException);
    // Only 32768 characters, but two bytes each when encoded, which makes 65536. The limit applies
    // to the encoded size.
    EXPECT_THROW(RecordStore::openRecordStore(std::u16string(32768, u'\u00E9'), true),
                 java::lang::IllegalArgumentException);
    EXPECT_EQ(RecordStore::listRecordStores().length(), 0);
    EXPECT_FALSE(fileExists());

    // The longest name that still fits, used with a record so that the data behind the name is
    // written as well.
    RecordStore::openRecordStore(std::string(65535, 'n'), true)->addRecord(arrayOf({1}), 0, 1);
    EXPECT_FALSE(printed("Error saving RMS"));
    // Header, name length, name, record count, record length, one data byte and trailer add up to
    // 65567 bytes.
    EXPECT_EQ(fileBytes().size(), 18u + 2 + 65535 + 1 + 4 + 1 + 6);
}

TEST_F(RecordStoreTest, RecordDataRangesAreCheckedLikeArrayCopies) {
    auto store = RecordStore::openRecordStore("S", true);
    const Array<jbyte> source = arrayOf({10, 11, 12, 13, 14});
    // Offset 2 and count 3 end exactly at the array's length of 5, the furthest a range may reach.
    EXPECT_EQ(store->addRecord(source, 2, 3), 1);
    EXPECT_EQ(bytesOf(store->getRecord(1)), (Bytes{12, 13, 14}));
    // A count of 0 is valid and replaces the record with an empty one.
    store->setRecord(1, source, 0, 0);
    EXPECT_EQ(store->getRecordSize(1), 0);
    const Bytes saved = fileBytes();

    // {0, 6} runs one past the end and {5, 1} starts at it. {6, 0} copies nothing but starts
    // beyond the end, so it is refused too. In the last two pairs offset + count overflows an int,
    // so a check built on that sum would let them through.
    for (auto [offset, count] : std::vector<std::pair<jint, jint>>{
             {-1, 1}, {0, -1}, {0, 6}, {5, 1}, {6, 0}, {INT_MAX, 1}, {1, INT_MAX}}) {
        EXPECT_THROW(store->addRecord(source, offset, count),
                     java::lang::ArrayIndexOutOfBoundsException)
            << offset << "+" << count;
        EXPECT_THROW(store->setRecord(1, source, offset, count),
                     java::lang::ArrayIndexOutOfBoundsException)
            << offset << "+" << count;
    }
    // A null array is refused once there is a byte to copy, and no id is used up by the attempt.
    EXPECT_THROW(store->addRecord(Array<jbyte>(), 0, 1), java::lang::NullPointerException);
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(fileBytes(), saved);

    // Null data of no bytes is an empty record, as on the phones.
    EXPECT_EQ(store->addRecord(Array<jbyte>(), 0, 0), 2);
    EXPECT_EQ(store->getRecordSize(2), 0);
}

TEST_F(RecordStoreTest, RecordsAreCopiedInAndOut) {
    auto store = RecordStore::openRecordStore("S", true);
    Array<jbyte> source = arrayOf({1, 2});
    store->addRecord(source, 0, 2);
    // The store must hold its own bytes, so changing the source after the add has no effect on the
    // record.
    source[0] = 99;
    Array<jbyte> copy = store->getRecord(1);
    // The same in the other direction: the returned array belongs to the caller.
    copy[1] = 98;
    EXPECT_EQ(bytesOf(store->getRecord(1)), (Bytes{1, 2}));
    // The contents are equal, so the comparison is about identity: two calls must hand out two
    // different arrays.
    EXPECT_FALSE(store->getRecord(1) == store->getRecord(1)) << "getRecord must return a copy";
}

TEST_F(RecordStoreTest, UnfinishedOperationsLogAndReturnTheirFixedValues) {
    auto store = RecordStore::openRecordStore("S", true);
    store->addRecord(arrayOf({1, 2, 3}), 0, 3);
    const Bytes saved = fileBytes();
    // Drops the lines from the setup, so the expected log starts with the first call below.
    clearOutput();

    Array<jbyte> buffer = arrayOf({7, 7, 7, 7});
    // Returns 0 and leaves the buffer as it was, so a caller gets no data this way even though
    // record 1 has three bytes.
    EXPECT_EQ(store->getRecord(1, buffer, 0), 0);
    EXPECT_EQ(bytesOf(buffer), (Bytes{7, 7, 7, 7}));
    // This overload and the next return null and create nothing, which is why just one store is
    // listed at the end.
    EXPECT_EQ(RecordStore::openRecordStore("X", "vendor", "suite"), nullptr);
    EXPECT_EQ(RecordStore::openRecordStore("Y", true, RecordStore::AUTHMODE_ANY, true), nullptr);
    store->addRecordListener(nullptr);
    store->removeRecordListener(nullptr);
    EXPECT_EQ(store->enumerateRecords(nullptr, nullptr, false), nullptr);
    EXPECT_EQ(store->getLastModified(), 0);
    EXPECT_EQ(store->getNextRecordID(), 0);
    EXPECT_EQ(store->getSize(), 0);
    EXPECT_EQ(store->getSizeAvailable(), 0);
    EXPECT_EQ(store->getVersion(), 0);
    store->setMode(RecordStore::AUTHMODE_PRIVATE, false);

    // The lines must match in number, order and wording. The two opening calls include the store
    // name they were given.
    EXPECT_EQ(outputLines(), (std::vector<std::string>{
                                 "[EMU getRecord(int, byte[], int) to be implemented!!!]",
                                 "[EMU openRecordStore(X, String, String) to be implemented!!!]",
                                 "[EMU openRecordStore(Y,flag, int, int) to be implemented!!!]",
                                 "[EMU addRecordListener() to be implemented!!!]",
                                 "[EMU removeRecordListener() to be implemented!!!]",
                                 "[EMU enumerateRecords() to be implemented!!!]",
                                 "[EMU getLastModified() to be implemented!!!]",
                                 "[EMU getNextRecordID() to be implemented!!!]",
                                 "[EMU getSize() to be implemented!!!]",
                                 "[EMU getSizeAvailable() to be implemented!!!]",
                                 "[EMU getVersion() to be implemented!!!]",
                                 "[EMU setMode(int, boolean) to be implemented!!!]",
                             }));
    // None of these calls, setMode included, may alter the saved data.
    EXPECT_EQ(fileBytes(), saved);
    EXPECT_EQ(RecordStore::listRecordStores().length(), 1);
}

TEST_F(RecordStoreTest, EachOperationWritesItsLogLine) {
    auto store = RecordStore::openRecordStore("S", true);
    store->addRecord(arrayOf({1}), 0, 1);
    clearOutput();

    RecordStore::openRecordStore("S", false);
    RecordStore::openRecordStore("T", true);
    RecordStore::listRecordStores();
    store->addRecord(arrayOf({2}), 0, 1);
    store->setRecord(1, arrayOf({3}), 0, 1);
    store->getRecord(1);
    store->getRecordSize(1);
    store->deleteRecord(2);
    store->getNumRecords();
    store->getName();
    store->closeRecordStore();
    RecordStore::deleteRecordStore("T");

    // One line for each call, so an operation that used another logging operation internally would
    // show up as an extra line. The count is still 2 after deleteRecord(2), since deleting empties
    // a record without lowering the count.
    EXPECT_EQ(outputLines(), (std::vector<std::string>{
                                 "[EMU openRecordStore(S, false)]",
                                 "[EMU openRecordStore(T, true)]",
                                 "[EMU listRecordStores()]",
                                 "[EMU addRecord(byte[], int, int)]",
                                 "[EMU setRecord(int, byte[], int, int)]",
                                 "[EMU getRecord(int)]",
                                 "[EMU getRecordSize(int)]",
                                 "[EMU deleteRecord(int)]",
                                 "[EMU getNumRecords(): 2]",
                                 "[EMU getName()]",
                                 "[EMU closeRecordStore()]",
                                 "[EMU deleteRecordStore(T)]",
                             }));
}

TEST_F(RecordStoreTest, TheLogStaysSilentWithoutDebugOutput) {
    // Only this flag is turned off; the operations themselves go on working without their log
    // lines.
    kxemu::Emulator::emuShowDebugInfo = false;
    auto store = RecordStore::openRecordStore("S", true);
    store->addRecord(arrayOf({1}), 0, 1);
    store->getVersion();
    EXPECT_TRUE(outputLines().empty());
}

TEST_F(RecordStoreTest, PrintRmsListsEveryStoreAndRecordSizeWithoutSaving) {
    auto a = RecordStore::openRecordStore("A", true);
    a->addRecord(arrayOf({1, 2, 3}), 0, 3);
    // An empty record, which must be listed with size 0 rather than skipped.
    a->addRecord(arrayOf({}), 0, 0);
    RecordStore::openRecordStore("B", true);
    const ino_t inode = inodeOf("rms.dat");
    // With debug output off, whatever appears below comes from the listing itself and not from the
    // operations' log.
    kxemu::Emulator::emuShowDebugInfo = false;
    clearOutput();

    RecordStore::emuPrintRMS();

    EXPECT_EQ(outputLines(), (std::vector<std::string>{
                                 "----------------------- saving RMS",
                                 "emuNumRecordStores: 2",
                                 "name: A",
                                 "  totalIDs: 2",
                                 "    ID-1 size: 3",
                                 "    ID-2 size: 0",
                                 "name: B",
                                 "  totalIDs: 0",
                                 "---------------------------------",
                             }));
    // The heading speaks of saving, but the unchanged inode shows that the file was not written.
    EXPECT_EQ(inodeOf("rms.dat"), inode);
}

TEST_F(RecordStoreTest, AFailedSaveIsReportedAndTheOperationStillSucceeds) {
    auto store = RecordStore::openRecordStore("S", true);
    // A folder in the file's place makes the final rename fail.
    std::filesystem::remove("rms.dat");
    // The subfolder keeps the directory from being empty, so it cannot simply be replaced by the
    // new file.
    std::filesystem::create_directories("rms.dat/inside");
    clearOutput();

    // The caller still gets its id. Memory now holds a record that the disk does not.
    EXPECT_EQ(store->addRecord(arrayOf({5}), 0, 1), 1);

    EXPECT_TRUE(printed("Error saving RMS"));
    ASSERT_FALSE(errorLines().empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that ignores the rest of the message.
    EXPECT_EQ(errorLines()[0].rfind("java.io.IOException: ", 0), 0u) << errorLines()[0];
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"rms.dat"}) << "temporary file left";
    EXPECT_EQ(bytesOf(store->getRecord(1)), (Bytes{5}));

    std::filesystem::remove_all("rms.dat");
    // With the obstacle gone, a plain save writes the record that was kept in memory, so nothing
    // was lost by the earlier failure.
    RecordStore::emuSaveRMS();
    EXPECT_EQ(fileBytes(), RmsImage().header(1).str("S").u8(1).record({5}).trailer().bytes());
}

TEST_F(RecordStoreTest, SavesReplaceTheFileWholeAndLeaveNoTemporaryFiles) {
    auto store = RecordStore::openRecordStore("S", true);
    const ino_t first = inodeOf("rms.dat");
    // A large record is saved first and then cut to one byte. Overwriting the file in place could
    // leave old bytes behind the new end.
    store->addRecord(arrayOf(Bytes(5000, 0x55)), 0, 5000);
    EXPECT_NE(inodeOf("rms.dat"), first);
    store->setRecord(1, arrayOf({1}), 0, 1);
    EXPECT_EQ(fileBytes(), RmsImage().header(1).str("S").u8(1).record({1}).trailer().bytes());
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"rms.dat"});
}

TEST_F(RecordStoreTest, ThreadsChangingStoresAtOnceLeaveWholeTablesAndFile) {
    constexpr int kOwnStores = 3;
    constexpr int kRecordsEach = 40;
    constexpr int kSharedWriters = 2;
    auto shared = RecordStore::openRecordStore("shared", true);
    // Sized before the threads start and with one list per writer, so no two threads push to the
    // same list and no lock is needed.
    std::vector<std::vector<jint>> sharedIds(kSharedWriters);
    std::vector<std::thread> threads;
    threads.reserve(kOwnStores + kSharedWriters);
    for (int t = 0; t < kOwnStores; ++t) {
        // The loop variable is captured by value, because it changes while the thread is running.
        threads.emplace_back([t] {
            auto own = RecordStore::openRecordStore(String("own") + t, true);
            for (int i = 0; i < kRecordsEach; ++i) {
                // The thread number and the step are stored as data, so a record that ends up in
                // the wrong store or out of order can be recognised.
                own->addRecord(
                    arrayOf({static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(i)}), 0, 2);
            }
        });
    }
    for (int t = 0; t < kSharedWriters; ++t) {
        // The store handle and the id lists are captured by reference, which holds because every
        // thread is joined before they go out of scope.
        threads.emplace_back([t, &shared, &sharedIds] {
            for (int i = 0; i < kRecordsEach; ++i) {
                sharedIds[t].push_back(
                    shared->addRecord(arrayOf({static_cast<std::uint8_t>(t)}), 0, 1));
            }
        });
    }
    // Saves and lists while the others add, so a table caught halfway through a change would reach
    // the file or the list.
    threads.emplace_back([] {
        for (int i = 0; i < kRecordsEach; ++i) {
            RecordStore::emuSaveRMS();
            RecordStore::listRecordStores();
        }
    });
    // All writers must have finished before their id lists and the file are read.
    for (auto& thread : threads) {
        thread.join();
    }

    std::set<jint> ids;
    for (int t = 0; t < kSharedWriters; ++t) {
        ASSERT_EQ(sharedIds[t].size(), static_cast<std::size_t>(kRecordsEach));
        for (jint id : sharedIds[t]) {
            ids.insert(id);
            EXPECT_EQ(bytesOf(shared->getRecord(id)), (Bytes{static_cast<std::uint8_t>(t)}));
        }
    }
    // The set drops duplicates, so a size of 80 means that no id was handed out twice. The highest
    // id being 80 as well leaves no gaps: the ids are exactly 1 to 80.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kSharedWriters * kRecordsEach));
    EXPECT_EQ(*ids.rbegin(), kSharedWriters * kRecordsEach);
    EXPECT_FALSE(printed("Error saving RMS"));

    // Taken before the reload, so it can be compared with what the opens below write back.
    const Bytes file = fileBytes();
    RecordStore::emuLoadRMS();
    EXPECT_FALSE(printed("error leyendo RMS"));
    // The shared store and the three own stores, each present once.
    EXPECT_EQ(RecordStore::listRecordStores().length(), 1 + kOwnStores);
    for (int t = 0; t < kOwnStores; ++t) {
        auto own = RecordStore::openRecordStore(String("own") + t, false);
        ASSERT_EQ(own->getNumRecords(), kRecordsEach);
        for (int i = 0; i < kRecordsEach; ++i) {
            // Ids start at 1, so step i is record i + 1. A single thread filled each of these
            // stores, so its order is fixed even though the threads overlapped.
            EXPECT_EQ(bytesOf(own->getRecord(i + 1)),
                      (Bytes{static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(i)}));
        }
    }
    EXPECT_EQ(fileBytes(), file);
}

} // namespace
