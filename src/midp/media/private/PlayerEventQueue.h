// The one thread that delivers player events to PlayerListeners, shared by every player: the
// events of all players reach the game in the order they were posted, never on the game's
// thread and never while a player holds its lock, so a listener may call the player back.
#pragma once

#include <functional>

namespace javax::microedition::media {

class PlayerEventQueue {
public:
    PlayerEventQueue() = delete;

    // Queues `delivery` to run on the event thread (started on first use).
    static void post(std::function<void()> delivery);
    // Waits until everything posted before the call has been delivered.
    static void emuFlush();
};

} // namespace javax::microedition::media
