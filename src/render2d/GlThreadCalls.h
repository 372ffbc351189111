// GlThreadCalls: the one queue that carries OpenGL work from the game's threads to the thread
// that owns the context, so 2D and 3D drawing reach the drawable in the order they were made.
//
// Only the OpenGL thread (GLMaster::emuIsGlThread) may touch the context. Drawing threads
// either post work and go on (the 2D screen renderer, whose calls copy what they need) or run
// work and wait for it (the 3D API, whose calls read the scene the game holds: the game
// thread is stopped while its call runs, so the call sees the scene as it was at the call).
// Whatever was posted before a waited call runs before it.
//
// The queue is open while the renderer is started. Closing it (the renderer stops) drops what
// waits unrun and lets every waiting thread go on, so a game thread never waits for a loop
// that has ended.
#pragma once

#include <chrono>
#include <functional>

namespace kxemu::render2d {

class GlThreadCalls {
public:
    // Queues `call` for the OpenGL thread; on that thread, runs what waits and then `call`.
    // Dropped while the queue is closed.
    static void post(std::function<void()> call);
    // Runs `call` on the OpenGL thread and returns once it ran; what it threw is thrown here.
    // On the OpenGL thread, or while the queue is closed (no OpenGL mode: the caller draws in
    // a context of its own), it runs at once on the calling thread. When the queue closes
    // before the call ran, it returns without running it. The call stays the caller's (no
    // copy, nothing allocated): 3D frames allocate nothing once their tables have grown.
    template <typename Call> static void runAndWait(Call& call) {
        runAndWait([](void* context) { (*static_cast<Call*>(context))(); }, &call);
    }
    // OpenGL thread: runs what waits, in order, also what is queued meanwhile.
    static void runQueued();
    // OpenGL thread: waits up to `timeout` for a thread that waits for a call, then runs
    // what is queued. The main loop's pause between turns.
    static void serve(std::chrono::milliseconds timeout);

    // The renderer started on the OpenGL thread: calls are queued from now on.
    static void open();
    // The renderer stopped: what waits is dropped and the threads waiting go on.
    static void close();

private:
    static void runAndWait(void (*run)(void*), void* context);
};

} // namespace kxemu::render2d
