// The player event thread: a FIFO of deliveries drained by one thread that lives as long as
// the process. A listener that throws loses its own event only.
#include "midp/media/private/PlayerEventQueue.h"

#include "core/Log.h"
#include "java/lang.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace javax::microedition::media {

namespace {

class EventThread {
public:
    EventThread() : m_thread([this] { run(); }) {}
    ~EventThread() {
        {
            std::lock_guard lock(m_mutex);
            // Set under the mutex so the thread cannot check its predicate, miss the flag and then
            // sleep through the notify.
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    void post(std::function<void()> delivery) {
        {
            std::lock_guard lock(m_mutex);
            m_pending.push_back(std::move(delivery));
            ++m_posted;
        }
        // One condition variable serves both the thread and the callers of flush(), so notify_one
        // could wake a flusher and leave the delivery waiting.
        m_wake.notify_all();
    }

    void flush() {
        std::unique_lock lock(m_mutex);
        // Fixes the goal now, so deliveries posted later do not prolong the wait: with 5 posted
        // and 3 delivered it waits for two more. A delivery must not call this, as it is counted
        // only after it returns.
        const unsigned long long target = m_posted;
        m_wake.wait(lock, [&] { return m_delivered >= target || m_quit; });
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_pending.empty() || m_quit; });
            // Quitting with deliveries left still runs them; the thread ends only once the queue
            // is empty.
            if (m_pending.empty()) {
                return;
            }
            std::function<void()> delivery = std::move(m_pending.front());
            m_pending.pop_front();
            // Released so that a delivery can post further events without deadlock.
            lock.unlock();
            deliver(delivery);
            lock.lock();
            ++m_delivered;
            m_wake.notify_all();
        }
    }

    static void deliver(const std::function<void()>& delivery) {
        try {
            delivery();
        } catch (const java::lang::Throwable& thrown) {
            kxemu::Log::printErrorLine("PlayerListener threw: " + thrown.toString());
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_pending;
    unsigned long long m_posted = 0;
    unsigned long long m_delivered = 0;
    bool m_quit = false;
    // Declared last: the thread starts in its initializer and uses the members above, which must
    // exist by then.
    std::thread m_thread;
};

EventThread& eventThread() {
    static EventThread thread;
    return thread;
}

} // namespace

void PlayerEventQueue::post(std::function<void()> delivery) {
    eventThread().post(std::move(delivery));
}

void PlayerEventQueue::emuFlush() {
    eventThread().flush();
}

} // namespace javax::microedition::media
