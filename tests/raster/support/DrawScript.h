// Drawing scripts: the same text runs on the host's DrawContext and, through
// java2d/Reference.java, on the desktop Java 2D library, so the two results can be compared.
// One operation per line (see Reference.java for the list); "end" finishes a picture.
#pragma once

#include "platform/raster/Surface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kxtest {

// Pixel (i, j) of the test picture that "source w h" makes: all four channels vary, and the
// alpha runs through 0, 0x40, 0x80, 0xC0 and 0xFF.
std::uint32_t patternPixel(int i, int j);

// Runs one script (without its "end") on a DrawContext and returns the picture.
kxemu::platform::Surface runScript(const std::string& script);

// Runs the scripts through Java 2D in one java process. Empty when no `java` program is on the
// PATH; throws std::runtime_error when java runs but fails.
std::optional<std::vector<kxemu::platform::Surface>>
runScriptsInJava2D(const std::vector<std::string>& scripts);

} // namespace kxtest
