// The file-open dialog program is run directly (no shell) and its answer read back intact.
// Fake dialog programs on a private PATH stand in for zenity and kdialog.
#include "platform/window/private/DesktopFileDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kxemu::platform::FileChoice;
using kxemu::platform::runDesktopFileDialog;

// Sets an environment variable for a scope (or unsets it), restoring it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class FileDialog : public testing::Test {
protected:
    fs::path dir;
    std::optional<ScopedEnv> path;
    std::optional<ScopedEnv> display;
    std::optional<ScopedEnv> wayland;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("kx_dialog_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Only the fake programs can be found.
        path.emplace("PATH", dir.string());
        display.emplace("DISPLAY", ":42");
        wayland.emplace("WAYLAND_DISPLAY", std::nullopt);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A dialog program that records its arguments one per line, prints `answer` and exits
    // with `status`.
    void fakeProgram(const std::string& name, const std::string& answer, int status) {
        const fs::path program = dir / name;
        std::ofstream(dir / (name + ".answer"), std::ios::binary) << answer;
        std::ofstream(program) << "#!/bin/sh\n"
                               << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                               << (dir / (name + ".args")).string() << "'\n"
                               << "/bin/cat '" << (dir / (name + ".answer")).string() << "'\n"
                               << "exit " << status << "\n";
        fs::permissions(program, fs::perms::owner_all);
    }

    std::string argsOf(const std::string& name) {
        std::ifstream in(dir / (name + ".args"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(FileDialog, ZenityAnswerIsReadExactlyAndNothingInItIsRun) {
    // Shell syntax in the answer must stay text.
    const std::string chosen = "/tmp/my games/a;$(touch " + (dir / "ran").string() + ") b.jar";
    fakeProgram("zenity", chosen + "\n", 0);
    fakeProgram("kdialog", "/not/this\n", 0);
    const FileChoice choice = runDesktopFileDialog("Open MIDlet");
    EXPECT_EQ(choice.status, FileChoice::Status::Chosen);
    EXPECT_EQ(choice.path, chosen);
    EXPECT_FALSE(fs::exists(dir / "ran"));
    EXPECT_EQ(argsOf("zenity"), "--file-selection\n--title=Open MIDlet\n");
}

TEST_F(FileDialog, KdialogServesWhenZenityIsMissing) {
    fakeProgram("kdialog", "/home/me/game.jar\n", 0);
    const FileChoice choice = runDesktopFileDialog("Open MIDlet");
    EXPECT_EQ(choice.status, FileChoice::Status::Chosen);
    EXPECT_EQ(choice.path, "/home/me/game.jar");
    EXPECT_EQ(argsOf("kdialog"), "--title\nOpen MIDlet\n--getopenfilename\n.\n");
}

TEST_F(FileDialog, CancelAndMissingProgramsAndNoDesktop) {
    EXPECT_EQ(runDesktopFileDialog("Open MIDlet").status, FileChoice::Status::Unavailable);

    fakeProgram("zenity", "", 1);
    EXPECT_EQ(runDesktopFileDialog("Open MIDlet").status, FileChoice::Status::Cancelled);

    // A dialog program that fails (no display it can use) leaves the next one to try.
    fakeProgram("zenity", "", 5);
    fakeProgram("kdialog", "/x.jar\n", 0);
    EXPECT_EQ(runDesktopFileDialog("Open MIDlet").path, "/x.jar");

    // Without a desktop session no program is started at all.
    fs::remove(dir / "zenity.args");
    fs::remove(dir / "kdialog.args");
    ScopedEnv noDisplay("DISPLAY", std::nullopt);
    EXPECT_EQ(runDesktopFileDialog("Open MIDlet").status, FileChoice::Status::Unavailable);
    EXPECT_FALSE(fs::exists(dir / "zenity.args"));
    EXPECT_FALSE(fs::exists(dir / "kdialog.args"));
}

} // namespace
