// java.lang.Thread for ported game code, plus the host's two controls over a drawing thread:
// a cooperative stop that unwinds the thread at its next frame boundary, and a hold that parks
// it at a frame boundary while the host rebuilds the window.
//
// Threads must be owned by std::shared_ptr (std::make_shared<Thread>(...)) before start():
// the running thread keeps its own Thread object alive until run() returns.
#pragma once

#include "java/lang/Runnable.h"
#include "java/lang/String.h"

#include <chrono>
#include <functional>
#include <memory>

namespace java::lang {

class Thread : public Runnable, public std::enable_shared_from_this<Thread> {
public:
    static constexpr jint MIN_PRIORITY = 1;
    static constexpr jint NORM_PRIORITY = 5;
    static constexpr jint MAX_PRIORITY = 10;

    Thread();
    explicit Thread(std::shared_ptr<Runnable> target);
    Thread(std::shared_ptr<Runnable> target, String name);
    explicit Thread(std::function<void()> body);
    ~Thread() override;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs the target; subclasses override it as in Java.
    void run() override;
    // Starts a native thread running run(); a second start() throws
    // IllegalThreadStateException.
    void start();
    void join() const;
    // Waits at most `millis` ms (0 waits for ever, as in Java).
    void join(jlong millis) const;
    bool isAlive() const;
    void interrupt();
    bool isInterrupted() const;
    String getName() const;
    void setName(String name);
    jint getPriority() const;
    void setPriority(jint priority);

    static void sleep(jlong millis);
    static void yield();
    // The Thread of the calling thread; threads not started through Thread (the process's
    // main thread, library threads) get one on first use.
    static std::shared_ptr<Thread> currentThread();

    // Host controls. `emuRequestStop` makes the thread unwind at its next frame boundary.
    void emuRequestStop();
    // Asks the thread to park at its next frame boundary and waits up to `wait` until it has.
    // Returns whether it is parked (a thread asked to hold itself returns false at once).
    bool emuHold(std::chrono::milliseconds wait);
    void emuRelease();
    // Called by the current thread at a frame boundary: unwinds it if a stop was requested,
    // parks it while a hold is in force.
    static void emuFrameBoundary();
    // Blocks the current thread until `done()` holds, as a frame boundary all along: a stop
    // request unwinds it and a hold parks it. `done` is called with the thread's lock held, so
    // it must only read atomics; whoever makes it true calls emuWake() on this thread after.
    static void emuWaitAtFrameBoundary(const std::function<bool()>& done);
    void emuWake();

    struct Control;

private:
    std::shared_ptr<Control> m_control;
    std::shared_ptr<Runnable> m_target;
    std::function<void()> m_body;
};

} // namespace java::lang
