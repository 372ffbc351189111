// GlThreadCalls' queue: one mutex-guarded list of calls, a condition for the OpenGL thread (a
// thread waits for a call) and one for the waiting threads (their call ran or was dropped).
#include "render2d/GlThreadCalls.h"

#include "render2d/GLMaster.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace kxemu::render2d {

namespace {

// What a thread waiting for its call learns: done (ran or dropped) and what it threw.
struct Waiter {
    bool finished = false;
    std::exception_ptr error;
};

struct Entry {
    std::function<void()> posted;
    // A waited call stays the caller's: it waits until the call ran or was dropped.
    void (*run)(void*) = nullptr;
    void* context = nullptr;
    Waiter* waiter = nullptr;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable callWaiting;
    std::condition_variable callFinished;
    std::deque<Entry> entries;
    int waitedEntries = 0;
    bool open = false;
};

// Never destroyed: game threads may still post while the process ends.
Queue& queue() {
    static auto* instance = new Queue();
    return *instance;
}

void finish(Queue& q, Waiter& waiter, std::exception_ptr error) {
    {
        std::lock_guard lock(q.mutex);
        waiter.finished = true;
        waiter.error = std::move(error);
    }
    q.callFinished.notify_all();
}

} // namespace

void GlThreadCalls::post(std::function<void()> call) {
    if (GLMaster::emuIsGlThread()) {
        runQueued();
        call();
        return;
    }
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    if (q.open) {
        q.entries.push_back(Entry{std::move(call), nullptr, nullptr, nullptr});
    }
}

void GlThreadCalls::runAndWait(void (*run)(void*), void* context) {
    if (GLMaster::emuIsGlThread()) {
        runQueued();
        run(context);
        return;
    }
    Queue& q = queue();
    std::unique_lock lock(q.mutex);
    if (!q.open) {
        lock.unlock();
        run(context);
        return;
    }
    Waiter waiter;
    q.entries.push_back(Entry{{}, run, context, &waiter});
    ++q.waitedEntries;
    q.callWaiting.notify_all();
    q.callFinished.wait(lock, [&] { return waiter.finished; });
    if (waiter.error) {
        std::rethrow_exception(waiter.error);
    }
}

void GlThreadCalls::runQueued() {
    Queue& q = queue();
    while (true) {
        Entry entry;
        {
            std::lock_guard lock(q.mutex);
            if (q.entries.empty()) {
                return;
            }
            entry = std::move(q.entries.front());
            q.entries.pop_front();
            if (entry.waiter != nullptr) {
                --q.waitedEntries;
            }
        }
        if (entry.waiter == nullptr) {
            entry.posted();
            continue;
        }
        std::exception_ptr error;
        try {
            entry.run(entry.context);
        } catch (...) {
            error = std::current_exception();
        }
        finish(q, *entry.waiter, std::move(error));
    }
}

void GlThreadCalls::serve(std::chrono::milliseconds timeout) {
    Queue& q = queue();
    {
        std::unique_lock lock(q.mutex);
        q.callWaiting.wait_for(lock, timeout, [&] { return q.waitedEntries > 0; });
    }
    runQueued();
}

void GlThreadCalls::open() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.open = true;
}

void GlThreadCalls::close() {
    Queue& q = queue();
    {
        std::lock_guard lock(q.mutex);
        q.open = false;
        for (Entry& entry : q.entries) {
            if (entry.waiter != nullptr) {
                entry.waiter->finished = true;
            }
        }
        q.entries.clear();
        q.waitedEntries = 0;
    }
    q.callFinished.notify_all();
}

} // namespace kxemu::render2d
