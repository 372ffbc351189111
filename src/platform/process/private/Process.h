// Starting desktop programs (the URL opener, the file dialog programs) from an argument
// vector: the program is looked up on the PATH and run directly, never through a shell, so
// nothing in an argument can change what runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kxemu::platform {

struct ProcessOutput {
    int exitStatus = 0;
    std::string standardOutput; // exactly as the program wrote it
};

// Runs `argv` (argv[0] names the program) with standard input from /dev/null, standard error
// discarded and standard output captured, and waits for it to end. nullopt when it could not
// be started or executed (also exit status 127, which a child uses for that) or was ended by
// a signal.
std::optional<ProcessOutput> runCapturingOutput(const std::vector<std::string>& argv);

// Starts `argv` with the host's standard streams and returns at once; a background thread
// collects the program's exit so no zombie is left. False when it could not be started.
bool startDetached(const std::vector<std::string>& argv);

} // namespace kxemu::platform
