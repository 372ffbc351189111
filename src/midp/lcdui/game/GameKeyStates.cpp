// Key-state latching for GameCanvas.getKeyStates: held keys plus presses not yet read.
// Only records with KX_COMPLETE_MIDP.
#include "midp/lcdui/game/GameKeyStates.h"

#include "core/MidpConfig.h"
#include "midp/lcdui/Canvas.h"

namespace javax::microedition::lcdui::game {

void GameKeyStates::record(const Canvas& canvas, jint keyCode, bool pressed) {
    if constexpr (kxemu::MidpConfig::KXCompleteMidp) {
        const jint action = canvas.getGameAction(keyCode);
        if (action == 0) {
            return;
        }
        // The GameCanvas bit of a game action is 1 << action (UP_PRESSED = 1 << UP, ...).
        const jint bit = 1 << action;
        if (pressed) {
            s_held |= bit;
            s_latched |= bit;
        } else {
            s_held &= ~bit;
        }
    }
}

jint GameKeyStates::read() {
    return s_held.load() | s_latched.exchange(0);
}

void GameKeyStates::reset() {
    s_held = 0;
    s_latched = 0;
}

} // namespace javax::microedition::lcdui::game
