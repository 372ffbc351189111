// posix_spawnp behind the two ways the host starts a program: waiting for its output, or
// leaving it to run on its own.
#include "platform/process/private/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kxemu::platform {

namespace {

// The exit status a child reports when the program could not be executed.
constexpr int kNotExecuted = 127;

// A pipe's two ends, closed when it goes.
class Pipe {
public:
    Pipe() {
        // O_CLOEXEC keeps both ends out of programs spawned from other threads; one that inherited
        // the write end would delay the end of file readToEnd waits for.
        if (pipe2(m_fds, O_CLOEXEC) != 0) {
            m_fds[0] = m_fds[1] = -1;
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool valid() const { return m_fds[0] >= 0; }
    int readEnd() const { return m_fds[0]; }
    int writeEnd() const { return m_fds[1]; }
    void closeRead() { closeFd(m_fds[0]); }
    void closeWrite() { closeFd(m_fds[1]); }

private:
    int m_fds[2] = {-1, -1};

    static void closeFd(int& fd) {
        if (fd >= 0) {
            close(fd);
            // The reset makes a second close do nothing: runCapturingOutput closes the write end
            // early and the destructor comes by again, when the number may already belong to
            // another file.
            fd = -1;
        }
    }
};

// File actions freed when they go.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&m_actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&m_actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// The C view of `args`, which must outlive it.
std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // posix_spawnp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    return argv;
}

// Null actions leave the child on the host's own streams. The caller owns the returned pid and has
// to wait for it, or the ended child stays a zombie.
std::optional<pid_t> spawn(const std::vector<std::string>& args,
                           const posix_spawn_file_actions_t* actions) {
    if (args.empty()) {
        return std::nullopt;
    }
    std::vector<char*> argv = argvOf(args);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) {
        return std::nullopt;
    }
    return pid;
}

int waitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Returns at end of file, which comes once every copy of the write end is closed. An interrupted
// read is tried again; another error ends the text with what has arrived so far.
std::string readToEnd(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return text;
        }
    }
}

} // namespace

std::optional<ProcessOutput> runCapturingOutput(const std::vector<std::string>& argv) {
    Pipe pipe;
    if (!pipe.valid()) {
        return std::nullopt;
    }
    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copy made by dup2 does not carry close-on-exec, so standard output stays open in the
    // program while the pipe's own descriptors close.
    posix_spawn_file_actions_adddup2(actions.get(), pipe.writeEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::optional<pid_t> pid = spawn(argv, actions.get());
    if (!pid) {
        return std::nullopt;
    }
    // While the host still holds a write end, readToEnd would never see the end of file.
    pipe.closeWrite();
    ProcessOutput result;
    // Reading comes before waiting: a child that fills the pipe blocks until someone reads, so
    // waiting first could hang both sides.
    result.standardOutput = readToEnd(pipe.readEnd());
    const int status = waitForExit(*pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == kNotExecuted) {
        return std::nullopt;
    }
    result.exitStatus = WEXITSTATUS(status);
    return result;
}

bool startDetached(const std::vector<std::string>& argv) {
    const std::optional<pid_t> pid = spawn(argv, nullptr);
    if (!pid) {
        return false;
    }
    // The pid is captured by value because the thread outlives this call.
    std::thread([pid = *pid] { waitForExit(pid); }).detach();
    return true;
}

} // namespace kxemu::platform
