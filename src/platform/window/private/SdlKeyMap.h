// SDL's key identifiers to the desktop virtual key codes of KeyCodes.h.
#pragma once

#include <cstdint>

namespace kxemu::platform {

// The virtual key code of an SDL key symbol; 0 for keys the host has no use for.
int virtualKeyOf(std::int32_t sdlKeycode);

} // namespace kxemu::platform
