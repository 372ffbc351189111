/*
 * Translates SDL key codes into the key numbers that the window's listener receives, and tells
 * whether SDL knows a key by a given name.
 */
#include "platform/window/private/SdlKeyMap.h"

#include "platform/window/InputEvent.h"
#include "platform/window/KeyCodes.h"

#include <SDL.h>

namespace kxemu::platform {

// Runs of neighbouring SDL codes are mapped by offset, the rest by the switch; 0 means the key has
// no mapping, and SdlWindow drops such keys.
int virtualKeyOf(std::int32_t sdlKeycode) {
    using namespace keys;
    const SDL_Keycode key = sdlKeycode;
    if (key >= SDLK_a && key <= SDLK_z) {
        return VK_A + static_cast<int>(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return VK_0 + static_cast<int>(key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + static_cast<int>(key - SDLK_F1);
    }
    // SDL puts keypad 0 after keypad 9, so this run starts at 1: SDLK_KP_3 gives VK_NUMPAD0 + 1 +
    // 2. The switch handles keypad 0.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return VK_NUMPAD0 + 1 + static_cast<int>(key - SDLK_KP_1);
    }
    switch (key) {
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_ENTER;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK_SPACE;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_PAGEDOWN:
        return VK_PAGE_DOWN;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_ALT;
    default:
        return 0;
    }
}

bool isDesktopKeyName(const std::string& name) {
    return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

} // namespace kxemu::platform
