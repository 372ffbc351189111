// addRecord on a store of 100 records of 1 KB: the call copies the record and rewrites the whole
// ~100 KB rms.dat durably (temporary file, fsync, rename, fsync of the folder). The baseline
// writes the same number of bytes to a temporary file, fsyncs it and renames it over the
// target; BM_AddRecord_BaselineFolderSynced also flushes the folder, the same durability as
// the measured call. Every iteration starts from the same 100-record file, set up untimed in
// the same way for all three.
#include "midp/rms.h"
#include "midp/rms/private/RmsTables.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using java::lang::Array;
using javax::microedition::rms::RecordStore;

namespace {

constexpr int kRecords = 100;
constexpr int kRecordBytes = 1024;

// A scratch working directory for rms.dat, removed with everything in it at the end.
class ScratchDirectory {
public:
    ScratchDirectory() : m_previous(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kx_rms_bench_XXXXXX");
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
            std::filesystem::current_path(m_path);
        }
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory() {
        std::filesystem::current_path(m_previous);
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path);
        }
    }
    bool ok() const { return !m_path.empty(); }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

std::vector<std::uint8_t> imageWithRecords(int records) {
    auto tables = std::make_unique<kxemu::rms::RmsTables>();
    const jint slot = tables->createStore("bench");
    for (jint id = 1; id <= records; ++id) {
        Array<jbyte> record(kRecordBytes);
        std::fill(record.begin(), record.end(), static_cast<jbyte>(id));
        tables->setEntry(slot, id, record);
    }
    tables->setRecordCount(slot, records);
    return tables->write();
}

// The untimed start of every iteration: rms.dat holds the 100-record store, freshly loaded
// and opened (opening saves, so the disk is as busy before every timed part).
std::shared_ptr<RecordStore> startFromHundredRecords(const std::vector<std::uint8_t>& image) {
    {
        std::ofstream out("rms.dat", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
    }
    RecordStore::emuLoadRMS();
    return RecordStore::openRecordStore("bench", false);
}

bool writeFsyncRename(const std::vector<std::uint8_t>& bytes, bool syncFolder) {
    const int fd = ::open("rms.dat.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename("rms.dat.tmp", "rms.dat") != 0) {
        return false;
    }
    if (syncFolder) {
        const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = folder >= 0 && ::fsync(folder) == 0;
        ::close(folder);
        return synced;
    }
    return true;
}

void BM_AddRecord(benchmark::State& state) {
    ScratchDirectory scratch;
    if (!scratch.ok()) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::vector<std::uint8_t> image = imageWithRecords(kRecords);
    const Array<jbyte> record(kRecordBytes);
    for (auto _ : state) {
        state.PauseTiming();
        auto store = startFromHundredRecords(image);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->addRecord(record, 0, kRecordBytes));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(imageWithRecords(kRecords + 1).size()));
}

void baseline(benchmark::State& state, bool syncFolder) {
    ScratchDirectory scratch;
    if (!scratch.ok()) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::vector<std::uint8_t> image = imageWithRecords(kRecords);
    // The same number of bytes as the file after the measured addRecord.
    const std::vector<std::uint8_t> bytes(imageWithRecords(kRecords + 1).size(), 0x5A);
    for (auto _ : state) {
        state.PauseTiming();
        auto store = startFromHundredRecords(image);
        state.ResumeTiming();
        if (!writeFsyncRename(bytes, syncFolder)) {
            state.SkipWithError("write, fsync or rename failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_AddRecord_Baseline(benchmark::State& state) {
    baseline(state, false);
}

void BM_AddRecord_BaselineFolderSynced(benchmark::State& state) {
    baseline(state, true);
}

BENCHMARK(BM_AddRecord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddRecord_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddRecord_BaselineFolderSynced)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
