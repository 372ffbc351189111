// The executables under test and the ways the tests run them.
#pragma once

#include "support/Process.h"

#include <gtest/gtest.h>

namespace kxtest {

inline const std::string kGame = KX_GAME_EXE;
inline const std::string kGamePC = KX_GAME_PC_EXE;
inline const std::string kProbeHost = KX_E2E_HOST;

// Status bytes of exit(-2) and exit(-3).
constexpr int kStatusClassNotFound = 254;
constexpr int kStatusStartFailed = 253;

// Runs headless in `dir` with `args` appended.
inline RunResult runHeadless(const std::string& exe, std::vector<std::string> args,
                             const ScratchDir& dir, RunOptions options = {}) {
    args.insert(args.begin(), "-headless");
    options.workingDirectory = dir.path();
    return runProcess(exe, args, options);
}

// No sanitizer may have spoken: with the process ended by _Exit their exit status is lost.
inline void expectNoSanitizerReport(const RunResult& run) {
    EXPECT_EQ(run.err.find("ThreadSanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error:"), std::string::npos) << run.err;
}

} // namespace kxtest
