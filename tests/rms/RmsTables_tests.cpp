// Reading rms.dat: what loads, what is refused, and how a refused file is reported and kept.
#include "host/Emulator.h"
#include "java/io/IOException.h"
#include "midp/rms.h"
#include "midp/rms/private/RmsTables.h"

#include "rms/support/RmsTestDir.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>

using java::lang::Array;
using java::lang::String;
using kxemu::rms::RmsTables;
using kxemu::rms::test::RmsImage;
using kxemu::rms::test::RmsTestDir;
using namespace javax::microedition::rms;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Goes through unsigned bytes so that results compare directly with the images: a jbyte of -1
// comes out as 0xFF.
Bytes bytesOf(const Array<jbyte>& array) {
    return Bytes(array.begin(), array.end());
}

// The image is 57 bytes long: magic, reserved field and store count in bytes 0 to 17, "first" with
// its two records in 18 to 36, "second" with its one record in 37 to 50, and the trailer in 51 to
// 56. The empty second record covers a block that is nothing but a length of 0. The cut and
// byte-change tests below walk through these offsets.
Bytes twoStoreImage() {
    return RmsImage()
        .header(2)
        .str("first")
        .u8(2)
        .record({1, 2, 3})
        .record({})
        .str("second")
        .u8(1)
        .record({4})
        .trailer()
        .bytes();
}

class RmsLoadTest : public RmsTestDir {
protected:
    // The file has to be in place first, because emuLoadRMS() takes no arguments and reads rms.dat
    // from the working directory. The tables it fills are shared by the whole process, so a second
    // load in one test replaces what the first one left.
    void load(const Bytes& image) {
        writeFile(image);
        RecordStore::emuLoadRMS();
    }
    std::vector<std::string> storeNames() {
        std::vector<std::string> names;
        for (const String& name : RecordStore::listRecordStores()) {
            names.push_back(name.toStdString());
        }
        return names;
    }
};

TEST_F(RmsLoadTest, AWellFormedFileLoadsEveryStoreAndRecord) {
    load(twoStoreImage());
    EXPECT_EQ(storeNames(), (std::vector<std::string>{"first", "second"}));
    auto first = RecordStore::openRecordStore("first", false);
    EXPECT_EQ(first->getNumRecords(), 2);
    EXPECT_EQ(bytesOf(first->getRecord(1)), (Bytes{1, 2, 3}));
    // Record ids start at 1, and an empty record still takes an id: record 2 exists and has size
    // 0.
    EXPECT_EQ(first->getRecordSize(2), 0);
    EXPECT_EQ(bytesOf(RecordStore::openRecordStore("second", false)->getRecord(1)), (Bytes{4}));
    EXPECT_FALSE(printed("error leyendo RMS"));
}

TEST_F(RmsLoadTest, MagicReservedFieldAndTrailerContentsAreNotChecked) {
    load(RmsImage()
             .str("ABCDEFGH")
             .i32(12345)
             .i32(1)
             .str("S")
             .u8(1)
             .record({9})
             .str("END.")
             .bytes());
    EXPECT_EQ(storeNames(), std::vector<std::string>{"S"});
    EXPECT_FALSE(printed("error leyendo RMS"));
    // The next save writes the file's own magic, reserved field and trailer.
    RecordStore::emuSaveRMS();
    EXPECT_EQ(fileBytes(), RmsImage().header(1).str("S").u8(1).record({9}).trailer().bytes());
}

TEST_F(RmsLoadTest, AStoreCountOfZeroOrLessMeansNoStores) {
    // Each image goes straight from the count to the trailer, so a count of -1 taken as a huge
    // unsigned number would be refused instead of loading as an empty list. The output is cleared
    // each round so that an error line can only come from the count being tried.
    for (std::int32_t count : {0, -1, INT32_MIN}) {
        clearOutput();
        load(RmsImage().header(count).trailer().bytes());
        EXPECT_TRUE(storeNames().empty()) << count;
        EXPECT_FALSE(printed("error leyendo RMS")) << count;
    }
}

struct BrokenFile {
    // Also becomes the last part of the test's name, so it must be unique in the list and hold
    // only letters, digits and underscores.
    const char* what;
    Bytes image;
};

class RmsBrokenFileTest : public RmsLoadTest, public ::testing::WithParamInterface<BrokenFile> {};

// Loading is all or nothing. In second_store_broken the store "good" is complete, yet it must not
// be listed once "bad" turns out to have a record length of -5.
TEST_P(RmsBrokenFileTest, IsReportedAndLoadsNoStoreAtAll) {
    load(GetParam().image);
    EXPECT_TRUE(storeNames().empty());
    EXPECT_TRUE(printed("error leyendo RMS"));
    ASSERT_FALSE(errorLines().empty()) << "no trace line";
    // rfind with a start of 0 can match only at position 0, so this asks whether the trace begins
    // with the name of a java.io exception.
    EXPECT_EQ(errorLines()[0].rfind("java.io.", 0), 0u) << errorLines()[0];
    EXPECT_EQ(fileBytes(), GetParam().image) << "loading must not change the file";
}

// A wrong count shifts what is taken for the trailer. In count_one_before_two_stores, "A" is read
// as the one store and the string "B" as the trailer, whose contents are not checked, so only the
// bytes left over give the damage away. The image of count_255 does hold 255 empty records, so it
// is the count that is refused, not missing data. In overlong_name, C1 81 decodes to U+0041, which
// is written as the single byte 41.
INSTANTIATE_TEST_SUITE_P(
    Files, RmsBrokenFileTest,
    ::testing::Values(
        BrokenFile{"empty", {}},
        BrokenFile{"no_trailer", RmsImage().header(1).str("S").u8(1).record({1}).bytes()},
        BrokenFile{"no_trailer_without_stores", RmsImage().header(0).bytes()},
        BrokenFile{"half_a_trailer", RmsImage().header(0).u8(0).u8(4).raw({'F', 'I'}).bytes()},
        BrokenFile{"too_many_stores", RmsImage().header(129).trailer().bytes()},
        BrokenFile{"count_255",
                   RmsImage().header(1).str("S").u8(255).raw(Bytes(255 * 4, 0)).trailer().bytes()},
        BrokenFile{"negative_length",
                   RmsImage().header(1).str("S").u8(1).i32(-1).trailer().bytes()},
        BrokenFile{"length_past_the_end",
                   RmsImage().header(1).str("S").u8(1).i32(0x7FFFFFFF).trailer().bytes()},
        BrokenFile{"record_cut_short", RmsImage().header(1).str("S").u8(2).record({1}).bytes()},
        BrokenFile{"malformed_name",
                   RmsImage().header(1).u8(0).u8(2).raw({0xC3, 0x28}).u8(0).trailer().bytes()},
        BrokenFile{"malformed_magic",
                   RmsImage().u8(0).u8(1).u8(0xFF).i32(0).i32(0).trailer().bytes()},
        BrokenFile{
            "second_store_broken",
            RmsImage().header(2).str("good").u8(1).record({1}).str("bad").u8(1).i32(-5).bytes()},
        // Reading must end exactly at the end of the file.
        BrokenFile{"bytes_after_the_trailer",
                   RmsImage().header(1).str("S").u8(1).record({9}).trailer().u8(0).bytes()},
        BrokenFile{"count_minus_one_before_a_store",
                   RmsImage().header(-1).str("S").u8(1).record({9}).trailer().bytes()},
        BrokenFile{
            "count_one_before_two_stores",
            RmsImage().header(1).str("A").u8(0).str("B").u8(1).record({9}).trailer().bytes()},
        BrokenFile{"zero_bytes", Bytes(95, 0)},
        // Names only in the form they are written in: these would be saved as other bytes.
        BrokenFile{"overlong_name",
                   RmsImage().header(1).u8(0).u8(2).raw({0xC1, 0x81}).u8(0).trailer().bytes()},
        BrokenFile{"raw_zero_in_name",
                   RmsImage().header(1).u8(0).u8(2).raw({'a', 0}).u8(0).trailer().bytes()}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RmsLoadTest, AnUnreadableFileIsKeptAsBadBeforeTheNextSaveReplacesIt) {
    const Bytes garbage = {'n', 'o', 't', ' ', 'r', 'm', 's'};
    load(garbage);
    EXPECT_TRUE(printed("error leyendo RMS"));
    // Loading alone moves nothing; the file is set aside only when a save is about to replace it.
    EXPECT_FALSE(fileExists("rms.dat.bad")) << "kept before any save was needed";
    EXPECT_EQ(fileBytes(), garbage);

    // Creating a store saves the tables, and that save is what first moves the unreadable file out
    // of the way.
    RecordStore::openRecordStore("A", true);
    EXPECT_EQ(fileBytes("rms.dat.bad"), garbage);
    EXPECT_TRUE(printed("The unreadable rms.dat was kept as rms.dat.bad before saving over it"));
    EXPECT_EQ(fileBytes(), RmsImage().header(1).str("A").u8(0).trailer().bytes());

    // The second save finds a good rms.dat, so it must keep nothing more. The full directory
    // listing also shows that saving leaves no extra file behind.
    RecordStore::openRecordStore("B", true);
    EXPECT_EQ(directoryEntries(), (std::vector<std::string>{"rms.dat", "rms.dat.bad"}));

    // A later unreadable file never replaces an earlier kept one.
    const Bytes otherGarbage = {1, 2, 3};
    load(otherGarbage);
    RecordStore::emuSaveRMS();
    EXPECT_EQ(fileBytes("rms.dat.bad"), garbage);
    EXPECT_EQ(fileBytes("rms.dat.bad.1"), otherGarbage);
    EXPECT_TRUE(printed("The unreadable rms.dat was kept as rms.dat.bad.1 before saving over it"));
}

// Damage that used to load as fewer stores, or none, so that the next save lost the rest:
// each is now kept aside whole, and putting the damaged bytes right gives the stores back.
TEST_F(RmsLoadTest, DamagedFilesAreKeptAsBadWithEveryStoreInThem) {
    // One damage to a good file: the given bytes overwrite those starting at offset "at". The
    // store count takes bytes 14 to 17, high byte first, so four FF bytes at 14 make it -1, and a
    // 1 at 17 turns a count of 2 into 1.
    struct Damage {
        const char* what;
        std::size_t at;
        Bytes bytes;
    };
    const std::vector<Damage> damages = {
        {"store count -1 in a file of one store", 14, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"store count 1 in a file of two stores", 17, {1}},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::filesystem::remove("rms.dat");
        std::filesystem::remove("rms.dat.bad");
        // With rms.dat gone, this load empties the shared tables, so the stores of the previous
        // round do not end up in this round's good file.
        RecordStore::emuLoadRMS();
        // The four-byte damage belongs to the file of one store, the one-byte damage to the file
        // of two.
        const std::size_t stores = damage.bytes.size() == 4 ? 1 : 2;
        auto first = RecordStore::openRecordStore("first", true);
        first->addRecord(Array<jbyte>{1, 2, 3}, 0, 3);
        if (stores == 2) {
            RecordStore::openRecordStore("second", true)->addRecord(Array<jbyte>{4}, 0, 1);
        }
        const Bytes good = fileBytes();
        Bytes damaged = good;
        std::copy(damage.bytes.begin(), damage.bytes.end(), damaged.begin() + damage.at);
        // Without this, lines printed in the previous round would satisfy the checks below.
        clearOutput();

        load(damaged);
        EXPECT_TRUE(printed("error leyendo RMS"));
        ASSERT_FALSE(errorLines().empty());
        // Both damages are noticed in the same way: the name of the first store not counted is
        // read as the trailer. That is "first" when the count is -1 and "second" when it is 1, and
        // the bytes behind it are left over.
        EXPECT_NE(errorLines()[0].find("after the trailer"), std::string::npos) << errorLines()[0];
        EXPECT_TRUE(storeNames().empty());
        RecordStore::openRecordStore("new", true);
        EXPECT_TRUE(
            printed("The unreadable rms.dat was kept as rms.dat.bad before saving over it"));
        EXPECT_EQ(fileBytes("rms.dat.bad"), damaged);

        Bytes repaired = fileBytes("rms.dat.bad");
        // Only the four count bytes are put back, and they go into the kept copy. The stores can
        // therefore come back only if everything else in that copy survived.
        std::copy(good.begin() + 14, good.begin() + 18, repaired.begin() + 14);
        load(repaired);
        EXPECT_EQ(storeNames().size(), stores);
        EXPECT_EQ(bytesOf(RecordStore::openRecordStore("first", false)->getRecord(1)),
                  (Bytes{1, 2, 3}));
    }
    // Nothing but zero bytes.
    std::filesystem::remove("rms.dat.bad");
    clearOutput();
    // Taken field by field, zeros give an empty magic, reserved 0, count 0 and an empty trailer.
    // That uses 12 bytes and leaves 83 behind the trailer.
    load(Bytes(95, 0));
    EXPECT_TRUE(printed("error leyendo RMS"));
    RecordStore::openRecordStore("new", true);
    EXPECT_EQ(fileBytes("rms.dat.bad"), Bytes(95, 0));
}

TEST_F(RmsLoadTest, APipeIsUnreadableAndKeptAsideWithoutWaiting) {
    // Opening a pipe for reading normally blocks until a writer appears, and this one never gets a
    // writer. A load that simply opened rms.dat would hang here.
    ASSERT_EQ(::mkfifo("rms.dat", 0600), 0);
    RecordStore::emuLoadRMS();
    EXPECT_TRUE(printed("error leyendo RMS"));
    ASSERT_FALSE(errorLines().empty());
    EXPECT_EQ(errorLines()[0], "java.io.IOException: rms.dat is not a regular file");
    EXPECT_TRUE(storeNames().empty());

    RecordStore::openRecordStore("A", true);
    EXPECT_TRUE(printed("The unreadable rms.dat was kept as rms.dat.bad before saving over it"));
    // The kept file is still a pipe, so it was moved under its new name and not read and copied.
    EXPECT_TRUE(std::filesystem::is_fifo("rms.dat.bad"));
    EXPECT_EQ(fileBytes(), RmsImage().header(1).str("A").u8(0).trailer().bytes());
}

TEST_F(RmsLoadTest, AnUnreadableFileThatCannotBeKeptIsNeverSavedOver) {
    // Takes all the names a kept file may get: rms.dat.bad and rms.dat.bad.1 to rms.dat.bad.999.
    for (int copy = 0; copy < 1000; ++copy) {
        writeFile({}, copy == 0 ? "rms.dat.bad" : "rms.dat.bad." + std::to_string(copy));
    }
    const Bytes garbage = {0xDE, 0xAD};
    load(garbage);
    auto store = RecordStore::openRecordStore("A", true);
    EXPECT_TRUE(printed("Error saving RMS"));
    EXPECT_EQ(fileBytes(), garbage);
    EXPECT_EQ(store->getNumRecords(), 0) << "the operation itself still succeeds";

    // Frees one name in the middle. The next save tries again, finds number 7 and succeeds. Store
    // "A" is in the file it writes, so the failed save did not lose it from memory.
    std::filesystem::remove("rms.dat.bad.7");
    clearOutput();
    store->addRecord(Array<jbyte>{1}, 0, 1);
    EXPECT_FALSE(printed("Error saving RMS"));
    EXPECT_EQ(fileBytes("rms.dat.bad.7"), garbage);
    EXPECT_EQ(fileBytes(), RmsImage().header(1).str("A").u8(1).record({1}).trailer().bytes());
}

// The reload puts "B" where "A" was. An old handle must raise an exception and not read or change
// whichever store now has its place.
TEST_F(RmsLoadTest, HandlesFromBeforeAReloadNoLongerReachAnyStore) {
    auto before = RecordStore::openRecordStore("A", true);
    load(RmsImage().header(1).str("B").u8(1).record({2}).trailer().bytes());
    EXPECT_THROW(before->getRecord(1), RecordStoreNotOpenException);
    EXPECT_THROW(before->addRecord(Array<jbyte>{1}, 0, 1), RecordStoreNotOpenException);
    EXPECT_EQ(RecordStore::openRecordStore("B", false)->getNumRecords(), 1);
}

TEST_F(RmsLoadTest, AFileThatCannotBeOpenedIsKeptToo) {
    // Running as root defeats permission bits, so a folder stands for an unreadable file.
    std::filesystem::create_directories("rms.dat/contents");
    RecordStore::emuLoadRMS();
    EXPECT_TRUE(storeNames().empty());

    RecordStore::openRecordStore("A", true);
    // The inner folder shows that the directory was moved together with its contents.
    EXPECT_TRUE(std::filesystem::is_directory("rms.dat.bad/contents"));
    EXPECT_EQ(fileBytes(), RmsImage().header(1).str("A").u8(0).trailer().bytes());
    EXPECT_FALSE(printed("Error saving RMS"));
}

TEST_F(RmsLoadTest, AGoodFileIsNeverKeptAside) {
    load(twoStoreImage());
    RecordStore::openRecordStore("third", true);
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"rms.dat"});
}

// The same tables are reused for each size from 0 to 56. The first refused read therefore also has
// to clear the two stores loaded just before, not merely add none.
TEST(RmsTablesTest, EveryCutOfAGoodImageIsRefusedAndLeavesNoStore) {
    const Bytes image = twoStoreImage();
    auto tables = std::make_unique<RmsTables>();
    tables->read(image.data(), image.size());
    ASSERT_EQ(tables->numRecordStores(), 2);
    for (std::size_t size = 0; size < image.size(); ++size) {
        EXPECT_THROW(tables->read(image.data(), size), java::io::IOException) << size;
        EXPECT_EQ(tables->numRecordStores(), 0) << size;
        EXPECT_FALSE(tables->isLive(0)) << size;
        EXPECT_EQ(tables->entry(0, 1).length(), 0) << size;
    }
}

// The host cannot tell a changed name or record byte from a real one, but whatever loads
// must be saved back exactly: only the magic, the reserved field and the trailer, whose
// contents reading ignores, are written anew.
TEST(RmsTablesTest, EverySingleByteChangeIsRefusedOrSavedBackUnchanged) {
    const Bytes image = twoStoreImage();
    // The header part stops before the store count, so a changed count is not covered up by the
    // copies below and has to be written back as it was read.
    constexpr std::size_t kHeader = 2 + 8 + 4;
    constexpr std::size_t kTrailer = 2 + 4;
    auto tables = std::make_unique<RmsTables>();
    int loaded = 0;
    for (std::size_t at = 0; at < image.size(); ++at) {
        for (int value = 0; value < 256; ++value) {
            Bytes changed = image;
            changed[at] = static_cast<std::uint8_t>(value);
            try {
                tables->read(changed.data(), changed.size());
            } catch (const java::io::IOException&) {
                // Refusal is a valid outcome, but only as an IOException; an exception of another
                // kind ends the test as a failure.
                continue;
            }
            ++loaded;
            // The changed image is what should come back, apart from the first 14 and last 6
            // bytes, which are taken from the unchanged image because write() makes them anew.
            Bytes expected = changed;
            std::copy(image.begin(), image.begin() + kHeader, expected.begin());
            std::copy(image.end() - kTrailer, image.end(), expected.end() - kTrailer);
            ASSERT_EQ(tables->write(), expected) << "byte " << at << " = " << value;
        }
    }
    // Goes into the test report for information and is not checked. It also counts the 57 rounds
    // in which the byte was set to the value it already had.
    RecordProperty("changes_that_load", loaded);
}

TEST(RmsTablesTest, WritingWhatWasReadGivesTheSameBytes) {
    const Bytes image = twoStoreImage();
    auto tables = std::make_unique<RmsTables>();
    tables->read(image.data(), image.size());
    EXPECT_EQ(tables->write(), image);
}

// Written back, the name would take 131070 bytes, more than its 16-bit length field can state.
TEST(RmsTablesTest, ANameThatCouldNotBeWrittenBackIsRefused) {
    // 65535 raw zero bytes decode, but U+0000 is written as two bytes.
    const Bytes image =
        RmsImage().header(1).u8(0xFF).u8(0xFF).raw(Bytes(65535, 0)).u8(0).trailer().bytes();
    auto tables = std::make_unique<RmsTables>();
    EXPECT_THROW(tables->read(image.data(), image.size()), java::io::UTFDataFormatException);
    EXPECT_EQ(tables->numRecordStores(), 0);
}

// The generation is how a slot shows that its contents were replaced, even when a store sits in
// the same slot afterwards. Slot 0 is compared before and after one read.
TEST(RmsTablesTest, ReadingAgainBumpsEverySlotGeneration) {
    auto tables = std::make_unique<RmsTables>();
    const std::uint64_t before = tables->generation(0);
    const Bytes image = twoStoreImage();
    tables->read(image.data(), image.size());
    EXPECT_NE(tables->generation(0), before);
}

} // namespace
