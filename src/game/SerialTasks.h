// Work the game hands to the emulator thread through Display.callSerially: sound starts and
// record-store saves, which may block for a while and so stay off the game loop.
//
// callSerially holds a single task and a new one replaces a task that has not run yet, so
// the tasks wait in a queue here and one drain task, queued whenever the queue becomes
// non-empty, runs them all in order.
#pragma once

#include "java/lang.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace javax::microedition::midlet {
class MIDlet;
} // namespace javax::microedition::midlet

class SerialTasks : public std::enable_shared_from_this<SerialTasks> {
public:
    explicit SerialTasks(javax::microedition::midlet::MIDlet* midlet);

    void post(std::function<void()> task);
    // Runs what is queued on the calling thread (the drain task does this; so does the MIDlet
    // when it ends, so a last save is not lost). One thread at a time: the tasks never run
    // concurrently with each other.
    void runPending();

private:
    javax::microedition::midlet::MIDlet* m_midlet;
    std::mutex m_lock;
    std::mutex m_running;
    std::deque<std::function<void()>> m_tasks;
    bool m_drainQueued = false;
};
