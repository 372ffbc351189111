// Keeps the OpenGL driver libraries loaded once a context exists, so that what they allocate
// for good stays reachable until the process ends.
#pragma once

namespace kxemu::platform::gl {

// Marks the loaded driver libraries (GLVND, Mesa's DRI driver, LLVM) never to be unloaded.
// Unloaded at exit, they take the symbols of their own lasting allocations with them and
// LeakSanitizer then reports those as leaks of unknown origin; kept, the allocations stay
// reachable from the drivers' globals, as they are. Call it after creating a context.
void keepDriversLoaded();

} // namespace kxemu::platform::gl
