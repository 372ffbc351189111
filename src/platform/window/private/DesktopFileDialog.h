// The desktop's file-open dialog, borrowed from the dialog programs desktops ship (zenity,
// else kdialog): SDL2 has none of its own.
#pragma once

#include "platform/window/Window.h"

#include <string>

namespace kxemu::platform {

// Runs the first dialog program found on the PATH, titled `title`, and waits for the user.
// Unavailable when no desktop session is present (no DISPLAY or WAYLAND_DISPLAY) or no dialog
// program could be run; Cancelled when the user closed it without a choice. The program is
// started directly from an argument vector, never through a shell, and the path is read from
// its standard output exactly as given.
FileChoice runDesktopFileDialog(const std::string& title);

} // namespace kxemu::platform
