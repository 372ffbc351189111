// The key states GameCanvas.getKeyStates reports: the host records each key event here before
// the canvas receives it. With KX_COMPLETE_MIDP a key pressed and released between two reads
// is still reported once; without it nothing is recorded and the states stay 0.
#pragma once

#include "java/lang.h"

#include <atomic>

namespace javax::microedition::lcdui {
class Canvas;
} // namespace javax::microedition::lcdui

namespace javax::microedition::lcdui::game {

class GameKeyStates {
public:
    // A key of `canvas` went down or up; keys without a game action are ignored. Called on the
    // window thread.
    static void record(const Canvas& canvas, jint keyCode, bool pressed);
    // The keys held now or pressed since the last read (GameCanvas.*_PRESSED bits); clears
    // the latched presses. Called on the game's thread.
    static jint read();
    // Forgets every key (between tests and hosts).
    static void reset();

private:
    static inline std::atomic<jint> s_held{0};
    static inline std::atomic<jint> s_latched{0};
};

} // namespace javax::microedition::lcdui::game
