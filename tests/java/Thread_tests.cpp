/*
 * Exercises a thread's lifetime and outside control of it: start and join, then stop, hold,
 * release and wake requests that act at frame boundaries. The thread bodies are lambdas that share
 * locals with the test by reference, so a started thread has to be joined before those locals go
 * away and before its final results are read.
 */
#include "java/lang.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace java::lang;
using namespace std::chrono_literals;

TEST(Thread, RunsTargetAndJoins) {
    std::atomic<int> runs{0};
    auto t = std::make_shared<Thread>([&] { ++runs; });
    EXPECT_FALSE(t->isAlive());
    t->start();
    t->join();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(t->isAlive());
    // A finished thread cannot be started a second time, even though it is no longer alive.
    EXPECT_THROW(t->start(), IllegalThreadStateException);
}

TEST(Thread, MustBeSharedOwnedToStart) {
    Thread onStack([] {});
    EXPECT_THROW(onStack.start(), IllegalStateException);
}

TEST(Thread, CurrentThreadIsTheRunningThread) {
    std::shared_ptr<Thread> seen;
    auto t = std::make_shared<Thread>([&] { seen = Thread::currentThread(); });
    t->start();
    t->join();
    // seen is no atomic; join() orders the thread's write before this read.
    EXPECT_EQ(seen, t);
    EXPECT_NE(Thread::currentThread(), nullptr);
    EXPECT_TRUE(Thread::currentThread()->isAlive());
}

TEST(Thread, StopUnwindsAtTheNextFrameBoundary) {
    std::atomic<int> frames{0};
    std::atomic<bool> afterLoop{false};
    auto t = std::make_shared<Thread>([&] {
        for (;;) {
            // The loop has no exit of its own. Only unwinding out of the body ends it, which skips
            // the store to afterLoop.
            Thread::emuFrameBoundary();
            ++frames;
            Thread::sleep(1);
        }
        afterLoop = true;
    });
    t->start();
    while (frames < 3) {
        Thread::yield();
    }
    t->emuRequestStop();
    t->join();
    EXPECT_FALSE(afterLoop);
    EXPECT_FALSE(t->isAlive());
}

TEST(Thread, HoldParksAtAFrameBoundaryUntilReleased) {
    std::atomic<int> frames{0};
    std::atomic<bool> quit{false};
    auto t = std::make_shared<Thread>([&] {
        while (!quit) {
            Thread::emuFrameBoundary();
            ++frames;
        }
    });
    t->start();
    // Success means the thread has parked within five seconds, so the count copied next cannot
    // move until the release.
    ASSERT_TRUE(t->emuHold(5s));
    const int held = frames;
    Thread::sleep(20);
    EXPECT_EQ(frames, held);
    t->emuRelease();
    while (frames == held) {
        Thread::yield();
    }
    quit = true;
    t->join();
}

// A thread blocked waiting for a condition wakes for the condition, for a stop request and
// for a hold, each without anyone polling.
TEST(Thread, WaitAtFrameBoundaryEndsOnWakeStopAndHold) {
    std::atomic<bool> ready{false};
    std::atomic<bool> returned{false};
    auto waiter = std::make_shared<Thread>([&] {
        Thread::emuWaitAtFrameBoundary([&] { return ready.load(); });
        returned = true;
    });
    waiter->start();
    Thread::sleep(20);
    EXPECT_FALSE(returned);
    // Stored before the wake: a thread woken first could test the condition, find it false and
    // block again.
    ready = true;
    waiter->emuWake();
    waiter->join();
    EXPECT_TRUE(returned);

    std::atomic<bool> passedWait{false};
    auto stopped = std::make_shared<Thread>([&] {
        // The condition never holds, so only the stop request can end this wait.
        Thread::emuWaitAtFrameBoundary([] { return false; });
        passedWait = true;
    });
    stopped->start();
    Thread::sleep(20);
    stopped->emuRequestStop();
    stopped->join();
    EXPECT_FALSE(passedWait);
    EXPECT_FALSE(stopped->isAlive());

    std::atomic<bool> heldReady{false};
    auto held = std::make_shared<Thread>(
        [&] { Thread::emuWaitAtFrameBoundary([&] { return heldReady.load(); }); });
    held->start();
    Thread::sleep(20);
    ASSERT_TRUE(held->emuHold(5s));
    // Changed while the thread is parked and without emuWake(), so the release has to lead to a
    // fresh test of the condition.
    heldReady = true;
    held->emuRelease();
    held->join();
    EXPECT_FALSE(held->isAlive());
}

TEST(Thread, UncaughtExceptionEndsOnlyThatThread) {
    auto t = std::make_shared<Thread>([] { throw IllegalStateException("boom"); });
    t->start();
    // The exception stays inside the thread: join() returns normally and the test continues.
    t->join();
    EXPECT_FALSE(t->isAlive());
}
