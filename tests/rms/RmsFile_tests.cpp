// Replacing rms.dat: whole files only, no temporary files left, and a crash test that kills a
// saving process at random moments and checks that every file it leaves loads completely.
#include "host/Emulator.h"
#include "java/io/IOException.h"
#include "midp/rms.h"
#include "midp/rms/RmsFile.h"

#include "rms/support/RmsTestDir.h"

#include <csignal>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using java::lang::Array;
using kxemu::rms::RmsFile;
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

// ---- Crash test --------------------------------------------------------------------------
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
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        for (const std::string& name : directoryEntries()) {
            if (name.rfind("rms.dat.tmp", 0) == 0) {
                ++killsDuringAWrite;
                std::filesystem::remove(name);
            } else {
                ASSERT_EQ(name, "rms.dat") << "unexpected file after kill " << kill;
            }
        }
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

} // namespace
