// Start-up time of the real executable: from process start until it has presented its first
// frame headless and exited (`korvexemu -headless -frames 1`). The baseline starts and ends
// /bin/true the same way, which is the floor any process pays on this machine.
// Each repetition is one launch; the table uses the median of the repetitions.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kLaunches = 9;

// Runs argv to completion with its output discarded, in a scratch working directory so the run
// leaves no settings or saves behind. Returns the exit status, or -1 if it could not start.
int runToCompletion(const std::vector<std::string>& argv, const std::filesystem::path& cwd) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

void timeLaunches(benchmark::State& state, const std::vector<std::string>& argv) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("kx_startup_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    for (auto _ : state) {
        const int status = runToCompletion(argv, scratch);
        if (status != 0) {
            state.SkipWithError(
                ("'" + argv[0] + "' exited with status " + std::to_string(status)).c_str());
            break;
        }
    }
    std::filesystem::remove_all(scratch);
}

void BM_Startup(benchmark::State& state) {
#ifdef KX_GAME_EXE
    timeLaunches(state, {KX_GAME_EXE, "-headless", "-frames", "1"});
#else
    state.SkipWithError("the korvexemu executable is not part of this build");
    for (auto _ : state) {
    }
#endif
}

// The same start-up to the first frame with the screen drawn by OpenGL (llvmpipe headless):
// the context, Mesa's start and GLMaster's start sequence come on top.
void BM_StartupOpenGl(benchmark::State& state) {
#ifdef KX_GAME_EXE
    timeLaunches(state, {KX_GAME_EXE, "-headless", "-3d", "-frames", "1"});
#else
    state.SkipWithError("the korvexemu executable is not part of this build");
    for (auto _ : state) {
    }
#endif
}

void BM_Startup_Baseline(benchmark::State& state) {
    timeLaunches(state, {"/bin/true"});
}

BENCHMARK(BM_Startup)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kLaunches);
BENCHMARK(BM_StartupOpenGl)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kLaunches);
BENCHMARK(BM_Startup_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kLaunches);

} // namespace
