// The compiled-in game's own name and main class. The game's target registers them with
// KX_GAME_INFO("Coral Leap", "Brennic") in one of its sources; the host library carries
// neither, so a ported game never shows another game's title.
//
// The registering file must be linked into the executable directly (as KX_MIDLET's).
#pragma once

namespace kxemu {

class GameInfo {
public:
    // The game's title, shown in the window after its first frame unless the game sets its
    // own; null when the game registered none.
    static const char* title() { return s_title; }
    // The MIDlet class korvexemu-pc starts; null when the game registered none.
    static const char* mainClass() { return s_mainClass; }
    static void set(const char* title, const char* mainClass) {
        s_title = title;
        s_mainClass = mainClass;
    }

private:
    static inline const char* s_title = nullptr;
    static inline const char* s_mainClass = nullptr;
};

struct GameInfoRegistration {
    GameInfoRegistration(const char* title, const char* mainClass) {
        GameInfo::set(title, mainClass);
    }
};

} // namespace kxemu

// Registers the game's title and main class (string literals).
#define KX_GAME_INFO(title, mainClass)                                                             \
    static const ::kxemu::GameInfoRegistration kxGameInfoRegistration(title, mainClass)
