// Build-time constants the host consults. The game's own title and main class are the
// game's (GameInfo.h), not the host library's.
#pragma once

namespace kxemu {

struct Config {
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
};

} // namespace kxemu
