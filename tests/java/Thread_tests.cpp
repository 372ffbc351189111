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
    EXPECT_EQ(seen, t);
    EXPECT_NE(Thread::currentThread(), nullptr);
    EXPECT_TRUE(Thread::currentThread()->isAlive());
}

TEST(Thread, StopUnwindsAtTheNextFrameBoundary) {
    std::atomic<int> frames{0};
    std::atomic<bool> afterLoop{false};
    auto t = std::make_shared<Thread>([&] {
        for (;;) {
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

TEST(Thread, UncaughtExceptionEndsOnlyThatThread) {
    auto t = std::make_shared<Thread>([] { throw IllegalStateException("boom"); });
    t->start();
    t->join();
    EXPECT_FALSE(t->isAlive());
}
