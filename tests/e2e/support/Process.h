// Runs an executable as a child process and collects what it did: its standard output and
// error, its exit status, and when it ended (steady clock, comparable with the child's own).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kxtest {

struct RunOptions {
    std::filesystem::path workingDirectory;
    std::vector<std::pair<std::string, std::string>> environment;
    // The child gets SIGTERM once its standard output contains this text (when not empty),
    // or when it is still running after terminateAfter...
    std::string terminateOnOutput;
    std::chrono::milliseconds terminateAfter{20000};
    // ...and SIGKILL this long after that.
    std::chrono::milliseconds killAfter{5000};
};

struct RunResult {
    std::string out;
    std::string err;
    bool exited = false;     // ended by itself or after SIGTERM with an exit status
    int exitStatus = -1;     // the status byte, e.g. 254 for exit(-2)
    bool terminated = false; // we sent SIGTERM
    std::chrono::steady_clock::time_point endedAt;

    std::vector<std::string> outLines() const;
    bool outHasLine(const std::string& line) const;
};

RunResult runProcess(const std::string& executable, const std::vector<std::string>& args,
                     const RunOptions& options = {});

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace kxtest
