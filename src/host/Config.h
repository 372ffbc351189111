// Build-time constants the host consults.
#pragma once

namespace kxemu {

struct Config {
    // The MIDlet class LaunchPC starts.
    static constexpr const char* KXGameMainClass = "Brennic";
    // When non-null, a fixed window title that replaces every other title.
    static constexpr const char* KXTitleBarString = nullptr;
    // Whether the host's menu bar is attached to the window: the build option KX_MENU_BAR.
#ifdef KX_MENU_BAR
    static constexpr bool KXEmuMenuBar = true;
#else
    static constexpr bool KXEmuMenuBar = false;
#endif
    static constexpr bool KXEmuSplashScreen = false;
    static constexpr bool mHideCursor = false;
    // The compiled-in game's name: the window title after its first frame.
    static constexpr const char* KXGameTitle = "Coral Leap";
};

} // namespace kxemu
