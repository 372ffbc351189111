// The queue to the OpenGL thread: a waited call runs there after what was posted before it
// and throws in its caller, closing the queue lets a waiting thread go on, and without a
// started renderer calls run where they are made.
#include "render2d/GlThreadCalls.h"

#include "core/EmulatorState.h"
#include "platform/gl/private/RecordingGl.h"
#include "render2d/GLMaster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using kxemu::GLMaster;
using kxemu::render2d::GlThreadCalls;

namespace {

class GlThreadCallsTest : public testing::Test {
protected:
    void SetUp() override { GLMaster::emuResetState(); }
    void TearDown() override { GLMaster::emuResetState(); }

    // This thread becomes the OpenGL thread and the queue opens.
    void startRenderer() { GLMaster::emuStartOnCurrentContext(16, 16); }

    // Serves the queue on this (the OpenGL) thread until `done`.
    static void serveUntil(const std::atomic<bool>& done) {
        while (!done) {
            GlThreadCalls::serve(std::chrono::milliseconds(1));
        }
    }

    kxemu::platform::gl::RecordingGl m_recorder;
};

TEST_F(GlThreadCallsTest, AWaitedCallRunsOnTheOpenGlThreadAfterWhatWasPostedBefore) {
    startRenderer();
    const std::thread::id glThread = std::this_thread::get_id();
    std::vector<std::string> ran; // written only on the OpenGL thread
    std::thread::id waitedOn;
    std::string thrown;
    std::atomic<bool> done{false};
    std::thread game([&] {
        GlThreadCalls::post([&] { ran.push_back("posted 1"); });
        GlThreadCalls::post([&] { ran.push_back("posted 2"); });
        auto call = [&] {
            waitedOn = std::this_thread::get_id();
            ran.push_back("waited");
        };
        GlThreadCalls::runAndWait(call);
        auto failing = [] { throw std::runtime_error("no camera"); };
        try {
            GlThreadCalls::runAndWait(failing);
        } catch (const std::runtime_error& error) {
            thrown = error.what();
        }
        done = true;
    });
    serveUntil(done);
    game.join();
    EXPECT_EQ(ran, (std::vector<std::string>{"posted 1", "posted 2", "waited"}));
    EXPECT_EQ(waitedOn, glThread);
    EXPECT_EQ(thrown, "no camera");
}

TEST_F(GlThreadCallsTest, ClosingLetsAWaitingThreadGoOnWithoutRunningItsCall) {
    startRenderer();
    std::atomic<bool> ran{false};
    std::thread game([&] {
        // The renderer stops (the window closed) before the game thread's call comes up.
        GlThreadCalls::post([] { GLMaster::destroy(); });
        auto call = [&] { ran = true; };
        GlThreadCalls::runAndWait(call);
    });
    // Returns once the game thread waits; the stop runs first and drops the waiting call.
    GlThreadCalls::serve(std::chrono::minutes(1));
    game.join();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(GLMaster::initialized);
    kxemu::EmulatorState::emuForceExit = false;
}

TEST_F(GlThreadCallsTest, WithoutAStartedRendererCallsRunOnTheCallingThreadOrAreDropped) {
    std::thread::id ranOn;
    bool posted = false;
    std::thread game([&] {
        auto call = [&] { ranOn = std::this_thread::get_id(); };
        GlThreadCalls::runAndWait(call);
        GlThreadCalls::post([&] { posted = true; });
        EXPECT_EQ(ranOn, std::this_thread::get_id());
    });
    game.join();
    startRenderer();
    GlThreadCalls::runQueued();
    EXPECT_FALSE(posted) << "nothing waits from before the start";
}

} // namespace
