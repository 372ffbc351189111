/*
 * Runs a program as a child process, gathers its stdout and stderr through two pipes, and ends it
 * with signals when it prints an agreed text or overstays its time. The argument and environment
 * strings are built first, and the pointer arrays handed to posix_spawn point into them. A single
 * loop then reads both pipes and watches the clock until both streams end, after which the child
 * is reaped and its status decoded. Scratch directories give runs separate places for their files.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <sstream>
#include <stdexcept>

namespace kxtest {

namespace {

std::vector<std::string>
environmentWith(const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        entries.emplace_back(*entry);
    }
    for (const auto& [name, value] : extra) {
        const std::string prefix = name + '=';
        // The prefix includes '=', so setting A drops "A=0" but keeps "AB=0". If extra names a
        // variable twice, the later value wins.
        std::erase_if(entries, [&prefix](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        entries.push_back(prefix + value);
    }
    return entries;
}

// The pointers refer to the strings' own buffers, so the vector must outlive them and stay
// unchanged until the spawn. The closing null marks the end of the array for posix_spawn.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Reads what is available from `fd` into `into`; false at end of stream.
bool drain(int fd, std::string& into) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    // An interrupted read is not the end of the stream, so the caller keeps the pipe open and
    // tries again.
    return n < 0 && errno == EINTR;
}

} // namespace

std::vector<std::string> RunResult::outLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // A last line without a newline still counts, and a trailing newline adds no empty line:
    // "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool RunResult::outHasLine(const std::string& line) const {
    const std::vector<std::string> lines = outLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

RunResult runProcess(const std::string& executable, const std::vector<std::string>& args,
                     const RunOptions& options) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the original pipe ends out of the child; the copies that dup2 makes as
    // its stdout and stderr stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> argv{executable};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = environmentWith(options.environment);
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envPointers = pointersTo(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    if (!options.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, executable.c_str(), &actions, nullptr,
                                    argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the reads below would never see end of stream.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error("cannot start " + executable);
    }

    RunResult result;
    const auto started = std::chrono::steady_clock::now();
    bool outOpen = true;
    bool errOpen = true;
    bool killed = false;
    while (outOpen || errOpen) {
        const short outEvents = outOpen ? POLLIN : 0;
        const short errEvents = errOpen ? POLLIN : 0;
        pollfd fds[2] = {{outPipe[0], outEvents, 0}, {errPipe[0], errEvents, 0}};
        // The 20 ms limit lets the deadlines be checked even while the child prints nothing.
        poll(fds, 2, 20);
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP))) {
            outOpen = drain(outPipe[0], result.out);
        }
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            errOpen = drain(errPipe[0], result.err);
        }
        const auto elapsed = std::chrono::steady_clock::now() - started;
        // The search covers all output so far, so a text split between two reads is still found.
        const bool marked = !options.terminateOnOutput.empty() &&
                            result.out.find(options.terminateOnOutput) != std::string::npos;
        if (!result.terminated && (marked || elapsed > options.terminateAfter)) {
            kill(pid, SIGTERM);
            result.terminated = true;
        }
        // Counted from the start, not from SIGTERM: with limits of 10 s and 5 s, SIGKILL comes
        // after 15 s even if the text brought SIGTERM at 2 s.
        if (!killed && elapsed > options.terminateAfter + options.killAfter) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.endedAt = std::chrono::steady_clock::now();
    result.exited = WIFEXITED(status);
    // A child ended by a signal has no exit status and gets -1.
    result.exitStatus = result.exited ? WEXITSTATUS(status) : -1;
    return result;
}

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    // The process id separates concurrent test processes, the counter directories within one.
    m_path = std::filesystem::temp_directory_path() /
             ("kx_e2e_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace kxtest
