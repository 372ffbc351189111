// The desktop virtual key codes the host maps (the numbering desktop Java uses). Windows turn
// their own key identifiers into these before the host sees a key.
#pragma once

namespace kxemu::platform::keys {

constexpr int VK_BACK_SPACE = 8;
constexpr int VK_ENTER = 10;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_ALT = 18;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_PAGE_DOWN = 34;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_0 = 48;
constexpr int VK_9 = 57;
constexpr int VK_A = 65;
constexpr int VK_Z = 90;
constexpr int VK_NUMPAD0 = 96;
constexpr int VK_NUMPAD9 = 105;
constexpr int VK_F1 = 112;
constexpr int VK_F11 = 122;
constexpr int VK_F12 = 123;
constexpr int VK_DELETE = 127;

// Letters by their upper-case character: letter('S') is the S key.
constexpr int letter(char upper) {
    return VK_A + (upper - 'A');
}

} // namespace kxemu::platform::keys
