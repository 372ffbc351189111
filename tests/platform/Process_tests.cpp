// Programs started from an argument vector: arguments reach the program as they are (no shell
// reads them), standard output comes back exactly, and failures to start are told apart.
#include "platform/process/private/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kxemu::platform::runCapturingOutput;
using kxemu::platform::startDetached;

fs::path scratchDir() {
    const fs::path dir = fs::temp_directory_path() / ("kx_process_" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(Process, ArgumentsStayTextAndOutputComesBackExactly) {
    const fs::path dir = scratchDir();
    const std::string trap = "a b;$(touch " + (dir / "ran").string() + ")\n\n";
    const auto ran = runCapturingOutput({"printf", "%s", trap});
    ASSERT_TRUE(ran.has_value());
    EXPECT_EQ(ran->exitStatus, 0);
    EXPECT_EQ(ran->standardOutput, trap);
    EXPECT_FALSE(fs::exists(dir / "ran"));
    fs::remove_all(dir);
}

TEST(Process, ExitStatusStandardErrorAndStandardInput) {
    const auto failed = runCapturingOutput({"sh", "-c", "echo partial; exit 3"});
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->exitStatus, 3);
    EXPECT_EQ(failed->standardOutput, "partial\n");
    // Standard error is not mixed into the answer.
    const auto noisy = runCapturingOutput({"sh", "-c", "echo warning >&2; echo answer"});
    ASSERT_TRUE(noisy.has_value());
    EXPECT_EQ(noisy->standardOutput, "answer\n");
    // Standard input is empty, so a program reading it ends at once.
    const auto reader = runCapturingOutput({"cat"});
    ASSERT_TRUE(reader.has_value());
    EXPECT_EQ(reader->standardOutput, "");
}

TEST(Process, ProgramsThatCannotRunOrDieGiveNothing) {
    EXPECT_FALSE(runCapturingOutput({}).has_value());
    EXPECT_FALSE(runCapturingOutput({"kx-no-such-program"}).has_value());
    EXPECT_FALSE(runCapturingOutput({"sh", "-c", "kill -9 $$"}).has_value());
    EXPECT_FALSE(startDetached({}));
    EXPECT_FALSE(startDetached({"kx-no-such-program", "x"}));
}

TEST(Process, DetachedProgramRunsOnItsOwn) {
    const fs::path dir = scratchDir();
    const fs::path marker = dir / "made by touch";
    ASSERT_TRUE(startDetached({"touch", marker.string()}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(fs::exists(marker));
    fs::remove_all(dir);
}
