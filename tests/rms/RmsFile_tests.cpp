// Reading and replacing rms.dat: regular files only and never a wait on a pipe, whole files
// only, at most one temporary file whatever happens, and crash tests that kill saving processes
// at random moments and check what they leave.
#include "host/Emulator.h"
#include "java/io/IOException.h"
#include "midp/rms.h"
#include "midp/rms/private/RmsFile.h"
#include "midp/rms/private/RmsTables.h"

#include "rms/support/RmsTestDir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <random>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using java::lang::Array;
using kxemu::rms::RmsFile;
using kxemu::rms::RmsTables;
using kxemu::rms::test::RmsTestDir;
using namespace javax::microedition::rms;

namespace {

using Bytes = std::vector<std::uint8_t>;

class RmsFileTest : public RmsTestDir {};

TEST_F(RmsFileTest, ReplacingWritesTheWholeImageAndLeavesOnlyTheFile) {
    writeFile(Bytes(10000, 0x11));
    const Bytes image = {1, 2, 3, 4, 5};
    RmsFile::replaceDurably("rms.dat", image.data(), image.size());
    EXPECT_EQ(fileBytes(), image);
    RmsFile::replaceDurably("rms.dat", nullptr, 0);
    EXPECT_TRUE(fileExists());
    EXPECT_TRUE(fileBytes().empty());
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"rms.dat"});
}

TEST_F(RmsFileTest, AFailedReplacementThrowsAndLeavesTheTargetAlone) {
    std::filesystem::create_directories("rms.dat/inside");
    const Bytes image = {1};
    EXPECT_THROW(RmsFile::replaceDurably("rms.dat", image.data(), image.size()),
                 java::io::IOException);
    EXPECT_TRUE(std::filesystem::is_directory("rms.dat/inside"));
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"rms.dat"});
    EXPECT_THROW(RmsFile::replaceDurably("missing/rms.dat", image.data(), image.size()),
                 java::io::IOException);
}

TEST_F(RmsFileTest, ReadingGivesNullForMissingFilesAndFolders) {
    EXPECT_TRUE(RecordStore::loadFile("rms.dat").isNull());
    std::filesystem::create_directories("folder");
    EXPECT_TRUE(RecordStore::loadFile("folder").isNull());
    writeFile({}, "empty");
    const Array<jbyte> empty = RecordStore::loadFile("empty");
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(empty.length(), 0);
}

// Runs `read` on another thread. A read stuck opening the pipe `fifo` is freed by opening its
// other end, and the test fails.
template <typename Read> auto readWithoutWaiting(const char* fifo, Read read) {
    auto result = std::async(std::launch::async, read);
    if (result.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "reading " << fifo << " waits for a writer";
        const int writer = ::open(fifo, O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
    }
    return result.get();
}

TEST_F(RmsFileTest, APipeIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo("rms.dat", 0600), 0);
    EXPECT_TRUE(
        readWithoutWaiting("rms.dat", [] { return RecordStore::loadFile("rms.dat"); }).isNull());
    const std::string message = readWithoutWaiting("rms.dat", []() -> std::string {
        try {
            RmsFile::read("rms.dat");
            return "read";
        } catch (const java::io::IOException& error) {
            return error.getMessage().toStdString();
        }
    });
    EXPECT_EQ(message, "rms.dat is not a regular file");
}

TEST_F(RmsFileTest, ReadingRefusesMoreThanTheLimit) {
    writeFile(Bytes(100, 7), "file");
    EXPECT_EQ(RmsFile::read("file", 100).length(), 100);
    try {
        RmsFile::read("file", 99);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const java::io::IOException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "file holds more than 99 bytes");
    }
}

TEST_F(RmsFileTest, KeepingAsideNeverOverwritesAnEarlierCopy) {
    EXPECT_EQ(RmsFile::keepAside("rms.dat"), "");
    writeFile({1});
    EXPECT_EQ(RmsFile::keepAside("rms.dat"), "rms.dat.bad");
    writeFile({2});
    EXPECT_EQ(RmsFile::keepAside("rms.dat"), "rms.dat.bad.1");
    EXPECT_EQ(fileBytes("rms.dat.bad"), Bytes{1});
    EXPECT_EQ(fileBytes("rms.dat.bad.1"), Bytes{2});
    EXPECT_EQ(fileBytes(), Bytes{2}) << "the file stays in place until it is replaced";
}

TEST_F(RmsFileTest, LeftoversOfKilledSavesAreRemovedAndNothingElse) {
    const std::vector<std::string> leftovers = {"rms.dat.tmp", "rms.dat.tmp4242"};
    const std::vector<std::string> others = {"rms.dat",     "rms.dat.bad", "rms.dat.tmpx",
                                             "rms.dat.tm1", "other.tmp1",  "xrms.dat.tmp"};
    for (const std::string& name : leftovers) {
        writeFile({1}, name);
    }
    for (const std::string& name : others) {
        writeFile({2}, name);
    }
    RmsFile::removeLeftovers("rms.dat");
    std::vector<std::string> expected = others;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(directoryEntries(), expected);
    RmsFile::removeLeftovers("missing/rms.dat");
}

TEST_F(RmsFileTest, ATemporaryFileLeftLinkedToAKeptCopyNeverChangesIt) {
    // A kill between linking the kept copy and removing the temporary name leaves both.
    writeFile({1, 2, 3}, "rms.dat.bad");
    ASSERT_EQ(::link("rms.dat.bad", "rms.dat.tmp"), 0);
    const Bytes image = {9};
    RmsFile::replaceDurably("rms.dat", image.data(), image.size());
    EXPECT_EQ(fileBytes("rms.dat.bad"), (Bytes{1, 2, 3}));
    EXPECT_EQ(fileBytes(), image);
    EXPECT_EQ(directoryEntries(), (std::vector<std::string>{"rms.dat", "rms.dat.bad"}));
}

// ---- Crash tests -------------------------------------------------------------------------
//
// Saving processes are killed at random moments; the folder must then hold a whole rms.dat
// and at most the one temporary file.

testing::AssertionResult killAndReap(pid_t child) {
    if (::kill(child, SIGKILL) != 0) {
        return testing::AssertionFailure() << "cannot kill " << child;
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return testing::AssertionFailure() << "cannot wait for " << child;
    }
    if (!WIFSIGNALED(status)) {
        return testing::AssertionFailure() << "the child stopped by itself, status " << status;
    }
    return testing::AssertionSuccess();
}

// `names` (of the files in the folder) are rms.dat and at most the one temporary file;
// `kept` counts the times there was one.
testing::AssertionResult atMostOneTemporaryFile(const std::vector<std::string>& names, int& kept) {
    if (names == std::vector<std::string>{"rms.dat", "rms.dat.tmp"}) {
        ++kept;
    } else if (names != std::vector<std::string>{"rms.dat"}) {
        testing::AssertionResult failure = testing::AssertionFailure() << "the folder holds";
        for (const std::string& name : names) {
            failure << " " << name;
        }
        return failure;
    }
    return testing::AssertionSuccess();
}

// ---- A forked child's sequence of saves ----------------------------------------------------
//
// The child repeats a fixed sequence of changes, each of which saves: record 1 of "progress"
// holds the step number k, then each payload record gets the contents of step k. Every
// record says which step wrote it and has a length and pattern that follow from that step,
// so a torn or mixed-up file cannot pass for a real one.

constexpr int kPayloadRecords = 3;

Bytes payloadFor(std::uint32_t step, int record) {
    const std::size_t length =
        8 + (step * 7919u + static_cast<std::uint32_t>(record) * 104729u) % 6000u;
    Bytes data(length);
    for (std::size_t i = 0; i < length; ++i) {
        data[i] = static_cast<std::uint8_t>(step * 31u + static_cast<std::uint32_t>(record) + i);
    }
    for (int b = 0; b < 4; ++b) {
        data[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(step >> (24 - 8 * b));
    }
    return data;
}

std::uint32_t stepOf(const Array<jbyte>& record) {
    std::uint32_t step = 0;
    for (int b = 0; b < 4; ++b) {
        step = (step << 8) | static_cast<std::uint8_t>(record[b]);
    }
    return step;
}

Array<jbyte> arrayOf(const Bytes& bytes) {
    return Array<jbyte>(bytes.begin(), bytes.end());
}

void setPayload(RecordStore& payload, std::uint32_t step, int record) {
    const Bytes data = payloadFor(step, record);
    payload.setRecord(record, arrayOf(data), 0, static_cast<jint>(data.size()));
}

// The starting state: progress at step 0 and every payload record of step 0.
void createFirstState() {
    RecordStore::openRecordStore("progress", true)->addRecord(arrayOf(payloadFor(0, 0)), 0, 4);
    auto payload = RecordStore::openRecordStore("payload", true);
    for (int record = 1; record <= kPayloadRecords; ++record) {
        const Bytes data = payloadFor(0, record);
        payload->addRecord(arrayOf(data), 0, static_cast<jint>(data.size()));
    }
}

// Goes on from the state in rms.dat: finishes its step, tells the parent through `ready`
// that it is saving, then runs step after step until it is killed.
[[noreturn]] void saveForever(int ready) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        RecordStore::emuLoadRMS();
        auto progress = RecordStore::openRecordStore("progress", false);
        auto payload = RecordStore::openRecordStore("payload", false);
        std::uint32_t step = stepOf(progress->getRecord(1));
        for (int record = 1; record <= kPayloadRecords; ++record) {
            if (stepOf(payload->getRecord(record)) != step) {
                setPayload(*payload, step, record);
            }
        }
        const char go = 1;
        if (::write(ready, &go, 1) != 1) {
            ::_exit(4);
        }
        for (int round = 0; round < 1000000; ++round) {
            ++step;
            progress->setRecord(1, arrayOf(payloadFor(step, 0)), 0, 4);
            for (int record = 1; record <= kPayloadRecords; ++record) {
                setPayload(*payload, step, record);
            }
        }
    } catch (...) {
        ::_exit(2);
    }
    ::_exit(3);
}

// The position of the loaded state in the children's sequence of saves: in step s the
// progress record becomes s, then the payload records one after the other; the records
// not yet written still hold step s - 1. Sets `problem` when the state is none of these.
std::uint64_t checkedPosition(std::string& problem) {
    if (RecordStore::listRecordStores().length() != 2) {
        problem = "stores missing";
        return 0;
    }
    auto progress = RecordStore::openRecordStore("progress", false);
    auto payload = RecordStore::openRecordStore("payload", false);
    if (progress->getNumRecords() != 1 || payload->getNumRecords() != kPayloadRecords) {
        problem = "records missing";
        return 0;
    }
    const std::uint32_t step = stepOf(progress->getRecord(1));
    int written = 0;
    for (int record = 1; record <= kPayloadRecords; ++record) {
        const Array<jbyte> data = payload->getRecord(record);
        const std::uint32_t recordStep = stepOf(data);
        if (Bytes(data.begin(), data.end()) != payloadFor(recordStep, record)) {
            problem = "payload record " + std::to_string(record) + " is torn";
            return 0;
        }
        if (recordStep == step && written == record - 1) {
            ++written;
        } else if (step == 0 || recordStep != step - 1) {
            problem = "payload record " + std::to_string(record) + " of step " +
                      std::to_string(recordStep) + " beside progress step " + std::to_string(step);
            return 0;
        }
    }
    return static_cast<std::uint64_t>(step) * (kPayloadRecords + 1) + written;
}

TEST_F(RmsFileTest, KillingASavingProcessAtRandomMomentsAlwaysLeavesAWholeState) {
    constexpr int kKills = 200;
    std::mt19937 random(20240613u);
    // About three saves of this file on a disk that flushes in 20 ms.
    std::uniform_int_distribution<int> delay_us(0, 60000);
    createFirstState();
    std::string problem;
    std::uint64_t lastPosition = checkedPosition(problem);
    ASSERT_TRUE(problem.empty()) << problem;
    const std::uint64_t firstPosition = lastPosition;
    int killsDuringAWrite = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            saveForever(ready[1]);
        }
        ::close(ready[1]);
        char go = 0;
        const ssize_t got = ::read(ready[0], &go, 1);
        ::close(ready[0]);
        if (got == 1) {
            ::usleep(static_cast<useconds_t>(delay_us(random)));
        }
        ASSERT_TRUE(killAndReap(child));
        // Leftovers stay: however many kills there were, there is at most one.
        ASSERT_TRUE(atMostOneTemporaryFile(directoryEntries(), killsDuringAWrite))
            << "after kill " << kill;
        clearOutput();
        RecordStore::emuLoadRMS();
        ASSERT_FALSE(printed("error leyendo RMS")) << "kill " << kill;
        const std::uint64_t position = checkedPosition(problem);
        ASSERT_TRUE(problem.empty()) << "kill " << kill << ": " << problem;
        ASSERT_GE(position, lastPosition) << "kill " << kill << " went back to an older state";
        lastPosition = position;
    }
    RecordProperty("kills", kKills);
    RecordProperty("kills_during_a_write", killsDuringAWrite);
    RecordProperty("final_step", static_cast<int>(lastPosition / (kPayloadRecords + 1)));
    EXPECT_GT(lastPosition, firstPosition) << "the children never got to save";
}

// ---- Fresh processes killed while saving ------------------------------------------------
//
// kx_rms_save_loop uses the record stores for the first time in its life, as the game does at
// each start, then saves a 1 MB store over and over.

struct SaveLoop {
    pid_t pid = -1;
    bool ready = false;
};

// Starts kx_rms_save_loop in the working folder and waits until it says it is saving.
SaveLoop startSaveLoop() {
    int output[2];
    if (::pipe(output) != 0) {
        return {};
    }
    SaveLoop loop;
    loop.pid = ::fork();
    if (loop.pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        ::execl(KX_RMS_SAVE_LOOP, KX_RMS_SAVE_LOOP, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    std::string line;
    char c = 0;
    while (!loop.ready && loop.pid > 0 && ::read(output[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        loop.ready = line == "ready";
        line.clear();
    }
    ::close(output[0]);
    return loop;
}

// Returns once the saving child has created its temporary file (or after two seconds).
void waitForTemporaryFile() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::error_code error;
    while (!std::filesystem::exists(std::filesystem::symlink_status("rms.dat.tmp", error)) &&
           std::chrono::steady_clock::now() < deadline) {
        ::usleep(200);
    }
}

TEST_F(RmsFileTest, SavesKilledAtRandomLeaveAtMostOneTemporaryFileAndNoneOfEarlierRuns) {
    constexpr int kKills = 40;
    // Leftovers of earlier runs, one of them from a version that named them per process.
    writeFile(Bytes(1000, 1), "rms.dat.tmp4242");
    writeFile(Bytes(1000, 2), "rms.dat.tmp");
    std::mt19937 random(20261214u);
    std::uniform_int_distribution<int> delay_us(0, 30000);
    int killsDuringASave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const SaveLoop loop = startSaveLoop();
        ASSERT_GT(loop.pid, 0);
        ASSERT_TRUE(loop.ready) << "kx_rms_save_loop did not start";
        EXPECT_FALSE(fileExists("rms.dat.tmp4242")) << "kill " << kill;
        if (kill % 2 == 0) {
            ::usleep(static_cast<useconds_t>(delay_us(random)));
        } else {
            // Every other kill comes once a save has begun, so slow builds (a sanitizer's,
            // whose first save starts later than the random delays reach) still kill saves.
            waitForTemporaryFile();
        }
        ASSERT_TRUE(killAndReap(loop.pid));
        ASSERT_TRUE(atMostOneTemporaryFile(directoryEntries(), killsDuringASave))
            << "after kill " << kill;
        const Bytes saved = fileBytes();
        auto tables = std::make_unique<RmsTables>();
        ASSERT_NO_THROW(tables->read(saved.data(), saved.size())) << "after kill " << kill;
        ASSERT_EQ(tables->numRecordStores(), 1);
        EXPECT_EQ(tables->entry(tables->slotAt(0), 1).length(), 1 << 20);
    }
    RecordProperty("kills", kKills);
    RecordProperty("kills_during_a_save", killsDuringASave);
    EXPECT_GT(killsDuringASave, 0) << "no kill came during a save, so nothing was tested";
}

} // namespace
