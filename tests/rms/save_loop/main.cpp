// A process that saves its record store over and over until it is killed. It writes "ready"
// on standard output once its first save is done (so the record stores have been used, and
// leftovers of earlier runs cleared), then rewrites a large record in a loop.
#include "midp/rms.h"

#include <cstdio>
#include <exception>

using javax::microedition::rms::RecordStore;

namespace {

[[noreturn]] void saveForever() {
    constexpr jint kRecordBytes = 1 << 20;
    java::lang::Array<jbyte> record(kRecordBytes);
    auto store = RecordStore::openRecordStore("loop", true);
    if (store->getNumRecords() == 0) {
        store->addRecord(record, 0, kRecordBytes);
    }
    std::puts("ready");
    std::fflush(stdout);
    for (int round = 0;; ++round) {
        record[0] = static_cast<jbyte>(round);
        store->setRecord(1, record, 0, kRecordBytes);
    }
}

} // namespace

int main() {
    try {
        saveForever();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kx_rms_save_loop: %s\n", error.what());
        return 1;
    }
}
