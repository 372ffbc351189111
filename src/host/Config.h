// Build-time constants the host consults.
#pragma once

namespace kxemu {

struct Config {
    // The MIDlet class LaunchPC starts.
    static constexpr const char* KXGameMainClass = "Brennic";
    // When non-null, a fixed window title that replaces every other title.
    static constexpr const char* KXTitleBarString = nullptr;
    // The host's menu bar is not attached to the window in this build.
    static constexpr bool KXEmuMenuBar = false;
    static constexpr bool KXEmuSplashScreen = false;
    static constexpr bool mHideCursor = false;
    // The compiled-in game's name: the window title after its first frame.
    static constexpr const char* KXGameTitle = "Coral Leap";
};

} // namespace kxemu
