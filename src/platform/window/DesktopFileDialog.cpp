#include "platform/window/DesktopFileDialog.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kxemu::platform {

namespace {

// Exit statuses both programs use for a cancelled dialog.
constexpr int kCancelled = 1;

bool desktopPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return true;
        }
    }
    return false;
}

// A pipe's two ends, closed when it goes.
class Pipe {
public:
    Pipe() {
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
            fd = -1;
        }
    }
};

// Runs `args` with its standard output captured. False when it could not be started.
bool runCapturing(const std::vector<std::string>& args, std::string& output, int& status) {
    Pipe pipe;
    if (!pipe.valid()) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe.writeEnd(), STDOUT_FILENO);
    // Toolkit warnings of the dialog program are not ours to show.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    pipe.closeWrite();
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipe.readEnd(), buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    int waitStatus = 0;
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    // A program the system could not execute ends with 127 from the spawned child.
    if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) == 127) {
        return false;
    }
    status = WEXITSTATUS(waitStatus);
    return true;
}

} // namespace

FileChoice runDesktopFileDialog(const std::string& title) {
    if (!desktopPresent()) {
        return {};
    }
    const std::vector<std::vector<std::string>> programs{
        {"zenity", "--file-selection", "--title=" + title},
        {"kdialog", "--title", title, "--getopenfilename", "."}};
    for (const std::vector<std::string>& args : programs) {
        std::string output;
        int status = 0;
        if (!runCapturing(args, output, status)) {
            continue;
        }
        if (status == kCancelled) {
            return {FileChoice::Status::Cancelled, {}};
        }
        if (status != 0) {
            continue;
        }
        // Both programs end the path with one line break; the path itself is kept as is.
        if (!output.empty() && output.back() == '\n') {
            output.pop_back();
        }
        if (output.empty()) {
            return {FileChoice::Status::Cancelled, {}};
        }
        return {FileChoice::Status::Chosen, output};
    }
    return {};
}

} // namespace kxemu::platform
