/*
 * Runs posted tasks one at a time, in the order posted, from the display's serial callback; one
 * queued callback drains the whole list.
 */
#include "game/SerialTasks.h"

#include "host/Emulator.h"
#include "midp/lcdui/Display.h"

SerialTasks::SerialTasks(javax::microedition::midlet::MIDlet* midlet) : m_midlet(midlet) {}

void SerialTasks::post(std::function<void()> task) {
    {
        std::lock_guard lock(m_lock);
        m_tasks.push_back(std::move(task));
        // A drain already queued or running will pick this task up.
        if (m_drainQueued) {
            return;
        }
        m_drainQueued = true;
    }
    // Held weakly, so a waiting callback doesn't keep this object alive.
    std::weak_ptr<SerialTasks> weak = weak_from_this();
    javax::microedition::lcdui::Display::getDisplay(m_midlet)->callSerially([weak] {
        if (auto self = weak.lock()) {
            self->runPending();
        }
    });
}

void SerialTasks::runPending() {
    std::lock_guard running(m_running);
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_lock);
            if (m_tasks.empty()) {
                // Cleared under the lock that saw the list empty, so a later post queues a new
                // drain.
                m_drainQueued = false;
                return;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        try {
            task();
        } catch (const std::exception& error) {
            kxemu::Emulator::printErrorLine("Coral Leap: " + java::lang::String(error.what()));
        }
    }
}
