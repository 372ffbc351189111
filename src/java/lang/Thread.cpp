/*
 * Runs Java-style threads on detached standard threads and lets a host hold or stop them at points
 * they reach themselves. All state lives in a Control block: start marks it alive, the new thread
 * runs the body and then clears the mark, and join waits for that. Hold and stop requests take
 * effect only when the thread calls emuFrameBoundary or emuWaitAtFrameBoundary. One condition
 * variable per thread announces its end, its parking, releases and wake-ups.
 */
#include "java/lang/Thread.h"

#include "java/lang/Exceptions.h"
#include "java/lang/System.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace java::lang {

namespace {

// Thrown by emuFrameBoundary to unwind a thread the host stopped. It derives from nothing the
// game can catch by type, so only the top of the thread sees it.
struct ThreadStopToken {};

// Each constructed Thread takes a number, even one that is given its own name afterwards.
std::atomic<int> g_threadNumber{0};

String nextThreadName() {
    return "Thread-" + String::valueOf(g_threadNumber.fetch_add(1));
}

} // namespace

// The mutex guards name, priority, started, alive and parked. The three request flags are atomic
// so that they can be read without it, but a waiter on changed must recheck them under the mutex
// before it sleeps.
struct Thread::Control {
    std::mutex mutex;
    std::condition_variable changed;
    String name;
    jint priority = NORM_PRIORITY;
    bool started = false;
    bool alive = false;
    bool parked = false;
    std::atomic<bool> interrupted{false};
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> holdRequested{false};
};

namespace {

thread_local std::shared_ptr<Thread> t_current;

} // namespace

Thread::Thread() : m_control(std::make_shared<Control>()) {
    m_control->name = nextThreadName();
}

Thread::Thread(std::shared_ptr<Runnable> target) : Thread() {
    m_target = std::move(target);
}

Thread::Thread(std::shared_ptr<Runnable> target, String name) : Thread(std::move(target)) {
    m_control->name = std::move(name);
}

Thread::Thread(std::function<void()> body) : Thread() {
    m_body = std::move(body);
}

Thread::~Thread() = default;

void Thread::run() {
    // A target takes precedence over a function body; with neither, the thread ends at once.
    if (m_target) {
        m_target->run();
    } else if (m_body) {
        m_body();
    }
}

void Thread::start() {
    // The new thread needs an owning reference to this object, because the caller may drop its own
    // while the thread still runs.
    std::shared_ptr<Thread> self = weak_from_this().lock();
    if (!self) {
        throw IllegalStateException("Thread must be created with std::make_shared before start()");
    }
    {
        std::lock_guard lock(m_control->mutex);
        if (m_control->started) {
            throw IllegalThreadStateException("Thread already started");
        }
        // Never cleared again, so a finished thread cannot be restarted. alive is set before the
        // launch so that a join right after start() really waits.
        m_control->started = true;
        m_control->alive = true;
    }
    std::thread([self] {
        t_current = self;
        try {
            self->run();
        } catch (const ThreadStopToken&) {
            // Stopped by the host at a frame boundary: a normal end.
        } catch (const Throwable& t) {
            System::printLine(true, "Exception in thread \"" + self->getName().toStdString() +
                                        "\" " + t.toString().toStdString());
        } catch (const std::exception& e) {
            System::printLine(true, "Exception in thread \"" + self->getName().toStdString() +
                                        "\" " + e.what());
        }
        {
            // Changed under the mutex so that a joiner cannot miss it between testing alive and
            // going to sleep.
            std::lock_guard lock(self->m_control->mutex);
            self->m_control->alive = false;
        }
        self->m_control->changed.notify_all();
        t_current.reset();
    }).detach();
}

void Thread::join() const {
    join(0);
}

void Thread::join(jlong millis) const {
    std::unique_lock lock(m_control->mutex);
    auto ended = [this] { return !m_control->alive; };
    // Zero or less means no time limit. A thread that was never started is not alive, so join
    // returns at once; after a timed wait the caller must ask isAlive() whether it ended.
    if (millis <= 0) {
        m_control->changed.wait(lock, ended);
    } else {
        m_control->changed.wait_for(lock, std::chrono::milliseconds(millis), ended);
    }
}

bool Thread::isAlive() const {
    std::lock_guard lock(m_control->mutex);
    return m_control->alive;
}

void Thread::interrupt() {
    m_control->interrupted = true;
}
bool Thread::isInterrupted() const {
    return m_control->interrupted;
}

String Thread::getName() const {
    std::lock_guard lock(m_control->mutex);
    return m_control->name;
}

void Thread::setName(String name) {
    std::lock_guard lock(m_control->mutex);
    m_control->name = std::move(name);
}

jint Thread::getPriority() const {
    std::lock_guard lock(m_control->mutex);
    return m_control->priority;
}

void Thread::setPriority(jint priority) {
    if (priority < MIN_PRIORITY || priority > MAX_PRIORITY) {
        throw IllegalArgumentException("priority " + String::valueOf(priority));
    }
    std::lock_guard lock(m_control->mutex);
    // Stored and reported back only; the system scheduler is not told.
    m_control->priority = priority;
}

void Thread::sleep(jlong millis) {
    if (millis < 0) {
        throw IllegalArgumentException("timeout value is negative");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

void Thread::yield() {
    std::this_thread::yield();
}

std::shared_ptr<Thread> Thread::currentThread() {
    if (!t_current) {
        // A thread the host did not start: adopt it, alive for as long as it runs.
        t_current = std::make_shared<Thread>();
        std::lock_guard lock(t_current->m_control->mutex);
        t_current->m_control->started = true;
        t_current->m_control->alive = true;
    }
    return t_current;
}

void Thread::emuRequestStop() {
    // The flag must be set before the wake, or the woken thread could look, see no request and
    // sleep again.
    m_control->stopRequested = true;
    emuWake();
}

bool Thread::emuHold(std::chrono::milliseconds wait) {
    m_control->holdRequested = true;
    // A thread cannot wait for itself to park. The request stays set, so it parks at its next
    // frame boundary until another thread releases or stops it.
    if (t_current.get() == this) {
        return false;
    }
    std::unique_lock lock(m_control->mutex);
    // A thread blocked in emuWaitAtFrameBoundary parks only once it sees the request.
    m_control->changed.notify_all();
    // True only if the thread is parked; a timeout or an ended thread gives false. A timeout does
    // not withdraw the request, which lasts until emuRelease.
    return m_control->changed.wait_for(lock, wait, [this] {
        return m_control->parked || !m_control->alive;
    }) && m_control->parked;
}

void Thread::emuRelease() {
    {
        std::lock_guard lock(m_control->mutex);
        m_control->holdRequested = false;
    }
    m_control->changed.notify_all();
}

void Thread::emuFrameBoundary() {
    Control& control = *currentThread()->m_control;
    // The usual case costs two atomic reads and no lock, which matters for a call made at each
    // frame.
    if (!control.stopRequested && !control.holdRequested) {
        return;
    }
    std::unique_lock lock(control.mutex);
    // Checked again under the mutex, since the request may have been withdrawn meanwhile. A stop
    // wins over a hold, so a stopping thread does not park.
    if (control.holdRequested && !control.stopRequested) {
        control.parked = true;
        control.changed.notify_all();
        // The wait gives up the mutex, which lets emuHold see parked and lets emuRelease or a stop
        // get in.
        control.changed.wait(lock, [&] { return !control.holdRequested || control.stopRequested; });
        control.parked = false;
    }
    if (control.stopRequested) {
        throw ThreadStopToken{};
    }
}

void Thread::emuWaitAtFrameBoundary(const std::function<bool()>& done) {
    Control& control = *currentThread()->m_control;
    while (true) {
        // Must come before the lock below, because it takes the same non-recursive mutex. It also
        // parks or unwinds the thread here when asked.
        emuFrameBoundary();
        std::unique_lock lock(control.mutex);
        // Called with this thread's mutex held, so done must be brief and must not call methods
        // that lock it, such as getName() or emuWake() on this thread.
        if (done()) {
            return;
        }
        // With a request pending, the loop goes back to the boundary instead of sleeping through
        // it. The wait needs no condition of its own, as any wake-up, even a spurious one, leads
        // to a fresh check.
        if (!control.stopRequested && !control.holdRequested) {
            control.changed.wait(lock);
        }
    }
}

void Thread::emuWake() {
    // Taking the lock orders the waker's change before the waiter's next look at it, so a
    // wake between that look and the wait is not lost.
    { std::lock_guard lock(m_control->mutex); }
    m_control->changed.notify_all();
}

} // namespace java::lang
